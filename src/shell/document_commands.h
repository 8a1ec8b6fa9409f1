#pragma once

#include <cstddef>
#include <string>

namespace quelda {

class MainWindow;

// The document commands of the File and Banner Ad menus (new, open, reopen, save, save as,
// close, clearing or resizing the background picture), the files a command line or a second
// start hands over, and the file state that the menus and the title follow.
class DocumentCommands {
 public:
  explicit DocumentCommands(MainWindow& window) : window_(window) {}

  // Asks whether to save a modified document; true when it may be discarded (saved or not).
  bool ConfirmDiscard();
  void NewDocument(int kind);
  // File > Open: after the discard question, the open dialog.
  void Open();
  void OpenWithDialog();
  void ReopenFile(std::size_t slot);
  bool Save();
  bool SaveAs();
  void Close();
  void ClearBackground();
  void ResizeBackground();
  // A file of the command line or of a second start: a document, or a design for the card.
  void OpenHandedFile(const std::string& path);
  // A template handed over or chosen: its design replaces the card's, filled with the card's
  // own information; a file that does not read leaves the card as it was.
  void OpenHandedTemplate(const std::string& path);
  // Template > Open: the open dialog for template files, then as a handed-over template.
  void OpenTemplateWithDialog();
  // Template > Save: the design into the current template file when there is one, else as
  // Save As. Template > Save As: a save dialog for template files; the chosen file becomes the
  // current template file. The card's own file and modified state stay as they are.
  bool SaveTemplate();
  bool SaveTemplateAs();

  // Marks the document modified (or not) and enables the file commands that follow from it.
  void SetDocumentState(bool modified, bool saveAsEnabled);
  void SetCurrentFile(const std::string& path);
  void AddToReopenList(const std::string& path);
  void ReportOpenFailure(const std::string& path);
  void ReportSaveFailure(const std::string& path);

 private:
  // Reads a file into the open document only when the whole file reads.
  bool ReadIntoDocument(const std::string& path);
  bool SaveToFile(const std::string& path);
  bool SaveTemplateToFile(const std::string& path);
  bool ApplyTemplateFile(const std::string& path);
  // Page one for a document just read, with its file as the current file.
  void ShowOpenedDocument(const std::string& path);
  std::string DocumentFolder() const;

  MainWindow& window_;
};

}  // namespace quelda

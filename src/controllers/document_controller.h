#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controllers/document_change.h"
#include "controllers/reopen_list.h"
#include "controllers/undo_stack.h"
#include "document/card_object.h"

namespace quelda {

class CardDocument;

// The document kinds: a business card or a banner ad.
inline constexpr int kCardDocument = 1;
inline constexpr int kBannerDocument = 2;

// kBannerDocument for the extension "ad" in any case with blanks around it, else kCardDocument.
int DocumentKindOfFile(std::string_view path);

// How a file is read: as a document (it becomes the open file), or as a template (its design
// replaces the card's design, the card's information stays).
enum class OpenMode { kDocument, kTemplate };
enum class OpenResult { kOpened, kMissing, kUnreadable };

// The open document: the document holder's card, its file state (kind, current file, modified
// flag, reopen list) and its undo history. Every change made through it is announced to the
// listeners, so that all views follow one source. Reading a file never damages the open
// document: the file is read into a fresh document first and replaces the open one only when the
// whole read succeeded.
class DocumentController {
 public:
  explicit DocumentController(CardDocument& holder,
                              std::size_t undoBudgetBytes = UndoStack::kDefaultBudgetBytes);
  DocumentController(const DocumentController&) = delete;
  DocumentController& operator=(const DocumentController&) = delete;

  CardDocument& Info() { return info_; }
  const CardDocument& Info() const { return info_; }

  void AddListener(DocumentListener* listener);
  void RemoveListener(DocumentListener* listener);

  // File state.
  int Kind() const { return kind_; }
  void SetKind(int kind);
  bool Modified() const { return modified_; }
  void SetModified(bool modified);
  const std::string& CurrentFile() const { return currentFile_; }
  void SetCurrentFile(const std::string& path);
  const ReopenList& Reopen() const { return reopen_; }
  ReopenList& Reopen() { return reopen_; }
  void AddToReopenList(const std::string& path);

  // Whole documents.
  // An empty card with the default labels and layout, unmodified, with no undo history.
  void Reset();
  // Reads a file. As a document it becomes the open file (kind from its extension, current
  // file, unmodified, no undo history); as a template its design replaces the card's design.
  OpenResult Open(const std::string& path, OpenMode mode);
  // Writes the card file; false when it could not be written. A written file leaves the
  // document unmodified.
  bool Save(const std::string& path);

  // Edits; each can be undone and is announced.
  CardObject* SetObject(std::int32_t id, std::string_view text, const Picture* picture = nullptr);
  void RemoveObject(std::int32_t id);
  void BringToFront(std::int32_t id);
  void SendToBack(std::int32_t id);
  void SetCardGeometry(std::string_view geometry);
  void SetBackgroundColour(ColorRef colour);
  void SetInfo(std::int32_t id, std::string_view text);

  // Undo history of whole-document snapshots. An edit made on the holder directly records the
  // state before it with Checkpoint() and announces itself with Announce().
  void Checkpoint();
  void Announce(const DocumentChange& change);
  bool Undo();
  bool Redo();
  void ClearUndo() { undo_.Clear(); }
  const UndoStack& History() const { return undo_; }

 private:
  std::vector<std::uint8_t> Snapshot() const;
  void Restore(const std::vector<std::uint8_t>& snapshot);

  CardDocument& info_;
  int kind_ = kCardDocument;
  bool modified_ = false;
  std::string currentFile_;
  ReopenList reopen_;
  UndoStack undo_;
  std::vector<DocumentListener*> listeners_;
};

}  // namespace quelda

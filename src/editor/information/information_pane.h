#pragma once

#include <QWidget>
#include <memory>

#include "controllers/document_change.h"
#include "editor/information/information_context.h"
#include "editor/information/information_writer.h"

class QVBoxLayout;

namespace quelda {

class ButtonBar;
class InformationPage;
class TabFrame;
class LinePage;
class Notepad;

// The information pane, the left side of page one: the section bar (My Name, Business,
// Personal, Miscellaneous) and the current section; for a banner, the notepad of its lines only.
// It follows the document: after undo, redo or another document, and when another view changed
// an item, its pages read the document again.
class InformationPane final : public QWidget, private DocumentListener {
 public:
  enum class Purpose { kCard, kBanner };

  InformationPane(DocumentAccess& document, PageSwitcher& pages, StatusDisplay& status,
                  Purpose purpose, QWidget* parent = nullptr);
  ~InformationPane() override;

  // Builds the section bar and the current section.
  void BuildInformationPane();
  void ShowSection(int section);
  void ShowTab(int tab);
  // Walk through the pages; the navigation panel is refreshed.
  void NextPage();
  void PreviousPage();
  // Shows an information page (1 to 9, 10 the Miscellaneous section).
  void ShowPage(int page);

  InformationWriter& Writer() { return writer_; }
  ButtonBar* SectionBar() const { return bar_; }
  // The parts of the current section; null where the section has none.
  LinePage* CurrentLinePage() const { return linePage_; }
  TabFrame* Tabs() const { return tabs_; }
  Notepad* CurrentNotepad() const { return notepad_; }
  // The page the person types in: the line page, the current tab's page or the notepad.
  InformationPage* CurrentPage() const;

 private:
  void DocumentChanged(const DocumentChange& change) override;
  void BuildSection();
  void DisposeSection();
  void MarkModified();

  Purpose purpose_;
  InformationWriter writer_;
  InformationContext context_;
  QVBoxLayout* layout_;
  ButtonBar* bar_ = nullptr;
  QWidget* content_ = nullptr;
  LinePage* linePage_ = nullptr;
  TabFrame* tabs_ = nullptr;
  Notepad* notepad_ = nullptr;
};

}  // namespace quelda

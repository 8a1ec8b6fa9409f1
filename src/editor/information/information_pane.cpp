/*
 * Hosts the information pane: for a card, a section bar above the current section's content, and
 * for a banner only a notepad of banner lines. The pane owns the writer that all its pages share
 * through `context_`, and it listens to the document so another view's changes reach the pages
 * shown. Changing section, tab or page edits the navigation held in the preferences, then
 * BuildInformationPane replaces the bar and rebuilds the content from that navigation.
 */
#include "editor/information/information_pane.h"

#include <QTimer>
#include <QVBoxLayout>

#include "document/card_document.h"
#include "editor/information/button_bar.h"
#include "editor/information/information_navigation.h"
#include "editor/information/line_page.h"
#include "editor/information/notepad.h"
#include "editor/information/tab_frame.h"
#include "panels/frame_registry.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"

namespace quelda {

namespace {

// Caption text ids of the four section buttons, in section order.
constexpr int kFirstSectionTexts[] = {42, 43, 44, 47};
// Hint codes of the canvas for each section's button.
constexpr int kSectionHints[] = {203, 204, 205, 206};
constexpr int kNotepadFocusDelayMs = 250;

}  // namespace

InformationPane::InformationPane(DocumentAccess& document, PageSwitcher& pages,
                                 StatusDisplay& status, Purpose purpose, QWidget* parent)
    : QWidget(parent),
      purpose_(purpose),
      writer_(document.Document()),
      context_{document, pages, status, writer_},
      layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  PaintBackground(*this, document.Preferences().windowColours.Get(colour_slot::kPane));
  // The writer reports each write here, so the document is marked modified on the first change.
  writer_.markModified = [this] { MarkModified(); };
  // Removed again in the destructor before the pages are destroyed.
  document.Document().AddListener(this);
  BuildInformationPane();
}

InformationPane::~InformationPane() {
  context_.document.Document().RemoveListener(this);
  // The pages use the writer, which goes before the child widgets do.
  DisposeSection();
}

void InformationPane::MarkModified() {
  // Only the first change after an unmodified state sets the document state.
  if (!context_.document.Document().Modified()) context_.document.SetDocumentState(true, true);
}

void InformationPane::BuildInformationPane() {
  if (bar_) {
    // A section's click may still be running in the old bar.
    bar_->hide();
    bar_->deleteLater();
    bar_ = nullptr;
  }
  if (purpose_ == Purpose::kCard) {
    std::vector<QString> captions;
    for (int id : kFirstSectionTexts) captions.push_back(ShownText(context_.Text(id)));
    // The bar's current index is 0-based, so it is the section minus 1, and a click index maps
    // back with plus 1.
    bar_ = new ButtonBar(captions, context_.document.Preferences().navigation.section - 1,
                         context_.document.Preferences().windowColours, this);
    bar_->onClick = [this](int index) { ShowSection(index + 1); };
    bar_->onHover = [this](int index) {
      context_.status.ShowCanvasHint(kSectionHints[static_cast<std::size_t>(index)]);
    };
    // Inserted at index 0 so the bar sits above the content.
    layout_->insertWidget(0, bar_);
  }
  BuildSection();
}

void InformationPane::DisposeSection() {
  // Deleting the content also deletes the pages it parents, so their pointers are cleared with it.
  delete content_;
  content_ = nullptr;
  linePage_ = nullptr;
  tabs_ = nullptr;
  notepad_ = nullptr;
}

void InformationPane::BuildSection() {
  DisposeSection();
  content_ = new QWidget(this);
  auto* layout = new QVBoxLayout(content_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout_->addWidget(content_, 1);
  if (purpose_ == Purpose::kBanner) {
    notepad_ = new Notepad(Notepad::kBannerLines, context_, content_);
    // The canvas moves the notepad's current row when a free line is chosen on the card.
    context_.pages.Frames().Add(notepad_);
    layout->addWidget(notepad_);
    return;
  }
  switch (context_.document.Preferences().navigation.section) {
    case kMyNameSection:
      linePage_ = new LinePage(LinePageKind::kName, kMyNameSection, context_, content_);
      layout->addWidget(linePage_, 1);
      break;
    case kBusinessSection:
      // Business shows the business-name lines above its tabs, and the tabs take the spare height.
      linePage_ = new LinePage(LinePageKind::kBusinessName, kBusinessSection, context_, content_);
      tabs_ = new TabFrame(kBusinessSection, context_, content_);
      layout->addWidget(linePage_);
      layout->addWidget(tabs_, 1);
      break;
    case kPersonalSection:
      tabs_ = new TabFrame(kPersonalSection, context_, content_);
      layout->addWidget(tabs_, 1);
      break;
    default:
      notepad_ = new Notepad(Notepad::kCardLines, context_, content_);
      context_.pages.Frames().Add(notepad_);
      layout->addWidget(notepad_, 1);
      // With the notepad as the timer's context, a notepad deleted within the delay is not
      // touched.
      QTimer::singleShot(kNotepadFocusDelayMs, notepad_,
                         [notepad = notepad_] { notepad->setFocus(); });
      break;
  }
}

InformationPage* InformationPane::CurrentPage() const {
  // In Business the tab's page comes before the line page above it.
  if (tabs_) return tabs_->Page();
  if (linePage_) return linePage_;
  return notepad_;
}

void InformationPane::ShowSection(int section) {
  SetSection(context_.document.Preferences().navigation, section);
  BuildInformationPane();
  context_.pages.RefreshNavigation();
}

void InformationPane::ShowTab(int tab) {
  if (tabs_) tabs_->ShowTab(tab);
}

void InformationPane::NextPage() {
  // The pane is rebuilt only when the walk moved, but the navigation display is refreshed either
  // way.
  if (quelda::NextPage(context_.document.Preferences().navigation)) BuildInformationPane();
  context_.pages.RefreshNavigation();
}

void InformationPane::PreviousPage() {
  if (quelda::PreviousPage(context_.document.Preferences().navigation)) BuildInformationPane();
  context_.pages.RefreshNavigation();
}

void InformationPane::ShowPage(int page) {
  // A banner pane ignores the page number but still rebuilds.
  if (purpose_ == Purpose::kCard) GoToPage(context_.document.Preferences().navigation, page);
  BuildInformationPane();
}

void InformationPane::DocumentChanged(const DocumentChange& change) {
  // Changes the pane's own writer is making, and changes of file state only, leave the pages
  // alone.
  if (writer_.Writing() || change.kind == DocumentChangeKind::kFileState) return;
  writer_.BreakTypingRun();
  // A replaced document or a changed information item reloads every page shown; any other change
  // only refreshes their locks.
  const bool contentChanged = change.kind == DocumentChangeKind::kDocumentReplaced ||
                              change.kind == DocumentChangeKind::kInformationItem;
  std::vector<InformationPage*> pages;
  if (linePage_) pages.push_back(linePage_);
  if (tabs_ && tabs_->Page()) pages.push_back(tabs_->Page());
  if (notepad_) pages.push_back(notepad_);
  for (InformationPage* page : pages) {
    if (contentChanged)
      page->Reload();
    else
      page->RefreshLocks();
  }
}

}  // namespace quelda

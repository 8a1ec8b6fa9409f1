/*
 * Keeps the open card and its file state, and passes every change through one of two paths: a
 * command that takes a whole-document snapshot for undo, changes the card and announces one
 * change, or an Edit, whose destructor announces the changes it collected. Announce counts content
 * changes in revision_ and tells a copy of the listener list. Undo and redo trade the current
 * snapshot for a stored one, read it back into the card and announce it as a replaced document.
 */
#include "controllers/document_controller.h"

#include <algorithm>
#include <filesystem>

#include "base/ascii_case.h"
#include "base/trim.h"
#include "document/card_document.h"
#include "document/deploy_option_objects.h"
#include "document/object_ids.h"
#include "document/template_fill.h"
#include "platform/file_io.h"

namespace quelda {

namespace {

// The change that an edit of an object makes: the background and the card size have kinds of
// their own.
DocumentChangeKind ObjectChangeKind(std::int32_t id, DocumentChangeKind otherwise) {
  switch (id) {
    case object_id::kBackgroundPicture:
    case object_id::kBackgroundColour:
    case object_id::kBackgroundFullSize:
      return DocumentChangeKind::kBackground;
    case object_id::kCardGeometry:
      return DocumentChangeKind::kCardSize;
    default:
      return otherwise;
  }
}

// The bytes of a file to open: kMissing when there is no regular file, kUnreadable when it cannot
// be read whole.
OpenResult ReadFileOf(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  // With an error_code, is_regular_file reports failure as false instead of throwing, so a path it
  // cannot inspect counts as missing.
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return OpenResult::kMissing;
  return ReadWholeFile(path, bytes) ? OpenResult::kOpened : OpenResult::kUnreadable;
}

}  // namespace

// Only the last path part is searched for a dot, so "cards.v2/file" is a card; "name. AD " trims
// and lowers to "ad" and is a banner.
int DocumentKindOfFile(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return kCardDocument;
  return AsciiLower(TrimSpaces(name.substr(dot + 1))) == "ad" ? kBannerDocument : kCardDocument;
}

DocumentController::DocumentController(CardDocument& holder, std::size_t undoBudgetBytes)
    : info_(holder), undo_(undoBudgetBytes) {}

void DocumentController::AddListener(DocumentListener* listener) {
  // A listener added twice is kept once, so it is told each change once.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void DocumentController::RemoveListener(DocumentListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void DocumentController::Announce(const DocumentChange& change, bool changesContent) {
  // File-state announcements never move the revision, whatever changesContent says, since they
  // leave the card's content as it was.
  if (changesContent && change.kind != DocumentChangeKind::kFileState) ++revision_;
  // A listener may remove itself while it is told.
  const std::vector<DocumentListener*> listeners = listeners_;
  // Each listener in the copy is checked against the live list again, so one removed by an earlier
  // listener during this announcement is not told.
  for (DocumentListener* listener : listeners)
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
      listener->DocumentChanged(change);
}

void DocumentController::SetKind(int kind) {
  kind_ = kind;
  Announce({DocumentChangeKind::kFileState});
}

void DocumentController::SetModified(bool modified) {
  modified_ = modified;
  Announce({DocumentChangeKind::kFileState});
}

void DocumentController::SetCurrentFile(const std::string& path) {
  currentFile_ = path;
  Announce({DocumentChangeKind::kFileState});
}

void DocumentController::AddToReopenList(const std::string& path) {
  if (path.empty()) return;
  reopen_.Add(path);
  Announce({DocumentChangeKind::kFileState});
}

void DocumentController::Reset() {
  info_.ClearDocument();
  info_.ApplyDefaultLabels();
  info_.BuildDefaultLayout();
  modified_ = false;
  undo_.Clear();
  Announce({DocumentChangeKind::kDocumentReplaced});
}

OpenResult DocumentController::Open(const std::string& path, OpenMode mode) {
  if (mode == OpenMode::kTemplate) return ApplyTemplate(path, CardPlacement{});
  std::vector<std::uint8_t> bytes;
  if (const OpenResult read = ReadFileOf(path, bytes); read != OpenResult::kOpened) return read;
  // The reader empties what it reads into before it knows the file is whole, so it first reads
  // into a document of its own.
  CardDocument fresh;
  if (!fresh.ReadDocument(bytes.data(), bytes.size(), false)) return OpenResult::kUnreadable;
  if (!info_.ReadDocument(bytes.data(), bytes.size(), false)) return OpenResult::kUnreadable;
  // The undo history is cleared only once the open card holds the new file, so Undo cannot lead
  // back into the previous document.
  undo_.Clear();
  kind_ = DocumentKindOfFile(path);
  currentFile_ = path;
  modified_ = false;
  // Content listeners first see the new card, then file-state listeners see its kind, name and
  // flag.
  Announce({DocumentChangeKind::kDocumentReplaced});
  Announce({DocumentChangeKind::kFileState});
  return OpenResult::kOpened;
}

OpenResult DocumentController::ApplyTemplate(const std::string& path,
                                             const CardPlacement& canvasPlacement) {
  std::vector<std::uint8_t> bytes;
  if (const OpenResult read = ReadFileOf(path, bytes); read != OpenResult::kOpened) return read;
  CardDocument design;
  if (!ReadTemplateDesign(bytes.data(), bytes.size(), design)) return OpenResult::kUnreadable;
  // The checkpoint comes after the template has been read and before it is applied, so a file that
  // fails leaves no empty undo step.
  Checkpoint("Template");
  ApplyTemplateDesign(info_, design, canvasPlacement);
  modified_ = true;
  Announce({DocumentChangeKind::kDocumentReplaced});
  Announce({DocumentChangeKind::kFileState});
  return OpenResult::kOpened;
}

bool DocumentController::Save(const std::string& path) {
  // A failed write leaves the modified flag as it was; a successful one clears it without an
  // announcement.
  if (!info_.SaveDocumentFile(path, false)) return false;
  modified_ = false;
  return true;
}

bool DocumentController::SaveTemplate(const std::string& path) const {
  return info_.SaveDocumentFile(path, true);
}

CardObject* DocumentController::SetObject(std::int32_t id, std::string_view text,
                                          const Picture* picture) {
  // Existence is read before the change, which may create the object; it picks both the undo
  // step's name and the change kind.
  const bool existed = info_.FindObject(id) != nullptr;
  Checkpoint(existed ? "Change" : "Insert");
  CardObject* object = info_.SetObject(id, text, picture);
  Announce({ObjectChangeKind(id, existed ? DocumentChangeKind::kObjectChanged
                                         : DocumentChangeKind::kObjectAdded),
            id});
  return object;
}

void DocumentController::RemoveObject(std::int32_t id) {
  // Removing an absent object does nothing: no undo step, no announcement.
  if (!info_.FindObject(id)) return;
  Checkpoint("Erase");
  info_.RemoveObject(id);
  Announce({ObjectChangeKind(id, DocumentChangeKind::kObjectRemoved), id});
}

void DocumentController::BringToFront(std::int32_t id) {
  Checkpoint("Bring To Front");
  info_.BringToFront(id);
  Announce({DocumentChangeKind::kObjectsReordered, id});
}

void DocumentController::SendToBack(std::int32_t id) {
  Checkpoint("Send To Back");
  info_.SendToBack(id);
  Announce({DocumentChangeKind::kObjectsReordered, id});
}

void DocumentController::SetCardGeometry(std::string_view geometry, std::string_view name) {
  // The caller's name labels the undo step; the announcement is always kCardSize.
  Checkpoint(name);
  info_.SetObject(object_id::kCardGeometry, geometry);
  Announce({DocumentChangeKind::kCardSize, object_id::kCardGeometry});
}

void DocumentController::SetBackgroundColour(ColorRef colour) {
  Checkpoint("Background Color");
  info_.SetBackgroundColour(colour);
  Announce({DocumentChangeKind::kBackground, object_id::kBackgroundColour});
}

void DocumentController::SetInfo(std::int32_t id, std::string_view text) {
  Checkpoint("Typing");
  info_.SetInfo(id, text);
  Announce({DocumentChangeKind::kInformationItem, id});
}

DocumentController::Edit::Edit(Edit&& other) noexcept
    : controller_(other.controller_),
      changesContent_(other.changesContent_),
      changes_(std::move(other.changes_)),
      namesItsStep_(other.namesItsStep_) {
  // The moved-from Edit loses its controller, so only the final owner's destructor names the step
  // and announces the changes.
  other.controller_ = nullptr;
}

namespace {

// What an unnamed edit is called in the Undo and Redo captions: its first change says it.
std::string_view NameOfChanges(const std::vector<DocumentChange>& changes) {
  if (changes.empty()) return {};
  switch (changes.front().kind) {
    case DocumentChangeKind::kObjectAdded:
      return "Insert";
    case DocumentChangeKind::kObjectRemoved:
      return "Erase";
    case DocumentChangeKind::kObjectsReordered:
      return "Order";
    case DocumentChangeKind::kCardSize:
      return "Card Size";
    case DocumentChangeKind::kBackground:
      return "Background";
    case DocumentChangeKind::kInformationItem:
      return "Typing";
    default:
      return "Change";
  }
}

}  // namespace

DocumentController::Edit::~Edit() {
  if (!controller_) return;
  // Named only when BeginEdit began a step without a name; an edit listing kObjectAdded then
  // kObjectChanged becomes "Insert".
  if (namesItsStep_) controller_->undo_.NameNewest(std::string(NameOfChanges(changes_)));
  // Changes are announced in the order Changed() listed them, each raising the revision unless the
  // edit was begun with kNone.
  for (const DocumentChange& change : changes_) controller_->Announce(change, changesContent_);
}

void DocumentController::Edit::Changed(DocumentChangeKind kind, std::int32_t id) {
  changes_.push_back({kind, id});
}

DocumentController::Edit DocumentController::BeginEdit(UndoStep step, std::string_view name) {
  // changesContent is false only for kNone, so an edit of the selection marks announces without
  // moving the revision.
  Edit edit(*this, step != UndoStep::kNone);
  // kJoinPrevious takes a checkpoint only when there is nothing to undo yet, so the first
  // keystroke still gets a step and later ones ride on the step before.
  if (step == UndoStep::kNew || (step == UndoStep::kJoinPrevious && !undo_.CanUndo()))
    edit.namesItsStep_ = Checkpoint(name) && name.empty();
  return edit;
}

void DocumentController::MoveObject(std::int32_t id, std::int32_t left, std::int32_t top) {
  if (!info_.FindObject(id)) return;
  Edit edit = BeginEdit(UndoStep::kNew, "Move");
  info_.MoveObject(id, left, top);
  edit.Changed(DocumentChangeKind::kObjectChanged, id);
}

void DocumentController::SetObjectFont(std::int32_t id, const Font& font) {
  if (!info_.FindObject(id)) return;
  Edit edit = BeginEdit(UndoStep::kNew, "Font");
  info_.FindObject(id)->font = font;
  edit.Changed(DocumentChangeKind::kObjectChanged, id);
}

void DocumentController::SetHidden(std::int32_t id, bool hidden) {
  if (!info_.FindObject(id)) return;
  Edit edit = BeginEdit(UndoStep::kNew, "Lock text");
  info_.SetHidden(id, hidden);
  edit.Changed(DocumentChangeKind::kObjectChanged, id);
}

void DocumentController::SetClickOptions(const DeployOptions& options) {
  const bool existed = info_.FindObject(object_id::kClickOptions) != nullptr;
  Edit edit = BeginEdit(UndoStep::kNew, "Deploy Options");
  info_.SetDeployOptions(options);
  // The options go both to the card's settings and into its click-options object, so the object
  // records them.
  WriteClickOptions(info_, options);
  edit.Changed(existed ? DocumentChangeKind::kObjectChanged : DocumentChangeKind::kObjectAdded,
               object_id::kClickOptions);
}

void DocumentController::ReadDeployOptionsFromCard() { info_.RestoreOptionsFromDocument(); }

void DocumentController::SetSearchOptions(const DeployOptions& options, UndoStep step) {
  const bool existed = info_.FindObject(object_id::kSearchOptions) != nullptr;
  Edit edit = BeginEdit(step, "Deploy Options");
  info_.SetDeployOptions(options);
  WriteSearchOptions(info_, options);
  edit.Changed(existed ? DocumentChangeKind::kObjectChanged : DocumentChangeKind::kObjectAdded,
               object_id::kSearchOptions);
}

void DocumentController::SetHighlightColour(ColorRef colour) {
  const bool existed = info_.FindObject(object_id::kHighlightColour) != nullptr;
  Edit edit = BeginEdit(UndoStep::kNew, "Highlight Color");
  WriteHighlightColour(info_, colour);
  edit.Changed(existed ? DocumentChangeKind::kObjectChanged : DocumentChangeKind::kObjectAdded,
               object_id::kHighlightColour);
}

void DocumentController::PrepareHighlightColour(ColorRef fallback) {
  if (const CardObject* stored = info_.FindObject(object_id::kHighlightColour)) {
    // A stored colour below zero counts as unset and the fallback is used; the object is not
    // rewritten, so nothing is announced.
    info_.SetHighlightColour(stored->colour < 0 ? fallback : stored->colour);
    return;
  }
  // Storing the fallback prepares the page rather than recording a choice, so it takes no undo
  // step and leaves the revision unchanged.
  Edit edit = BeginEdit(UndoStep::kNone);
  WriteHighlightColour(info_, fallback);
  edit.Changed(DocumentChangeKind::kObjectAdded, object_id::kHighlightColour);
}

std::vector<std::uint8_t> DocumentController::Snapshot() const {
  return info_.WriteDocument(false);
}

void DocumentController::Restore(const std::vector<std::uint8_t>& snapshot) {
  // A snapshot was written by this program: reading it back cannot fail halfway.
  info_.ReadDocument(snapshot.data(), snapshot.size(), false);
  // A restored snapshot always counts as modified, even when it matches the saved file.
  modified_ = true;
  Announce({DocumentChangeKind::kDocumentReplaced});
  Announce({DocumentChangeKind::kFileState});
}

bool DocumentController::Checkpoint(std::string_view name) {
  // The whole card is serialised for each step; Push reports false when the stack does not keep
  // it.
  return undo_.Push(Snapshot(), std::string(name));
}

bool DocumentController::Undo() {
  // The current card goes to the stack so Redo can return to it; no result means nothing to undo,
  // and the card stays.
  std::optional<UndoStack::Snapshot> previous = undo_.Undo(Snapshot());
  if (!previous) return false;
  Restore(*previous);
  return true;
}

bool DocumentController::Redo() {
  // Mirrors Undo: the current card goes to the stack for a later Undo.
  std::optional<UndoStack::Snapshot> next = undo_.Redo(Snapshot());
  if (!next) return false;
  Restore(*next);
  return true;
}

}  // namespace quelda

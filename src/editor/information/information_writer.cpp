/*
 * Turns what a person does on the information pages into undo steps on the DocumentController. A
 * public action opens an Edit, whose Begin opens one controller edit for the outermost level only.
 * The Write parts store items on Card() and queue changes through Changed. End then runs Finish,
 * which hands the queued changes to the edit and closes it. Along the way card lines are created,
 * measured, placed on free space and given tags. depth_ tracks nesting and marks Writing(), and
 * typingKey_ lets keystrokes in one box join the previous undo step.
 */
#include "editor/information/information_writer.h"

#include <algorithm>

#include "base/trim.h"
#include "controllers/document_controller.h"
#include "document/card_document.h"
#include "document/free_place.h"
#include "document/information_catalogue.h"
#include "document/tag_placement.h"
#include "editor/information/information_rows.h"

namespace quelda {

namespace {

// Space between a new tag and its line, besides the line's height.
constexpr std::int32_t kTagGap = 6;

}  // namespace

// A label with no card line (LineOf gives 0) yields 0 without asking TagOf.
std::int32_t TagObjectOfLabel(std::int32_t labelId) {
  const std::int32_t line = LineOf(labelId);
  return line ? TagOf(line) : 0;
}

InformationWriter::Edit::Edit(InformationWriter& writer, std::int32_t typingKey) : writer_(writer) {
  writer_.Begin(typingKey);
}

InformationWriter::Edit::~Edit() { writer_.End(); }

InformationWriter::InformationWriter(DocumentController& document) : document_(document) {}

void InformationWriter::Begin(std::int32_t typingKey) {
  // Only the outermost Begin opens an edit; nested Begins only deepen, and their typing keys are
  // ignored.
  if (depth_++ > 0) return;
  // Example: two TypeLine calls for value 39 with nothing in between join one step. Key 0 never
  // joins, and neither does a key after BreakTypingRun has reset typingKey_ to 0.
  const bool typingOn = typingKey != 0 && typingKey == typingKey_;
  edit_.emplace(document_.BeginEdit(
      typingOn ? DocumentController::UndoStep::kJoinPrevious : DocumentController::UndoStep::kNew,
      "Typing"));
  // An Edit without a key stores 0 here, so the next keystroke after a label choice starts a new
  // step.
  typingKey_ = typingKey;
  changes_.clear();
}

void InformationWriter::End() {
  if (--depth_ > 0) return;
  // Still "writing" while the changes are announced, so the pages do not read them back.
  ++depth_;
  Finish();
  // markModified runs while depth_ is still raised, so pages reacting to it still see Writing() as
  // true.
  if (markModified) markModified();
  --depth_;
}

void InformationWriter::Finish() {
  // Each queued change reaches the edit once, in the order it was first recorded.
  for (const DocumentChange& change : changes_) edit_->Changed(change.kind, change.id);
  changes_.clear();
  // The edit is closed before it announces, so that a listener may start another.
  std::optional<DocumentController::Edit> finished = std::move(edit_);
  // From here edit_ is empty, so Card() must not be used until Begin or SelectLine opens a new
  // edit.
  edit_.reset();
}

void InformationWriter::Changed(DocumentChangeKind kind, std::int32_t id) {
  // Duplicates are judged only by id and by item-versus-object, so the first object kind recorded
  // wins. For example, kObjectAdded followed by kObjectChanged for the same line keeps
  // kObjectAdded.
  const bool item = kind == DocumentChangeKind::kInformationItem;
  for (const DocumentChange& change : changes_)
    // An object added in this step stays "added" whatever else happens to it.
    if (change.id == id && (change.kind == DocumentChangeKind::kInformationItem) == item) return;
  changes_.push_back({kind, id});
}

void InformationWriter::MeasureObject(std::int32_t id) {
  CardDocument& info = Card();
  CardObject* object = info.FindObject(id);
  if (!object) return;
  // The object's own font is used when it has one, else DefaultLineFont. An unknown id is left
  // alone.
  const CardDocument::Extent extent =
      info.MeasureText(object->font ? *object->font : DefaultLineFont(), object->text);
  object->width = extent.width;
  object->height = extent.height;
}

void InformationWriter::Select(std::int32_t objectId) {
  CardDocument& info = Card();
  if (!info.FindObject(objectId)) return;
  // Only objects whose flag flips are reported, so selecting the line that is already the only one
  // selected queues nothing. An id not on the card leaves the selection as it was.
  for (const CardObject& listed : info.Objects()) {
    const bool wanted = listed.id == objectId;
    if (listed.selected == wanted) continue;
    // Objects() is walked read-only, so each object is looked up again to change it.
    info.FindObject(listed.id)->selected = wanted;
    Changed(DocumentChangeKind::kObjectChanged, listed.id);
  }
}

void InformationWriter::ShowTagOfNewLine(std::int32_t lineId) {
  CardDocument& info = Card();
  const std::int32_t tagId = TagOf(lineId);
  // A line without a tag (TagOf gives 0) gets nothing.
  if (tagId == 0) return;
  info.SetTagShown(lineId, true);
  const bool tagExisted = info.FindObject(tagId) != nullptr;
  info.SetObject(tagId, info.TagText(tagId));
  info.SetHidden(tagId, false);
  Changed(tagExisted ? DocumentChangeKind::kObjectChanged : DocumentChangeKind::kObjectAdded,
          tagId);
  // A tag that already existed is only shown again, keeping its font, brush and place.
  if (tagExisted) return;

  // The line is copied so that its left, height and top stay as they were before the moves below.
  const CardObject line = *info.FindObject(lineId);
  CardObject& tag = *info.FindObject(tagId);
  tag.font = line.font;
  tag.brush = line.brush;
  MeasureObject(tagId);
  const TagPlacement place = PlaceTagLeftOfLine(line.left, line.height, tag.width, kTagGap);
  // PlaceTagLeftOfLine may ask the line to shift right when the tag does not fit on its left. The
  // line keeps its top, and the tag sits on the same top.
  if (place.lineLeft != line.left) info.MoveObject(lineId, place.lineLeft, line.top);
  info.MoveObject(tagId, place.tagLeft, line.top);
}

// A new line goes where it meets nothing: the first free place from the card's top-left with room
// for its tag on its left, and preferably room to grow while it is typed. Where the card has no
// such place the line keeps its default place.
void InformationWriter::PlaceInFreeSpace(std::int32_t lineId, bool withTag) {
  CardDocument& info = Card();
  const CardObject& line = *info.FindObject(lineId);
  const std::int32_t tagId = withTag ? TagOf(lineId) : 0;
  // Room for the tag is reserved only when a tag would be created: the tag text's width, plus the
  // line's height, plus kTagGap.
  std::int32_t tagRoom = 0;
  if (tagId != 0 && !info.FindObject(tagId)) {
    const Font font = line.font ? *line.font : DefaultLineFont();
    tagRoom = info.MeasureText(font, info.TagText(tagId)).width + line.height + kTagGap;
  }
  // The line and its tag are ignored so they do not block their own place. tagId is 0 when no tag
  // is wanted.
  const std::vector<std::int32_t> ignored{lineId, tagId};
  // Were the card 600 wide and kTagMinimumLeft 10, a 40-wide line would first seek room 290 wide,
  // then 40 wide.
  const std::int32_t growing = std::max(line.width, info.CardWidth() / 2 - kTagMinimumLeft);
  for (const std::int32_t width : {growing, line.width}) {
    const std::optional<FreePlace> place =
        FindFreePlace(info, tagRoom + width, line.height, kTagMinimumLeft, ignored);
    if (!place) continue;
    // The line starts tagRoom to the right of the free place, leaving the tag's room on its left.
    info.MoveObject(lineId, place->left + tagRoom, place->top);
    return;
  }
}

void InformationWriter::UpdateLine(std::int32_t lineId, std::string_view text, LineTag tag) {
  CardDocument& info = Card();
  // An existing line takes the new text even when it is blank; it is never removed here.
  if (info.FindObject(lineId)) {
    info.SetObject(lineId, text);
    Changed(DocumentChangeKind::kObjectChanged, lineId);
  } else {
    // A line that would show nothing is not made (its tag would stand alone).
    if (Trim(text).empty()) return;
    info.SetObject(lineId, text);
    // Measuring comes before placing because the free-space search needs the line's width and
    // height. The tag is shown last, since it is placed against the line's final left.
    MeasureObject(lineId);
    PlaceInFreeSpace(lineId, tag == LineTag::kCreate);
    Changed(DocumentChangeKind::kObjectAdded, lineId);
    if (tag == LineTag::kCreate) ShowTagOfNewLine(lineId);
  }
  Select(lineId);
  // When SyncTag returns a nonzero tag id, that tag is reported as changed.
  if (const std::int32_t tagId = info.SyncTag(lineId, text))
    Changed(DocumentChangeKind::kObjectChanged, tagId);
}

void InformationWriter::WriteValue(std::int32_t valueId, std::string_view text, LineTag tag) {
  CardDocument& info = Card();
  // The item is stored first, so NameLineText and CityLineText read the new value. For example,
  // typing the middle name (value 3) rebuilds the whole name line from the stored parts.
  info.SetInfo(valueId, text);
  Changed(DocumentChangeKind::kInformationItem, valueId);
  const std::int32_t lineId = CardObjectOf(valueId);
  // Items with no card line stop here, once they are stored.
  if (lineId == 0) return;
  std::string lineText;
  if (IsNamePart(valueId))
    lineText = NameLineText(info);
  else if (IsCityLine(lineId))
    lineText = CityLineText(lineId, info);
  else
    lineText = std::string(RightTrim(text));
  UpdateLine(lineId, lineText, tag);
}

void InformationWriter::WriteLabel(std::int32_t labelId, std::int64_t number,
                                   std::string_view tagText) {
  CardDocument& info = Card();
  info.SetInfoNumber(labelId, number);
  Changed(DocumentChangeKind::kInformationItem, labelId);
  const std::int32_t tagId = TagObjectOfLabel(labelId);
  // The tag text changes only when the tag object is already on the card, so a label choice never
  // creates a tag.
  if (tagId == 0 || !info.FindObject(tagId)) return;
  info.SetTagText(labelId, tagText);
  Changed(DocumentChangeKind::kObjectChanged, tagId);
}

void InformationWriter::WriteCustomLabel(std::int32_t labelId, std::string_view text) {
  // A person's own label is stored under the negated label id, so label 36's own text sits at -36.
  Card().SetInfo(-labelId, text);
  Changed(DocumentChangeKind::kInformationItem, -labelId);
}

void InformationWriter::WriteCountryLine(std::int32_t countryValueId, std::string_view text) {
  UpdateLine(countryValueId, text, LineTag::kNone);
}

void InformationWriter::WriteTypedCountry(std::int32_t countryValueId, std::string_view text) {
  // The typed country text is stored under the negated value id, apart from the chosen code under
  // the positive id.
  Card().SetInfo(-countryValueId, text);
  Changed(DocumentChangeKind::kInformationItem, -countryValueId);
}

void InformationWriter::TypeLine(std::int32_t valueId, std::string_view text) {
  // Keyed by value id, so each keystroke in the same box joins the previous undo step.
  Edit edit(*this, valueId);
  WriteValue(valueId, text, LineTag::kCreate);
}

void InformationWriter::TypeAddressPart(std::int32_t valueId, std::string_view text) {
  Edit edit(*this, valueId);
  WriteValue(valueId, text, LineTag::kNone);
}

// The typed text and the country line change in one step, keyed by the negated id.
void InformationWriter::TypeCountry(std::int32_t countryValueId, std::string_view text) {
  Edit edit(*this, -countryValueId);
  WriteTypedCountry(countryValueId, text);
  WriteCountryLine(countryValueId, text);
}

void InformationWriter::ChooseCountry(std::int32_t countryValueId, int code,
                                      std::string_view name) {
  // No typing key, so this is always a new step, and the next keystroke starts another one.
  Edit edit(*this);
  Card().SetInfoNumber(countryValueId, code);
  Changed(DocumentChangeKind::kInformationItem, countryValueId);
  WriteCountryLine(countryValueId, name);
}

void InformationWriter::EditFreeLine(std::int32_t id, std::string_view text) {
  // A blank text for a line not on the card returns before any edit opens, so no empty undo step
  // is made. document_.Info() is used because Card() needs an open edit.
  if (Trim(text).empty() && !document_.Info().FindObject(id)) return;
  Edit edit(*this, id);
  Card().SetInfo(id, text);
  Changed(DocumentChangeKind::kInformationItem, id);
  UpdateLine(id, std::string(RightTrim(text)), LineTag::kNone);
}

void InformationWriter::Unhide(std::int32_t objectId) {
  const CardObject* object = document_.Info().FindObject(objectId);
  // Only an existing, hidden object is brought back; otherwise no undo step is made.
  if (!object || !object->hidden) return;
  Edit edit(*this);
  CardDocument& info = Card();
  info.SetHidden(objectId, false);
  Changed(DocumentChangeKind::kObjectChanged, objectId);
  // The text is read after unhiding, and SyncTag is given it to decide about the tag.
  const std::string text = info.FindObject(objectId)->text;
  if (const std::int32_t tagId = info.SyncTag(objectId, text))
    Changed(DocumentChangeKind::kObjectChanged, tagId);
}

void InformationWriter::SelectLine(std::int32_t objectId) {
  // Inside an open edit, the selection joins that edit's changes.
  if (edit_) {
    Select(objectId);
    return;
  }
  // Selecting is not an edit: nothing to undo, but the canvas is told.
  ++depth_;
  edit_.emplace(document_.BeginEdit(DocumentController::UndoStep::kNone));
  changes_.clear();
  Select(objectId);
  Finish();
  --depth_;
}

}  // namespace quelda

/*
 * Holds a card's information items, searched in order by id, and its objects, kept in a vector
 * with an id-to-index map that each removal or reorder rebuilds; ObjectAt takes the last hit in
 * vector order. A bulk load appends objects without touching the map, tracks ids in a bit set, and
 * rebuilds the map once at the end. The city, state and zip labels of a group share one object
 * whose text joins all three.
 */
#include "document/card_document.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "document/card_limits.h"
#include "document/information_catalogue.h"
#include "document/object_ids.h"
#include "document/text_painter.h"

namespace quelda {

namespace {

// Label ids of the city, state and zip labels that share the tag of the first of them.
std::int32_t SharedTagId(std::int32_t id) {
  // For example, setting label 21 writes object 17, so a group's three labels edit one object.
  switch (id) {
    case 19:
    case 21:
      return 17;
    case 28:
    case 30:
      return 26;
    case 96:
    case 98:
      return 94;
    case 107:
    case 109:
      return 105;
    default:
      return id;
  }
}

// The first label id of a city, state and zip tag group, or 0 for any other id.
std::int32_t CompositeLabelGroup(std::int32_t id) {
  // Group members sit two apart: 98 gives 94, and 95 gives 0.
  for (std::int32_t first : {17, 26, 94, 105})
    if (id == first || id == first + 2 || id == first + 4) return first;
  return 0;
}

void StoreItem(std::vector<InfoItem>& items, std::int32_t id, std::string_view text) {
  const std::string stored = StoredText(text);
  for (InfoItem& item : items) {
    if (item.id != id) continue;
    // Only a changed text is written, compared after right-trimming.
    if (RightTrim(item.text) != stored) item.text = stored;
    return;
  }
  items.push_back({id, stored});
}

const InfoItem* FindItem(const std::vector<InfoItem>& items, std::int32_t id) {
  for (const InfoItem& item : items)
    if (item.id == id) return &item;
  return nullptr;
}

}  // namespace

// Trimmed after the cut, which can leave a blank at the end.
std::string StoredText(std::string_view text) {
  return std::string(RightTrim(text.substr(0, kMaxTextBytes)));
}

// Accepts one leading plus or a minus and parses into 32 bits: " +42 " gives 42, while "42x",
// "++4", "" and 3000000000 give 0.
std::int64_t ParseWholeNumber(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

CardDocument::CardDocument() : fallbackPainter_(std::make_unique<ApproximateTextPainter>()) {
  painter_ = fallbackPainter_.get();
}

CardDocument::~CardDocument() = default;

void CardDocument::SetTextPainter(const TextPainter* measurer) {
  // Null restores the owned fallback; a given painter is only pointed to, so it must outlive its
  // use.
  painter_ = measurer ? measurer : fallbackPainter_.get();
}

CardDocument::Extent CardDocument::MeasureText(const Font& font, std::string_view text) const {
  const TextExtent extent = painter_->Measure(font, text);
  return {extent.width, extent.height};
}

// ---- Information items ----

void CardDocument::SetInfo(std::int32_t id, std::string_view text) {
  StoreItem(infoItems_, id, text);
}

std::string CardDocument::GetInfo(std::int32_t id) const {
  const InfoItem* item = FindItem(infoItems_, id);
  return item ? item->text : std::string();
}

void CardDocument::SetInfoNumber(std::int32_t id, std::int64_t number) {
  SetInfo(id, std::to_string(number));
}

std::int64_t CardDocument::GetInfoNumber(std::int32_t id) const {
  return ParseWholeNumber(GetInfo(id));
}

int CardDocument::CountInfo(bool onlyNonPersonal) const {
  if (!onlyNonPersonal) return static_cast<int>(infoItems_.size());
  return static_cast<int>(std::count_if(infoItems_.begin(), infoItems_.end(),
                                        [](const InfoItem& item) { return !IsPersonal(item.id); }));
}

// ---- Card objects ----

std::ptrdiff_t CardDocument::IndexOf(std::int32_t id) const { return objectIndex_.Find(id); }

void CardDocument::RebuildIndex() {
  objectIndex_.Clear();
  objectIndex_.Reserve(objects_.size());
  for (std::size_t i = 0; i < objects_.size(); ++i) objectIndex_.Add(objects_[i].id, i);
}

CardObject* CardDocument::FindObject(std::int32_t id) {
  const std::ptrdiff_t index = IndexOf(id);
  return index < 0 ? nullptr : &objects_[static_cast<std::size_t>(index)];
}

const CardObject* CardDocument::FindObject(std::int32_t id) const {
  const std::ptrdiff_t index = IndexOf(id);
  return index < 0 ? nullptr : &objects_[static_cast<std::size_t>(index)];
}

CardObject* CardDocument::SetObject(std::int32_t id, std::string_view text,
                                    const Picture* picture) {
  // Stores under the group's shared id with the composed text; the picture is copied into a new
  // shared Picture.
  return StoreObject(SharedTagId(id), ComposeLineText(id, text),
                     picture ? std::make_shared<const Picture>(*picture) : nullptr, true);
}

int CardDocument::CountUnplacedContentObjects() const {
  return static_cast<int>(std::count_if(objects_.begin(), objects_.end(), [](const CardObject& o) {
    return !IsSystemObject(o.id) && !o.placed;
  }));
}

void CardDocument::InitNewObject(CardObject& object, std::int32_t id) const {
  object.id = id;
  object.font.emplace();  // Arial, 8 points, black, no style
  // Ids below the background picture copy the default style's font field by field; Font fields not
  // copied keep the defaults just set.
  const CardObject* style =
      id < object_id::kBackgroundPicture ? FindObject(object_id::kDefaultStyle) : nullptr;
  if (style && style->font) {
    object.font->face = style->font->face;
    object.font->height = style->font->height;
    object.font->size = style->font->size;
    object.font->pixelsPerInch = style->font->pixelsPerInch;
    object.font->colour = style->font->colour;
    object.font->bold = style->font->bold;
    object.font->italic = style->font->italic;
    object.font->underline = style->font->underline;
    object.font->strikeOut = style->font->strikeOut;
  }
  // Only the pattern is taken; the colour starts white.
  if (style && style->brush) object.brush = Brush{0xFFFFFF, style->brush->style};
}

namespace {
// Ids below this are tracked by the bulk load's bit set (256 KB); others end the bulk load.
constexpr std::uint32_t kBulkIdLimit = 1u << 21;
}  // namespace

void CardDocument::BeginBulkLoad(std::size_t count) {
  objects_.reserve(objects_.size() + count);
  RebuildIndex();
  bulkIdsSeen_.assign(kBulkIdLimit / 64, 0);
  // Marks the ids already present; a duplicate or out-of-range one returns before bulk loading
  // starts, so stores then take the normal path.
  for (const CardObject& object : objects_)
    if (!AppendInBulk(object.id)) return;
  bulkLoading_ = true;
}

bool CardDocument::AppendInBulk(std::int32_t id) {
  // A negative id casts to 2^31 or more and is refused like any id past the limit.
  const auto bit = static_cast<std::uint32_t>(id);
  if (bit >= kBulkIdLimit) return false;
  std::uint64_t& word = bulkIdsSeen_[bit / 64];
  // Id 130, for example, is bit 2 of word 2.
  const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
  if (word & mask) return false;
  word |= mask;
  return true;
}

void CardDocument::EndBulkLoad() {
  if (!bulkLoading_) return;
  bulkLoading_ = false;
  // Releases the bit set and rebuilds the index once for the appended objects.
  bulkIdsSeen_ = {};
  RebuildIndex();
}

CardObject* CardDocument::StoreObject(std::int32_t id, std::string text,
                                      std::shared_ptr<const Picture> picture, bool placeByDefault) {
  if (text.size() > kMaxTextBytes) text.resize(kMaxTextBytes);
  // An id not yet seen in a bulk load is surely new and skips the lookup. Any other id ends the
  // bulk load first, so the rebuilt index covers the objects appended so far.
  const bool knownNew = bulkLoading_ && AppendInBulk(id);
  if (bulkLoading_ && !knownNew) EndBulkLoad();
  if (CardObject* existing = knownNew ? nullptr : FindObject(id)) {
    // The replacement keeps place, position, size, colour, flags, font and brush.
    existing->picture = std::move(picture);
    existing->text = std::move(text);
    return existing;
  }

  // Counted before the append: with two unplaced content objects, a new one starts at 30, 30;
  // without placeByDefault it starts at 0, 0.
  const std::int32_t offset = placeByDefault ? 10 * CountUnplacedContentObjects() + 10 : 0;
  CardObject& object = objects_.emplace_back();
  InitNewObject(object, id);
  object.left = object.top = offset;
  if (picture) object.colour = picture->transparentColour;
  object.picture = std::move(picture);
  object.text = std::move(text);
  // During a bulk load, EndBulkLoad rebuilds the index instead.
  if (!bulkLoading_) objectIndex_.Add(id, objects_.size() - 1);
  return &object;
}

void CardDocument::MoveObject(std::int32_t id, std::int32_t left, std::int32_t top) {
  CardObject* object = FindObject(id);
  if (!object) return;
  // An object becomes placed only when a move changes its position, and it stays placed.
  if (object->left != left || object->top != top) object->placed = true;
  object->left = left;
  object->top = top;
}

void CardDocument::SetObjectFont(std::int32_t id, const Font& font, bool force) {
  CardObject* object = FindObject(id);
  if (object && (force || !object->font)) object->font = font;
}

void CardDocument::SetObjectBrush(std::int32_t id, const Brush& brush, bool force) {
  CardObject* object = FindObject(id);
  if (object && (force || !object->brush)) object->brush = brush;
}

void CardDocument::RemoveObject(std::int32_t id) {
  const std::ptrdiff_t index = IndexOf(id);
  if (index < 0) return;
  // Erasing shifts every later position, so the whole index is rebuilt.
  objects_.erase(objects_.begin() + index);
  RebuildIndex();
}

void CardDocument::SendToBack(std::int32_t id) {
  const std::ptrdiff_t index = IndexOf(id);
  if (objects_.size() < 2 || index < 0) return;
  // Rotates the object to position 0 with the others keeping their order: sending C back in A, B,
  // C gives C, A, B.
  std::rotate(objects_.begin(), objects_.begin() + index, objects_.begin() + index + 1);
  RebuildIndex();
}

void CardDocument::BringToFront(std::int32_t id) {
  const std::ptrdiff_t index = IndexOf(id);
  if (objects_.size() < 2 || index < 0) return;
  // Rotates it to the end: bringing A forward in A, B, C gives B, C, A.
  std::rotate(objects_.begin() + index, objects_.begin() + index + 1, objects_.end());
  RebuildIndex();
}

std::int32_t CardDocument::NextPictureId() const {
  // One past the largest id in the picture range, or kFirstPicture when there is none; gaps left
  // by removed pictures are not reused.
  std::int32_t largest = object_id::kFirstPicture - 1;
  for (const CardObject& object : objects_)
    if (object.id >= object_id::kFirstPicture && object.id < object_id::kFirstFullSizeCopy)
      largest = std::max(largest, object.id);
  return largest + 1;
}

std::int32_t CardDocument::ObjectAt(std::int32_t x, std::int32_t y) const {
  // A later hit replaces an earlier one, so the last object in vector order wins. Edges count as
  // inside, and objects with neither a picture nor visible text are skipped.
  std::int32_t hit = 0;
  for (const CardObject& object : objects_) {
    if (IsSystemObject(object.id) || object.hidden) continue;
    const Rect r = object.Bounds();
    if (x < r.left || x > r.right || y < r.top || y > r.bottom) continue;
    if (object.picture || !Trim(object.text).empty()) hit = object.id;
  }
  return hit;
}

std::int32_t CardDocument::MeasureLine(std::int32_t id, ColorRef colour, bool bold,
                                       std::int32_t size) {
  CardObject* object = FindObject(id);
  if (!object) return 0;
  // The font is replaced by the default line font with these settings; the height is that of "M"
  // and the width that of the object's text.
  Font font = DefaultLineFont();
  font.colour = colour;
  font.SetSize(size);
  font.bold = bold;
  object->font = font;
  object->height = MeasureText(font, "M").height;
  object->width = MeasureText(font, object->text).width;
  return object->height;
}

void CardDocument::SetTagShown(std::int32_t id, bool shown) {
  if (CardObject* object = FindObject(id)) object->tagShown = shown;
}

void CardDocument::SetHidden(std::int32_t id, bool hidden) {
  if (CardObject* object = FindObject(id)) object->hidden = hidden;
}

CardObject* CardDocument::SelectedObject() {
  for (CardObject& object : objects_)
    if (object.selected) return &object;
  return nullptr;
}

const CardObject* CardDocument::SelectedObject() const {
  // The const cast only reuses the search, which changes nothing.
  return const_cast<CardDocument&>(*this).SelectedObject();
}

void CardDocument::ClearObjects() {
  objects_.clear();
  objectIndex_.Clear();
}

void CardDocument::ReplaceObjects(std::vector<CardObject> objects) {
  objects_ = std::move(objects);
  RebuildIndex();
}

void CardDocument::ClearDocument() {
  infoItems_.clear();
  ClearObjects();
}

// ---- Tags and composed lines ----

std::string CardDocument::TagText(std::int32_t labelId) const {
  if (!labelTexts_) return {};
  const std::vector<std::string> list = LabelList(labelId, *this, *labelTexts_);
  // The item holds a 1-based choice, and only choices 1 to size minus 1 give an entry. With a list
  // of 4, choice 3 gives the third entry, and 4, 0 or no item give "".
  const std::int64_t k = GetInfoNumber(labelId) - 1;
  if (k < 0 || k >= static_cast<std::int64_t>(list.size()) - 1) return {};
  return list[static_cast<std::size_t>(k)];
}

std::string CardDocument::ComposeLineText(std::int32_t id, std::string_view text) const {
  const std::int32_t first = CompositeLabelGroup(id);
  if (first == 0) return std::string(RightTrim(text));

  auto labelText = [&](std::int32_t labelId) {
    // The label being set uses the new text, and the others use their current tag texts.
    return labelId == id ? std::string(RightTrim(text)) : std::string(RightTrim(TagText(labelId)));
  };
  const std::string a = labelText(first), b = labelText(first + 2), c = labelText(first + 4);
  // Springfield, IL and 62701 give "Springfield, IL, 62701"; IL and 62701 alone give "IL, 62701".
  std::string result = a;
  if (!result.empty()) {
    if (!b.empty()) result += ',';
    result += ' ';
  }
  result += b;
  if (!c.empty() && !result.empty()) result += ", ";
  result += c;
  return result;
}

std::int32_t CardDocument::SyncTag(std::int32_t lineId, std::string_view text) {
  // Returns the tag's id when its hidden flag changed, so the caller can redraw it, and 0
  // otherwise.
  const std::int32_t tagId = TagOf(lineId);
  if (tagId <= 0) return 0;
  CardObject* tag = FindObject(tagId);
  if (!tag) return 0;
  const CardObject* line = FindObject(lineId);
  const bool hasText = !Trim(text).empty();
  // The tag is shown only when the line has text, exists, shows its tag and is not hidden.
  if (hasText && line && line->tagShown && !line->hidden && tag->hidden) {
    tag->hidden = false;
    return tagId;
  }
  if ((!hasText || !line) && !tag->hidden) {
    tag->hidden = true;
    return tagId;
  }
  return 0;
}

void CardDocument::SetTagText(std::int32_t id, std::string_view text) {
  const std::int32_t objectId = SharedTagId(id);
  CardObject* object = FindObject(objectId);
  if (!object) return;
  const std::int32_t oldWidth = object->width;
  if (canvas_) canvas_->EraseObject(objectId);
  // The pointer is taken anew from SetObject's return.
  object = SetObject(id, text);
  Font font = object->font ? *object->font : DefaultLineFont();
  const std::int32_t newWidth = MeasureText(font, object->text).width;
  object->width = newWidth;
  // Keeps the right edge fixed: with left at 100 and the width going from 60 to 40, left moves to
  // 120 and the edge stays at 160.
  object->left += oldWidth - newWidth;
  if (canvas_) canvas_->RedrawObject(objectId);
}

// ---- Card settings ----

void CardDocument::SetBackgroundColour(ColorRef colour) {
  CardObject* object = StoreObject(object_id::kBackgroundColour, std::string(), nullptr, true);
  object->brush = Brush{colour, BrushStyle::kSolid};
}

ColorRef CardDocument::GetBackgroundColour() const {
  const CardObject* object = FindObject(object_id::kBackgroundColour);
  // White when the object or its brush is absent.
  return object && object->brush ? object->brush->colour : 0xFFFFFF;
}

std::string CardDocument::DefaultCardGeometry() const {
  return UsesMillimetres() ? "12,10,321,208" : "12,10,336,192";
}

std::int32_t CardDocument::CardGeometry(int index) const {
  const std::int32_t fallback[4] = {12, 10, UsesMillimetres() ? 321 : 336,
                                    UsesMillimetres() ? 208 : 192};
  const CardObject* object = FindObject(object_id::kCardGeometry);
  const std::string_view text = object ? std::string_view(object->text) : std::string_view();
  // A text with no comma at all gives every default; otherwise each field falls back on its own.
  // In "12,10,400", index 2 gives 400 and index 3 gives the default.
  if (text.find(',') == std::string_view::npos) return fallback[index];

  std::size_t start = 0;
  for (int field = 0; field < index; ++field) {
    start = text.find(',', start);
    if (start == std::string_view::npos) return fallback[index];
    ++start;
  }
  // For the last field find gives npos, and substr takes the rest of the text.
  const std::string_view number = text.substr(start, text.find(',', start) - start);
  const std::string_view trimmed = Trim(number);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty())
    return fallback[index];
  return value;
}

}  // namespace quelda

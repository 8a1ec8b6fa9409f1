// The label choices and the card layout that a new card starts with.
#include "document/card_document.h"
#include "document/information_catalogue.h"
#include "document/label_texts.h"
#include "document/object_ids.h"

namespace quelda {

namespace {

// One row of phone and e-mail lines under the name block: a line on the left, a line on the
// right and the tag that labels the right line, right-aligned against it.
struct LayoutRow {
  std::int32_t left;
  std::int32_t right;
  std::int32_t tag;
  int tagTextId;
};

constexpr LayoutRow kRows[] = {
    {15, 39, 36, 28},  // street | first business phone, "Phone"
    {16, 45, 42, 30},  // second street line | second phone, "Fax"
    {18, 73, 72, 35},  // city line | first business e-mail, "E-mail"
    {23, 76, 75, 39},  // country | second e-mail line, "Web Site"
};

constexpr ColorRef kTeal = 0x808000;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kSilver = 0xC0C0C0;
constexpr ColorRef kBlack = 0x000000;
constexpr int kNameColumn = 100;
constexpr int kLeftColumn = 10;
constexpr int kRightColumn = 240;

}  // namespace

void CardDocument::ApplyDefaultLabels() {
  for (std::int32_t labelId : LabelIdsWithDefaults())
    SetInfoNumber(labelId, DefaultLabelOf(labelId));
}

void CardDocument::BuildDefaultLayout() {
  SetObject(object_id::kCardGeometry, DefaultCardGeometry());

  SetObject(7, "");
  MoveObject(7, kNameColumn, 16);
  const std::int32_t h7 = MeasureLine(7, kTeal, true, 16);

  SetObject(object_id::kNameLine, "");
  MoveObject(object_id::kNameLine, kNameColumn, 16 + h7 + 16);
  const std::int32_t h1 = MeasureLine(object_id::kNameLine, kRed, true, 10);

  SetObject(173, "");
  MoveObject(173, kNameColumn, 32 + h7 + h1);
  const std::int32_t h173 = MeasureLine(173, kBlack, false, 10);

  std::int32_t y = 48 + h7 + h1 + h173;
  for (const LayoutRow& row : kRows) {
    SetObject(row.left, "");
    MoveObject(row.left, kLeftColumn, y);
    MeasureLine(row.left, kBlack, false, 8);

    SetObject(row.right, "");
    MoveObject(row.right, kRightColumn, y);
    MeasureLine(row.right, kBlack, false, 8);
    SetTagShown(row.right, true);

    SetObject(row.tag, labelTexts_ ? labelTexts_->Text(row.tagTextId) : std::string());
    const std::int32_t tagHeight = MeasureLine(row.tag, kSilver, true, 8);
    const CardObject* tag = FindObject(row.tag);
    MoveObject(row.tag, FindObject(row.right)->left - tagHeight - tag->width, y);
    SetHidden(row.tag, true);
    y += tagHeight;
  }
}

}  // namespace quelda

// A card for every person of a people sheet, all in one design.
#include "document/card_merge.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <utility>

#include "base/ascii_case.h"
#include "base/codepage.h"
#include "base/csv_reader.h"
#include "base/trim.h"
#include "document/card_document.h"
#include "document/card_export.h"
#include "document/card_limits.h"
#include "document/card_renderer.h"
#include "document/information_catalogue.h"
#include "document/template_fill.h"

namespace quelda {

namespace {

// One header column: the information item it fills, by id.
struct Column {
  std::int32_t id = 0;
  std::string header;  // as the sheet writes it, for messages
};

std::string LinePrefix(int line) { return "line " + std::to_string(line) + ": "; }

// A negative id names one of the person's own labels or country values by its positive id; any
// other id counts when PageOf gives it a nonzero page.
bool IsInformationId(std::int32_t id) {
  if (id < 0) return IsLabelId(-id) || IsCountryValueId(-id);  // the person's own labels
  return PageOf(id) != 0;
}

// The whole text must be a decimal that fits int32: "12" gives 12, while "12a", "" and
// out-of-range values give nothing.
std::optional<std::int32_t> DecimalId(std::string_view text) {
  std::int32_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return id;
}

// The header row: one information item a column, each named once.
std::optional<std::vector<Column>> ReadHeader(CsvReader& reader, const LabelTexts& texts,
                                              MergeOutput& output) {
  // Any header problem refuses the whole sheet: a missing row, an unclosed quote, an unknown
  // column name or an item named twice. Only the first is reported.
  CsvRecord header;
  if (!reader.Next(header)) {
    output.Refuse(LinePrefix(1) + "the sheet has no header row");
    return std::nullopt;
  }
  if (header.unterminatedQuote) {
    output.Refuse(LinePrefix(header.line) + "a quoted field of the header is not closed");
    return std::nullopt;
  }
  std::vector<Column> columns;
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const std::string& cell = header.fields[i];
    const std::int32_t id = InformationIdOfHeader(cell, texts);
    const std::string number = std::to_string(i + 1);
    if (id == 0) {
      output.Refuse(LinePrefix(header.line) + "column " + number + " (\"" + cell +
                    "\") names no information item");
      return std::nullopt;
    }
    // Each column is compared with those before it, so the message names the earlier column and
    // its repeat, for example columns 2 and 5.
    for (std::size_t j = 0; j < columns.size(); ++j) {
      if (columns[j].id != id) continue;
      output.Refuse(LinePrefix(header.line) + "columns " + std::to_string(j + 1) + " and " +
                    number + " both name information item " + std::to_string(id));
      return std::nullopt;
    }
    columns.push_back({id, cell});
  }
  return columns;
}

// At least four hex digits: 0xE9 prints as U+00E9, while larger code points keep all their digits.
std::string CodePointName(char32_t codePoint) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codePoint));
  return hex;
}

// A value in the card's code page, or the reason it cannot be stored.
struct Converted {
  std::string text;
  std::string problem;
};

// Unless lossy, the value must be well-formed UTF-8 with every character in Windows-1252, and the
// first misfit is named. Lossy mode converts whatever it is given. The 4096-byte limit is checked
// after right-trimming, as stored texts are trimmed.
Converted ConvertValue(std::string_view utf8, const Column& column, bool lossy) {
  const std::string where = "column \"" + column.header + "\": ";
  if (!lossy) {
    if (const std::optional<Utf8Misfit> misfit = FindWindows1252Misfit(utf8)) {
      if (!misfit->wellFormed) return {{}, where + "bytes that are not UTF-8"};
      std::string character;
      AppendUtf8(character, misfit->codePoint);
      return {{},
              where + "the character \"" + character + "\" (" + CodePointName(misfit->codePoint) +
                  ") is not in the card's code page"};
    }
  }
  std::string text = Utf8ToWindows1252(utf8);
  if (RightTrim(text).size() > kMaxTextBytes)
    return {{}, where + "the value is longer than " + std::to_string(kMaxTextBytes) + " bytes"};
  return {std::move(text), {}};
}

// The row's items, or the reason the row is refused.
std::optional<std::vector<InfoItem>> RowItems(const CsvRecord& row,
                                              const std::vector<Column>& columns,
                                              const MergeOptions& options, std::string& problem) {
  // A row with fewer fields than columns is accepted, and its missing columns set nothing; a row
  // with more fields is refused.
  if (row.unterminatedQuote) {
    problem = "a quoted field is not closed";
    return std::nullopt;
  }
  if (row.fields.size() > columns.size()) {
    problem = std::to_string(row.fields.size()) + " fields, but the header names " +
              std::to_string(columns.size()) + " columns";
    return std::nullopt;
  }
  std::vector<InfoItem> items;
  for (std::size_t i = 0; i < row.fields.size(); ++i) {
    Converted value = ConvertValue(row.fields[i], columns[i], options.lossy);
    if (!value.problem.empty()) {
      problem = std::move(value.problem);
      return std::nullopt;
    }
    // A blank or all-space value sets nothing on the card.
    if (!RightTrim(value.text).empty()) items.push_back({columns[i].id, std::move(value.text)});
  }
  return items;
}

// Zero-pads to four digits: 7 gives 0007, while 12345 stays 12345.
std::string RowName(int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return digits;
}

// nullptr means no image was asked for, so WriteCard writes only the card file.
const char* ExtensionOf(ImageFileType type) {
  switch (type) {
    case ImageFileType::kGif:
      return ".gif";
    case ImageFileType::kPng:
      return ".png";
    case ImageFileType::kJpeg:
      return ".jpg";
    case ImageFileType::kBmp:
      return ".bmp";
    default:
      return nullptr;
  }
}

// Makes and writes one person's card; false when a file could not be written.
bool WriteCard(const std::vector<InfoItem>& items, int number, const CardDocument& design,
               const LabelTexts& texts, const TextPainter* painter, const MergeOptions& options,
               MergeOutput& output, std::string& problem) {
  // Each row gets a fresh document, so nothing carries over from the previous person.
  CardDocument card;
  card.SetLabelTexts(&texts);
  card.SetTextPainter(painter);
  card.SetUnits(options.units);
  card.ApplyDefaultLabels();
  for (const InfoItem& item : items) card.SetInfo(item.id, item.text);
  ApplyTemplateDesign(card, design, CardPlacement{});

  const std::string name = RowName(number);
  // Written in document mode, so personal items and texts are kept: the third non-blank row
  // becomes 0003.ac and, with PNG chosen, 0003.png.
  if (!output.Write(name + ".ac", card.WriteDocument(false))) {
    problem = name + ".ac could not be written";
    return false;
  }
  const char* extension = ExtensionOf(options.image);
  if (!extension) return true;
  const std::optional<std::vector<std::uint8_t>> image =
      EncodeExport(RenderCardImage(card), options.image);
  if (!image || image->empty() || !output.Write(name + extension, *image)) {
    problem = name + extension + " could not be written";
    return false;
  }
  return true;
}

}  // namespace

// A header cell names an item by its decimal id or by a label's default text. The text is compared
// ignoring ASCII case after conversion to Windows-1252. "  12 " is tried as id 12, and a number
// that is no information id gives 0 without trying the labels.
std::int32_t InformationIdOfHeader(std::string_view cell, const LabelTexts& texts) {
  const std::string_view trimmed = Trim(cell);
  if (const std::optional<std::int32_t> id = DecimalId(trimmed))
    return IsInformationId(*id) ? *id : 0;
  const std::string wanted = Utf8ToWindows1252(trimmed);
  if (wanted.empty()) return 0;
  // An empty document is passed, so LabelList finds no custom labels of any card.
  const CardDocument noCustomLabels;
  for (std::int32_t labelId : LabelIdsWithDefaults()) {
    const std::vector<std::string> list = LabelList(labelId, noCustomLabels, texts);
    // DefaultLabelOf is treated as a 1-based choice; 0 or a choice past the end of the list is
    // skipped.
    const std::size_t choice = static_cast<std::size_t>(DefaultLabelOf(labelId));
    if (choice >= 1 && choice <= list.size() && EqualsIgnoringAsciiCase(list[choice - 1], wanted))
      return ValueOfLabel(labelId);
  }
  return 0;
}

// All non-blank rows are gathered first so progress can report a total. A refused row is reported
// with its sheet line, and the merge goes on. Files are numbered by position among non-blank rows,
// not by sheet line.
MergeResult MergeCards(std::string_view sheet, const CardDocument& design, const LabelTexts& texts,
                       const TextPainter* painter, const MergeOptions& options,
                       MergeOutput& output) {
  CsvReader reader(sheet);
  const std::optional<std::vector<Column>> columns = ReadHeader(reader, texts, output);
  if (!columns) return MergeResult::kHeaderRefused;

  std::vector<CsvRecord> rows;
  for (CsvRecord row; reader.Next(row);)
    if (!row.IsBlank()) rows.push_back(std::move(row));

  const int total = static_cast<int>(rows.size());
  int refused = 0;
  for (int i = 0; i < total; ++i) {
    const CsvRecord& row = rows[static_cast<std::size_t>(i)];
    std::string problem;
    const std::optional<std::vector<InfoItem>> items = RowItems(row, *columns, options, problem);
    if (!items || !WriteCard(*items, i + 1, design, texts, painter, options, output, problem)) {
      output.Refuse(LinePrefix(row.line) + problem);
      ++refused;
    }
    output.Progress(i + 1, total);
  }
  // kSomeRefused covers the case where every row is refused; a sheet with no rows after the header
  // counts as all written.
  return refused == 0 ? MergeResult::kAllWritten : MergeResult::kSomeRefused;
}

}  // namespace quelda

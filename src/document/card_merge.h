#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/image_file_type.h"
#include "document/units.h"

namespace quelda {

class CardDocument;
class LabelTexts;
class TextPainter;

// Rolling one design out to a team: a people sheet (CSV, UTF-8) whose first row names
// information items and whose every other row becomes one card in the template's design.

struct MergeOptions {
  // Write a character the card's code page cannot hold as "?" instead of refusing its row.
  bool lossy = false;
  // Also write each card's image in this export type (kUnsupported: none).
  ImageFileType image = ImageFileType::kUnsupported;
  // The units whose default card a template of the user-units size mode takes.
  Units units = Units::kInches;
};

// Where the merge puts its files and reports what it refuses.
class MergeOutput {
 public:
  virtual ~MergeOutput() = default;
  // Writes one file, named like "0001.ac"; false when it could not be written.
  virtual bool Write(const std::string& name, const std::vector<std::uint8_t>& bytes) = 0;
  // One refusal, UTF-8, beginning with "line N:" (N counts the sheet's lines from 1).
  virtual void Refuse(const std::string& message) = 0;
  // After each data row: rows handled so far and data rows in all.
  virtual void Progress(int /*done*/, int /*total*/) {}
};

enum class MergeResult {
  kAllWritten,
  kSomeRefused,
  // The header row names something that is no information item: nothing was written.
  kHeaderRefused,
};

// The information item a header cell names: an information id in decimal, or the default label
// of a line ("First Name", "City", "Web Site") in any letter case, UTF-8. A label that several
// lines start with names the first of them in the catalogue, the business line. 0 for nothing.
std::int32_t InformationIdOfHeader(std::string_view cell, const LabelTexts& texts);

// Merges the sheet with the design (read by ReadTemplateDesign). Each data row gives a fresh card
// with the default labels and the row's values as its items, filled from the design as a template
// is, written as NNNN.ac (the data row's number from 1, at least four digits) and, when asked, as
// NNNN.gif or NNNN.png. A row is refused, and the others still written, for a quote that never
// closes, more fields than the header has, a value longer than a stored text, or (unless lossy) a
// character outside the code page; blank lines are passed over without a number.
MergeResult MergeCards(std::string_view sheet, const CardDocument& design, const LabelTexts& texts,
                       const TextPainter* painter, const MergeOptions& options,
                       MergeOutput& output);

}  // namespace quelda

/*
 * Keeps the text table as a list of lines plus an index from each line's name to its first line,
 * and turns IDs into finished texts. LookupText starts a budget and calls LookupAt, which fetches
 * the raw text through the index and hands it to ExpandReferences. Each "<#...>" found there goes
 * to ResolveReference, which may call LookupAt again one level deeper with the same budget. Any
 * change to lines_ that adds or moves a name must be followed by RebuildIndex, since RawText
 * trusts the stored line positions. Files are read and written as raw bytes.
 */
#include "text/lang.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "base/ascii_case.h"
#include "base/trim.h"
#include "text/builtin_texts.h"

namespace quelda {

// One budget is shared by every nested LookupAt of a single LookupText call, so the cap counts
// references across all depths together, not per text.
struct TextTable::ExpansionBudget {
  int references_left = kMaxTextReferencesPerLookup;
};

namespace {

constexpr std::string_view kReferenceOpen = "<#";
constexpr char kReferenceClose = '>';
// Stands in for a reference that cannot be expanded, and for the whole rest of a text once a limit
// is hit.
constexpr std::string_view kBadReference = "...";
// Written after every line whatever line end the source used, so loading and saving turns LF or CR
// files into CR LF.
constexpr std::string_view kLineEnd = "\r\n";

// Reference targets: -2 and -1 the account name, 0..1599 and 2001..10000 other texts, 1606..1751
// and 1753..2000 the account values. 1600..1605 and 1752 are neither and expand to nothing; any
// other number is a broken reference.
constexpr int kUpperCaseAccountName = -2;
constexpr int kAccountName = -1;
constexpr int kFirstAccountRangeId = 1600;
constexpr int kFirstAccountValueId = 1606;
constexpr int kNotAnAccountValueId = 1752;
constexpr int kLastAccountRangeId = 2000;
constexpr int kLastTextId = 10000;

// True for 0..1599 and 2001..10000: 42 and 2001 are texts, 1600 and 10001 are not.
bool IsTextReference(int id) {
  return (id >= 0 && id < kFirstAccountRangeId) || (id > kLastAccountRangeId && id <= kLastTextId);
}

// True for 1606..2000 except 1752: 1606 and 2000 are values, 1605 and 1752 are not.
bool IsAccountValueReference(int id) {
  return id >= kFirstAccountValueId && id <= kLastAccountRangeId && id != kNotAnAccountValueId;
}

// Accepts one optional leading '+', which from_chars alone rejects; "12x", "" and numbers too
// large for int give nullopt.
std::optional<int> ParseDecimal(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The empty check also catches a lone "+", which is empty once its prefix is removed.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// A line without '=' has no name; one starting with '=' has an empty name. Neither is indexed.
std::string_view NameOf(std::string_view line) {
  const auto equals = line.find('=');
  return equals == std::string_view::npos ? std::string_view() : line.substr(0, equals);
}

// Breaks on CR, LF or a CR LF pair, so "a\r\nb\rc\n" gives a, b, c. A final line end adds no empty
// line, but LF LF keeps an empty line between.
std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.emplace_back(bytes.substr(start, end - start));
    // Only CR directly followed by LF is one break; "a\n\rb" gives "a", "" and "b".
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
        bytes[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return lines;
}

}  // namespace

void TextTable::LoadBuiltInTexts() { SetTextsFromBytes(BuiltInTextTable()); }

void TextTable::SetTextsFromBytes(std::string_view bytes) {
  // The old index positions are stale from here until RebuildIndex runs.
  lines_ = SplitLines(bytes);
  RebuildIndex();
}

std::string TextTable::TextsAsBytes() const {
  std::string bytes;
  for (const std::string& line : lines_) {
    bytes += line;
    bytes += kLineEnd;
  }
  return bytes;
}

void TextTable::RebuildIndex() {
  first_line_of_name_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view name = NameOf(lines_[i]);
    // try_emplace keeps the first line of a name, so a later duplicate ID never takes over. A name
    // such as "007" is indexed but never matches to_string(7).
    if (!name.empty()) first_line_of_name_.try_emplace(std::string(name), i);
  }
}

// Returns the text after the first '=' ("5=a=b" gives "a=b") as a view into lines_, valid only
// until the table changes.
std::string_view TextTable::RawText(int id) const {
  const auto found = first_line_of_name_.find(std::to_string(id));
  if (found == first_line_of_name_.end()) return {};
  const std::string_view line = lines_[found->second];
  return line.substr(line.find('=') + 1);
}

std::string TextTable::LookupText(int id) const {
  ExpansionBudget budget;
  return LookupAt(id, 0, budget);
}

std::string TextTable::LookupAt(int id, int depth, ExpansionBudget& budget) const {
  std::string text = ExpandReferences(std::string(RawText(id)), depth, budget);
  // The prefix is added at every depth, so with show-IDs on a nested text carries its own ID too,
  // e.g. "12 see 40 Help".
  return show_ids_ ? std::to_string(id) + " " + text : text;
}

// Expands the first "<#" again and again until none is left; text that an expansion inserts is
// scanned again, including a "<#" that it forms with the character before it.
std::string TextTable::ExpandReferences(std::string text, int depth,
                                        ExpansionBudget& budget) const {
  std::size_t search_from = 0;
  for (;;) {
    const std::size_t open = text.find(kReferenceOpen, search_from);
    if (open == std::string::npos) return text;
    // Once the budget is spent or the text passes the length cap, everything from this "<#" to the
    // end becomes "...", which leaves no "<#" and ends the loop.
    if (budget.references_left <= 0 || text.size() > kMaxExpandedTextLength) {
      text.replace(open, std::string::npos, kBadReference);
      return text;
    }
    // Taken before resolving, so every reference costs one unit whether it resolves or not.
    --budget.references_left;
    const std::size_t content = open + kReferenceOpen.size();
    const std::size_t close = text.find(kReferenceClose, content);
    // An unclosed "<#" takes the rest of the text as its content: "a<#12" resolves "12" and
    // consumes to the end.
    const std::size_t content_end = close == std::string::npos ? text.size() : close;
    const std::size_t reference_end = close == std::string::npos ? text.size() : close + 1;
    const std::string value = ResolveReference(
        std::string_view(text).substr(content, content_end - content), depth, budget);
    text.replace(open, reference_end - open, value);
    // Resumes one character early so that a '<' before the inserted value can pair with a '#' at
    // its start: in "a<<#5>", where text 5 is "#7>", the result "a<#7>" is scanned again and 7
    // expanded.
    search_from = open > 0 ? open - 1 : 0;
  }
}

std::string TextTable::ResolveReference(std::string_view reference, int depth,
                                        ExpansionBudget& budget) const {
  const std::optional<int> id = ParseDecimal(Trim(reference));
  if (!id) return std::string(kBadReference);
  // An unset callback gives an empty text; calling an empty std::function would throw instead.
  if (*id == kUpperCaseAccountName) return accountName ? AsciiUpper(accountName()) : std::string();
  if (*id == kAccountName) return accountName ? accountName() : std::string();
  if (IsTextReference(*id))
    return depth < kMaxTextReferenceDepth ? LookupAt(*id, depth + 1, budget)
                                          : std::string(kBadReference);
  if (IsAccountValueReference(*id)) return accountValue ? accountValue(*id) : std::string();
  // Reached by negatives other than -1 and -2, numbers above 10000, 1600..1605 and 1752; only the
  // first two are broken.
  if (*id < kFirstAccountRangeId || *id > kLastTextId) return std::string(kBadReference);
  return {};
}

void TextTable::ReplaceText(int id, std::string_view text) {
  // The bound is the line count, not any ID present: with 500 lines IDs 0..499 may be replaced and
  // 600 is ignored.
  if (id < 0 || lines_.size() <= static_cast<std::size_t>(id)) return;
  std::string line = std::to_string(id) + "=" + std::string(text);
  const auto found = first_line_of_name_.find(std::to_string(id));
  if (found != first_line_of_name_.end()) {
    // The name stays at the same position, so the index needs no rebuild.
    lines_[found->second] = std::move(line);
  } else {
    lines_.push_back(std::move(line));
    // Indexes the appended line; push_back leaves the earlier positions unchanged.
    RebuildIndex();
  }
}

TextFileResult TextTable::SaveTexts(const std::filesystem::path& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return {false, "Cannot create the file " + path.string() + "."};
  const std::string bytes = TextsAsBytes();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after close so that a failed flush of buffered bytes is reported as well.
  if (!out) return {false, "Cannot write the file " + path.string() + "."};
  return {};
}

TextFileResult TextTable::LoadTexts(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return {false, "Cannot open the file " + path.string() + "."};
  // Checked before reading so that an oversized file is never loaded.
  if (size > kMaxTextFileSize)
    return {false, "The file " + path.string() + " is too large for a text table."};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {false, "Cannot open the file " + path.string() + "."};
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {false, "Cannot read the file " + path.string() + "."};
  // The table is touched only here, after every check, so any failure above leaves it unchanged.
  SetTextsFromBytes(bytes);
  return {};
}

}  // namespace quelda

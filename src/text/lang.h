#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The text table: every caption, hint, message and help page the program shows, fetched by an
// integer text ID. Lines have the form ID "=" text and are kept in the order they were built;
// when an ID occurs on more than one line the first one wins. A text may embed another text, the
// signed-in account name or an account value with a reference "<#" ID ">", expanded at lookup.
// Texts are Windows-1252 bytes.

namespace quelda {

// A text-table expansion that refers back to itself (a table edited by hand and imported) would
// never end: these limits stop it and cut the text short with "...".
inline constexpr int kMaxTextReferenceDepth = 32;
inline constexpr int kMaxTextReferencesPerLookup = 4096;
inline constexpr std::size_t kMaxExpandedTextLength = 64 * 1024;
// An imported text file larger than this is refused rather than read into memory.
inline constexpr std::uintmax_t kMaxTextFileSize = 16 * 1024 * 1024;

// Outcome of reading or writing a text file; false with a message a person can act on.
struct TextFileResult {
  bool ok = true;
  std::string message;
  explicit operator bool() const { return ok; }
};

class TextTable {
 public:
  // The signed-in account's name, for references -1 and -2. Unset or empty before sign-in.
  std::function<std::string()> accountName;
  // The account value with the given id (1606..1751, 1753..2000), kept by the document holder.
  // Unset while there is no document holder: such references then expand to nothing.
  std::function<std::string(int)> accountValue;

  // Fills the table with the English texts built into the program.
  void LoadBuiltInTexts();
  // Replaces the whole table by the lines of `bytes` (CR LF, LF or CR line ends).
  void SetTextsFromBytes(std::string_view bytes);
  // The whole table as it is written to a file: every line followed by CR LF.
  std::string TextsAsBytes() const;

  // The text of `id` with its references expanded; with show-IDs on, prefixed by the ID and a
  // blank (nested texts too). An unknown ID gives an empty text.
  std::string LookupText(int id) const;

  // Used to put the edition's product name into text 0. Acts only when the table has more lines
  // than the value of `id`: then the first line with the ID becomes ID "=" text, or that line is
  // appended when there is none.
  void ReplaceText(int id, std::string_view text);

  // Writes every line, in table order, with CR LF line ends.
  TextFileResult SaveTexts(const std::filesystem::path& path) const;
  // Replaces the whole table by the lines of a text file; on failure the table is unchanged.
  TextFileResult LoadTexts(const std::filesystem::path& path);

  // The development menu's "show text IDs" check mark, read on every lookup.
  void SetShowIds(bool on) { show_ids_ = on; }
  bool ShowIds() const { return show_ids_; }

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  struct ExpansionBudget;

  void RebuildIndex();
  std::string_view RawText(int id) const;
  std::string LookupAt(int id, int depth, ExpansionBudget& budget) const;
  std::string ExpandReferences(std::string text, int depth, ExpansionBudget& budget) const;
  std::string ResolveReference(std::string_view reference, int depth,
                               ExpansionBudget& budget) const;

  std::vector<std::string> lines_;
  // Name (the part before the first "=") of each line to the first line that carries it.
  std::unordered_map<std::string, std::size_t> first_line_of_name_;
  bool show_ids_ = false;
};

}  // namespace quelda

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quelda {

// One record of a CSV text.
struct CsvRecord {
  std::vector<std::string> fields;
  // The line of the text the record begins on, counting from 1.
  int line = 0;
  // A quoted field ran to the end of the text without its closing quote. The fields are what was
  // read; the reader goes on at the line after the one where that quote opened.
  bool unterminatedQuote = false;
  // A line with nothing on it: a single empty field, whole.
  bool IsBlank() const {
    return !unterminatedQuote && fields.size() == 1 && fields.front().empty();
  }
};

// Reads comma-separated values as RFC 4180 writes them: fields in double quotes may hold commas,
// line breaks and doubled quotes; lines end in CRLF, LF or a lone CR (each counts as one line). A
// UTF-8 byte-order mark at the start is skipped, as spreadsheets write one. Bytes are passed
// through as they are; the reader knows nothing of character sets.
//
// What the RFC does not allow is read leniently rather than refused: a quote inside an unquoted
// field is kept, and so are characters between a closing quote and the next comma ("ab"c gives
// abc). Only a quote that never closes is reported, on its record.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text);

  // The next record; false at the end of the text. A line break at the very end ends the last
  // record and makes no empty one.
  bool Next(CsvRecord& record);

 private:
  // Reads a quoted field's content after its opening quote; false when the text ends first.
  bool ReadQuoted(std::string& field);
  // Takes the line break at the current position, counting the line.
  void TakeLineBreak();
  void SkipPastLineOf(std::size_t position, int line);

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace quelda

#include "base/csv_reader.h"

namespace quelda {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

}  // namespace

CsvReader::CsvReader(std::string_view text) : text_(text) {
  if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) pos_ = kByteOrderMark.size();
}

void CsvReader::TakeLineBreak() {
  if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
  ++pos_;
  ++line_;
}

bool CsvReader::ReadQuoted(std::string& field) {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '"') {
      if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
        field += '"';
        pos_ += 2;
        continue;
      }
      ++pos_;
      return true;
    }
    if (IsLineBreak(c)) {
      const std::size_t start = pos_;
      TakeLineBreak();
      field.append(text_.substr(start, pos_ - start));
      continue;
    }
    const std::size_t end = text_.find_first_of("\"\r\n", pos_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    field.append(text_.substr(pos_, stop - pos_));
    pos_ = stop;
  }
  return false;
}

// After a quote that never closed, everything after it was read as one field. Reading goes on at
// the next line: there every quote that opens a field also closes, because the failed read has
// seen each quote after the open one in pairs, so this happens at most once in a text.
void CsvReader::SkipPastLineOf(std::size_t position, int line) {
  pos_ = position;
  line_ = line;
  while (pos_ < text_.size() && !IsLineBreak(text_[pos_])) ++pos_;
  if (pos_ < text_.size()) TakeLineBreak();
}

bool CsvReader::Next(CsvRecord& record) {
  record.fields.clear();
  record.unterminatedQuote = false;
  if (pos_ >= text_.size()) return false;
  record.line = line_;
  std::string field;
  while (true) {
    if (pos_ < text_.size() && text_[pos_] == '"') {
      const std::size_t quote = pos_;
      const int quoteLine = line_;
      ++pos_;
      if (!ReadQuoted(field)) {
        record.fields.push_back(std::move(field));
        record.unterminatedQuote = true;
        SkipPastLineOf(quote, quoteLine);
        return true;
      }
    }
    const std::size_t end = text_.find_first_of(",\r\n", pos_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    field.append(text_.substr(pos_, stop - pos_));
    pos_ = stop;
    record.fields.push_back(std::move(field));
    field.clear();
    if (pos_ >= text_.size()) return true;
    if (text_[pos_] == ',') {
      ++pos_;
      continue;
    }
    TakeLineBreak();
    return true;
  }
}

}  // namespace quelda

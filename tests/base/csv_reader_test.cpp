#include "base/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelda {
namespace {

struct Row {
  int line;
  std::vector<std::string> fields;
  bool unterminated = false;
  bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
  out << "{line " << row.line << (row.unterminated ? ", unterminated" : "") << ":";
  for (const std::string& field : row.fields) out << " [" << field << "]";
  return out << "}";
}

std::vector<Row> ReadAll(std::string_view text) {
  CsvReader reader(text);
  std::vector<Row> rows;
  CsvRecord record;
  while (reader.Next(record))
    rows.push_back({record.line, record.fields, record.unterminatedQuote});
  return rows;
}

TEST(CsvReader, ReadsWhatRfc4180Writes) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Row> rows;
  };
  const Case cases[] = {
      {"empty text", "", {}},
      {"one field, no line break", "a", {{1, {"a"}}}},
      {"LF ends lines", "a,b\nc,d\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"CRLF ends lines", "a,b\r\nc,d\r\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
      {"a lone CR ends a line", "a\rb", {{1, {"a"}}, {2, {"b"}}}},
      {"empty fields", ",,\n", {{1, {"", "", ""}}}},
      {"a blank line in the middle", "a\n\nb\n", {{1, {"a"}}, {2, {""}}, {3, {"b"}}}},
      {"quoted comma and quote",
       "\"Smith, Jo\",\"say \"\"hi\"\"\"\n",
       {{1, {"Smith, Jo", "say \"hi\""}}}},
      {"quoted line breaks are kept and counted",
       "\"1 Main St\r\nSuite 2\",x\ny\n",
       {{1, {"1 Main St\r\nSuite 2", "x"}}, {3, {"y"}}}},
      {"an empty quoted field", "\"\",a", {{1, {"", "a"}}}},
      {"byte-order mark skipped",
       "\xEF\xBB\xBF"
       "First Name\n",
       {{1, {"First Name"}}}},
      {"a mark later is content", "a,\xEF\xBB\xBF", {{1, {"a", "\xEF\xBB\xBF"}}}},
      {"stray quote inside a field kept", "5\" disk,b", {{1, {"5\" disk", "b"}}}},
      {"text after a closing quote kept", "\"ab\"c,d", {{1, {"abc", "d"}}}},
      {"UTF-8 passes through", "Jos\xC3\xA9,\xCE\xA9", {{1, {"Jos\xC3\xA9", "\xCE\xA9"}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.text), c.rows) << c.name;
}

// A quote that never closes spoils its own record only: the rows after its line are read again,
// in the text's own line numbers.
TEST(CsvReader, AQuoteThatNeverClosesSpoilsOnlyItsRecord) {
  const std::vector<Row> rows = ReadAll("a,b\nc,\"d\ne,f\r\n\"\"g\"\",h\n");
  const std::vector<Row> expected = {
      {1, {"a", "b"}},
      {2, {"c", "d\ne,f\r\n\"g\",h\n"}, true},
      {3, {"e", "f"}},
      {4, {"g\"\"", "h"}},  // read again, the doubled quote opens and closes an empty field
  };
  EXPECT_EQ(rows, expected);

  // The quote may open on a later line of a record that began with a closed multi-line field.
  const std::vector<Row> later = ReadAll("\"x\ny\",\"open\nnext,row\n");
  ASSERT_EQ(later.size(), 2u);
  EXPECT_EQ(later[0].line, 1);
  EXPECT_TRUE(later[0].unterminated);
  EXPECT_EQ(later[1], (Row{3, {"next", "row"}}));
}

}  // namespace
}  // namespace quelda

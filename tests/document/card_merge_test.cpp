/*
 * Exercises MergeCards, which reads a comma-separated sheet, matches each header cell to an
 * information item, and writes one card file per data row built from a template design. The
 * fixture builds that design as a card, writes it to bytes and reads it back with
 * ReadTemplateDesign. Merge passes the design and the fixed label texts to MergeCards, and
 * RecordingOutput keeps every written file, refusal and progress report. Files are numbered by
 * data row: a blank line takes no number, but a refused row keeps its number, so later names skip
 * it.
 */
#include "document/card_merge.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "document/card_document.h"
#include "document/object_ids.h"
#include "document/template_fill.h"
#include "support/fixed_label_texts.h"

namespace quelda {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Keeps what the merge sends: written files by name, refusal messages in order, and each progress
// pair. A write to failingName returns false, so a failed file can be tested.
class RecordingOutput final : public MergeOutput {
 public:
  bool Write(const std::string& name, const Bytes& bytes) override {
    if (name == failingName) return false;
    // A second write under the same name replaces the bytes.
    files[name] = bytes;
    return true;
  }
  void Refuse(const std::string& message) override { refusals.push_back(message); }
  void Progress(int done, int total) override { progress.emplace_back(done, total); }

  std::map<std::string, Bytes> files;
  std::vector<std::string> refusals;
  std::vector<std::pair<int, int>> progress;
  std::string failingName;
};

// Matching ignores case and surrounding blanks and goes by the label texts. A cell that is a
// number is accepted only for the ids the cases show as valid, and every miss gives 0.
TEST(CardMerge, HeaderCellsNameInformationItems) {
  const test::FixedLabelTexts texts;
  const std::pair<const char*, std::int32_t> cases[] = {
      {"First Name", 2},
      {"first name", 2},
      {"  LAST NAME ", 4},
      {"Company", 0},  // the fixed test words call text 5 "text 5"
      {"text 5", 7},
      {"Professional Title", 173},
      {"Phone", 39},  // the business phone, not the personal one that starts with it too
      {"Fax", 45},
      {"E-mail", 73},
      {"Web Site", 76},
      {"City", 18},
      {"State", 20},
      {"zip code", 22},
      {"Postal Code", 0},  // a label of the list, but no line starts with it
      {"200", 200},
      {"36", 36},
      {"-72", -72},  // the person's own e-mail label
      {"0", 0},
      {"34", 0},
      {"999", 0},
      {"-7", 0},
      {"Fone", 0},
      {"", 0},
  };
  for (const auto& [cell, id] : cases) EXPECT_EQ(InformationIdOfHeader(cell, texts), id) << cell;
}

class CardMergeTest : public ::testing::Test {
 protected:
  CardMergeTest() {
    CardDocument designer;
    designer.SetObject(object_id::kSizeMode, "1603");
    designer.SetObject(object_id::kCardGeometry, "12,10,400,220");
    // The left offset of 150 is checked on a merged card, which shows that the design's placement
    // is kept.
    designer.SetObject(1, "Dana Designer")->left = 150;
    designer.SetObject(7, "Design Studio");
    CardObject* phone = designer.SetObject(39, "555");
    phone->tagShown = true;
    designer.SetObject(36, "Phone");
    const Bytes bytes = designer.WriteDocument(true);
    EXPECT_TRUE(ReadTemplateDesign(bytes.data(), bytes.size(), design));
  }

  MergeResult Merge(std::string_view sheet, MergeOptions options = {}) {
    // Every call adds to the same output, so a test that merges twice resets it first.
    return MergeCards(sheet, design, texts, nullptr, options, output);
  }

  // A written card as it reads back.
  void ReadBack(const std::string& name, CardDocument& card) {
    // The count is checked first because operator[] would insert an empty entry for a missing
    // name.
    ASSERT_EQ(output.files.count(name), 1u) << name;
    const Bytes& bytes = output.files[name];
    ASSERT_TRUE(card.ReadDocument(bytes.data(), bytes.size(), false)) << name;
  }

  test::FixedLabelTexts texts;
  CardDocument design;
  RecordingOutput output;
};

TEST_F(CardMergeTest, EveryGoodRowBecomesACardInTheDesign) {
  // The merge must accept a UTF-8 byte-order mark, CRLF endings, a quoted field with a comma and
  // doubled quotes, a blank line, a row with fewer fields than columns, and a last row without a
  // line end.
  const std::string sheet =
      "\xEF\xBB\xBF"
      "First Name,Last Name,text 5,Phone,City,State,Zip Code\r\n"
      "Jo,Smith,\"Smith, Sons & \"\"Co\"\"\",555 0101,Springfield,IL,62701\r\n"
      "\r\n"
      "Ren\xC3\xA9,M\xC3\xBCller,,,\r\n"
      "Kim,Lee";
  EXPECT_EQ(Merge(sheet), MergeResult::kAllWritten);
  EXPECT_TRUE(output.refusals.empty());
  ASSERT_EQ(output.files.size(), 3u);  // the blank line has no number

  CardDocument jo;
  ReadBack("0001.ac", jo);
  EXPECT_EQ(jo.GetInfo(2), "Jo");
  EXPECT_EQ(jo.GetInfo(7), "Smith, Sons & \"Co\"");
  EXPECT_EQ(jo.FindObject(1)->text, "Jo Smith");
  EXPECT_EQ(jo.FindObject(1)->left, 150);
  EXPECT_EQ(jo.FindObject(7)->text, "Smith, Sons & \"Co\"");
  EXPECT_EQ(jo.FindObject(18)->text, "Springfield, IL 62701");
  EXPECT_EQ(jo.FindObject(36)->text, "Phone");
  EXPECT_FALSE(jo.FindObject(36)->hidden);
  EXPECT_EQ(jo.FindObject(object_id::kCardGeometry)->text, "12,10,400,220");
  EXPECT_EQ(jo.GetInfo(36), "1");  // the default labels

  CardDocument rene;
  ReadBack("0002.ac", rene);
  EXPECT_EQ(rene.GetInfo(2), "Ren\xE9");  // in the card's code page
  EXPECT_EQ(rene.FindObject(1)->text, "Ren\xE9 M\xFCller");
  EXPECT_EQ(rene.FindObject(39)->text, "");
  // With no phone value, the shown tag is hidden.
  EXPECT_TRUE(rene.FindObject(36)->hidden);

  CardDocument kim;
  ReadBack("0003.ac", kim);
  EXPECT_EQ(kim.FindObject(1)->text, "Kim Lee");
  EXPECT_EQ(output.progress.back(), (std::pair{3, 3}));
}

TEST_F(CardMergeTest, BadRowsAreRefusedWithTheirLinesAndTheOthersWritten) {
  // 4097 bytes is one past the 4096-byte limit.
  const std::string tooLong(4097, 'x');
  const std::string sheet =
      "First Name,Last Name\n"
      "Jo,Smith\n"
      "\xCE\xA9mega,Smith\n"  // line 3: not in Windows-1252
      "Jo,Smith,extra\n"      // line 4
      "\"Two\nlines\",Ok\n"   // lines 5 and 6: fine
      "Jo," +
      tooLong +
      "\n"         // line 7
      "Jo,\xE9\n"  // line 8: Latin-1, not UTF-8
      "Al,\"Open\n"
      "Kim,Lee\n";  // line 10, read again after line 9's open quote
  EXPECT_EQ(Merge(sheet), MergeResult::kSomeRefused);
  const std::vector<std::string> expected = {
      "line 3: column \"First Name\": the character \"\xCE\xA9\" (U+03A9) is not in the card's "
      "code page",
      "line 4: 3 fields, but the header names 2 columns",
      "line 7: column \"Last Name\": the value is longer than 4096 bytes",
      "line 8: column \"Last Name\": bytes that are not UTF-8",
      "line 9: a quoted field is not closed",
  };
  EXPECT_EQ(output.refusals, expected);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : output.files) names.push_back(name);
  // Rows keep their numbers whether or not the rows before them were written.
  EXPECT_EQ(names, (std::vector<std::string>{"0001.ac", "0004.ac", "0008.ac"}));
  CardDocument kim;
  ReadBack("0008.ac", kim);
  EXPECT_EQ(kim.FindObject(1)->text, "Kim Lee");
}

TEST_F(CardMergeTest, LossyWritesAQuestionMarkForWhatTheCodePageLacks) {
  MergeOptions lossy;
  lossy.lossy = true;
  // Ω has no Windows-1252 byte and the lone \xE9 is not UTF-8, so both become '?', while the UTF-8
  // é (C3 A9) becomes \xE9.
  EXPECT_EQ(Merge("First Name,Last Name\n\xCE\xA9mega,\xE9t\xC3\xA9\n", lossy),
            MergeResult::kAllWritten);
  CardDocument card;
  ReadBack("0001.ac", card);
  EXPECT_EQ(card.FindObject(1)->text, "?mega ?t\xE9");
}

TEST_F(CardMergeTest, AHeaderThatNamesNothingRefusesTheWholeRun) {
  const std::pair<const char*, const char*> cases[] = {
      {"First Name,Fone\nJo,555\n", "line 1: column 2 (\"Fone\") names no information item"},
      {"First Name,,Last Name\nJo,,Smith\n", "line 1: column 2 (\"\") names no information item"},
      {"First Name,2\nJo,Jo\n", "line 1: columns 1 and 2 both name information item 2"},
      {"\"First Name\nJo\n", "line 1: a quoted field of the header is not closed"},
      {"", "line 1: the sheet has no header row"},
  };
  for (const auto& [sheet, message] : cases) {
    // The output is reset so that each case's files and refusals stand alone.
    output = {};
    EXPECT_EQ(Merge(sheet), MergeResult::kHeaderRefused) << sheet;
    EXPECT_TRUE(output.files.empty()) << sheet;
    EXPECT_EQ(output.refusals, std::vector<std::string>{message});
  }
}

TEST_F(CardMergeTest, RendersTheCardImageBesideEachCard) {
  MergeOptions options;
  options.image = ImageFileType::kGif;
  EXPECT_EQ(Merge("First Name\nJo\nKim\n", options), MergeResult::kAllWritten);
  // Two rows give two cards and two GIF images.
  ASSERT_EQ(output.files.size(), 4u);
  const Bytes& gif = output.files["0002.gif"];
  ASSERT_GT(gif.size(), 6u);
  // The first six bytes are the GIF89a signature.
  EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");

  // A file that cannot be written refuses its row.
  output = {};
  output.failingName = "0001.gif";
  EXPECT_EQ(Merge("First Name\nJo\nKim\n", options), MergeResult::kSomeRefused);
  EXPECT_EQ(output.refusals, std::vector<std::string>{"line 2: 0001.gif could not be written"});
  // Only the row whose image failed is refused; the next row's image is still written.
  EXPECT_EQ(output.files.count("0002.gif"), 1u);
}

}  // namespace
}  // namespace quelda

/*
 * Tests CardDocument's binary format and file handling. Each test writes a document to bytes with
 * WriteDocument, WriteUpload or SaveDocumentFile, often patches 4-byte fields at offsets worked
 * out from the layout, and reads the result back with ReadDocument or OpenDocumentFile into a
 * fresh document. The layout used throughout: a header value at 0, the version at 4, the item
 * count at 8, the items as id, length and text, then a separator, the object count, the object
 * records, and an end marker in the last four bytes. File tests work in a temporary folder per
 * test that the fixture removes afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/card_document.h"
#include "document/information_catalogue.h"
#include "document/object_ids.h"
#include "platform/file_io.h"
#include "support/fixed_label_texts.h"

namespace quelda {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Patches a 4-byte field in place; the caller must pass an offset with at least four bytes behind
// it.
void PutInt(Bytes& bytes, std::size_t offset, std::int32_t value) {
  std::memcpy(bytes.data() + offset, &value, 4);  // the test machines are little-endian
}

std::int32_t GetInt(const Bytes& bytes, std::size_t offset) {
  std::int32_t value = 0;
  // memcpy reads the field without needing the offset to be aligned for an int.
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

// A card with something of every kind: items, labels, lines with fonts and brushes, pictures.
void FillSampleCard(CardDocument& info) {
  info.ApplyDefaultLabels();
  info.BuildDefaultLayout();
  info.SetInfo(2, "Jo");
  info.SetInfo(4, "Smith");
  info.SetInfo(39, "555-1234");
  info.SetInfo(-72, "My mail");
  info.SetInfo(23, "910");
  info.SetInfo(200, "Free line");
  info.SetObject(1, "Jo Smith");
  info.SetObject(39, "555-1234");
  // Stores the joined city tag, so the round trip can check it comes back exactly as saved.
  info.SetObject(17, info.TagText(17));
  CardObject* line = info.SetObject(200, "Free line");
  line->font->italic = true;
  line->font->underline = true;
  line->font->strikeOut = true;
  line->font->charset = 238;
  line->font->pitch = FontPitch::kVariable;
  line->brush = Brush{0x00FF00, BrushStyle::kDiagonalCross};
  line->selected = true;
  line->colour = 1001;  // a click-area index

  Bitmap pixels(5, 3, 0x336699);
  pixels.SetPixel(4, 2, 0x0000FF);
  Picture transparent = MakePicture(pixels, true);
  info.SetObject(10000, "logo.bmp", &transparent);
  Picture opaque = MakePicture(Bitmap(2, 7, 0xABCDEF), false);
  info.SetObject(10001, "photo.bmp", &opaque);
  info.SetBackgroundColour(0xEEEEEE);
}

class CardFileTest : public ::testing::Test {
 protected:
  // Each test gets its own folder under the temp directory, named by process id and test name, so
  // parallel runs and tests do not share files.
  CardFileTest() {
    info.SetLabelTexts(&texts);
    folder = std::filesystem::temp_directory_path() /
             ("quelda-card-file-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  ~CardFileTest() override {
    // FailedSaveKeepsTheOldFile makes the folder read-only for a while; restoring owner rights
    // first lets remove_all delete it whatever state the test leaves.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(folder);
  }

  // templateMode selects the template read, which keeps the target's information and replaces its
  // objects.
  bool Read(CardDocument& target, const Bytes& bytes, bool templateMode = false) {
    return target.ReadDocument(bytes.data(), bytes.size(), templateMode);
  }

  test::FixedLabelTexts texts;
  CardDocument info;
  std::filesystem::path folder;
};

TEST_F(CardFileTest, EmptyDocumentIs24Bytes) {
  // The empty document is six 4-byte fields: header value at 0, version 2000 at 4, item count 0 at
  // 8, separator at 12, object count 0 at 16 and end marker at 20; later tests patch these same
  // offsets.
  const Bytes bytes = info.WriteDocument(false);
  ASSERT_EQ(bytes.size(), 24u);
  EXPECT_EQ(GetInt(bytes, 0), 2384597);
  EXPECT_EQ(GetInt(bytes, 4), 2000);
  EXPECT_EQ(GetInt(bytes, 8), 0);
  EXPECT_EQ(GetInt(bytes, 12), 5733298);
  EXPECT_EQ(GetInt(bytes, 16), 0);
  EXPECT_EQ(GetInt(bytes, 20), 9132875);
}

TEST_F(CardFileTest, RoundTripKeepsEveryFieldAndBytes) {
  FillSampleCard(info);
  const Bytes written = info.WriteDocument(false);

  CardDocument copy;
  copy.SetLabelTexts(&texts);
  ASSERT_TRUE(Read(copy, written));
  // Rewriting what was read must give the very same bytes.
  EXPECT_EQ(copy.WriteDocument(false), written);

  ASSERT_EQ(copy.InfoItems().size(), info.InfoItems().size());
  ASSERT_EQ(copy.Objects().size(), info.Objects().size());
  for (std::size_t i = 0; i < info.Objects().size(); ++i) {
    const CardObject& a = info.Objects()[i];
    const CardObject& b = copy.Objects()[i];
    SCOPED_TRACE(a.id);
    EXPECT_EQ(b.id, a.id);
    EXPECT_EQ(b.Bounds(), a.Bounds());
    // An opaque picture's colour reads back as 0, because it is written as -1, as the next test
    // shows; every other object keeps its colour.
    EXPECT_EQ(b.colour, a.picture && !a.picture->transparent ? 0 : a.colour);
    EXPECT_EQ(b.font, a.font);
    EXPECT_EQ(b.brush, a.brush);
    EXPECT_EQ(b.text, a.text);
    EXPECT_EQ(std::tie(b.placed, b.tagShown, b.selected, b.hidden),
              std::tie(a.placed, a.tagShown, a.selected, a.hidden));
    ASSERT_EQ(b.picture != nullptr, a.picture != nullptr);
    if (a.picture) {
      EXPECT_EQ(*b.picture, *a.picture);
    }
  }
  // The city, state and zip tag restores exactly the text that was saved.
  EXPECT_EQ(copy.FindObject(17)->text, "City, State, Zip Code");
}

TEST_F(CardFileTest, OpaquePictureIsWrittenWithColourMinusOne) {
  Picture opaque = MakePicture(Bitmap(2, 2, 0x0000FF), false);
  info.SetObject(10000, "a.bmp", &opaque);
  // With no items the object count sits at 16 and the first record starts at 20; the colour is 20
  // bytes into the record, hence 16 + 4 + 20 = 40.
  const Bytes bytes = info.WriteDocument(false);
  EXPECT_EQ(GetInt(bytes, 16 + 4 + 20), -1);  // the object's colour field

  CardDocument copy;
  ASSERT_TRUE(Read(copy, bytes));
  const CardObject* object = copy.FindObject(10000);
  // Reading -1 gives colour 0 and an opaque picture that still holds its transparent colour.
  EXPECT_EQ(object->colour, 0);
  EXPECT_FALSE(object->picture->transparent);
  EXPECT_EQ(object->picture->transparentColour, 0x0000FF);
}

TEST_F(CardFileTest, VersionsAcceptedAndRefused) {
  FillSampleCard(info);
  const Bytes original = info.WriteDocument(false);
  // Versions 1000 through 2000 read and 999, 2001 and -1 are refused; an accepted file writes back
  // identical to the original, so a rewrite sets the version back to 2000.
  for (const auto& [version, accepted] : std::vector<std::pair<int, bool>>{
           {1000, true}, {1500, true}, {2000, true}, {999, false}, {2001, false}, {-1, false}}) {
    Bytes bytes = original;
    PutInt(bytes, 4, version);
    CardDocument copy;
    copy.SetLabelTexts(&texts);
    EXPECT_EQ(Read(copy, bytes), accepted) << version;
    if (accepted) {
      EXPECT_EQ(copy.WriteDocument(false), original) << version;
    }
  }
}

TEST_F(CardFileTest, TextLengthLimits) {
  // 4096 bytes is the longest stored text, and both an item and an object of that length survive
  // the round trip.
  info.SetInfo(200, std::string(4096, 'a'));
  info.SetObject(200, std::string(4096, 'b'));
  Bytes bytes = info.WriteDocument(false);
  CardDocument copy;
  ASSERT_TRUE(Read(copy, bytes));
  EXPECT_EQ(copy.GetInfo(200), std::string(4096, 'a'));
  EXPECT_EQ(copy.FindObject(200)->text, std::string(4096, 'b'));

  // The stored length of the first item's text said 4097 (with the bytes there) fails.
  Bytes longer = bytes;
  // The first item's length field is at 16 and its text at 20; inserting one byte there keeps
  // every later field in step, so only the 4097 length can make the read fail.
  PutInt(longer, 16, 4097);
  longer.insert(longer.begin() + 20, 'a');
  EXPECT_FALSE(Read(copy, longer));
}

// Damages that must make the reader refuse the file without reading out of bounds.
TEST_F(CardFileTest, DamagedFilesAreRefused) {
  FillSampleCard(info);
  const Bytes good = info.WriteDocument(false);
  // Skips the header, version and count, then each item's id, length and text: with a single item
  // "Jo" it would be 12 + 8 + 2 = 22.
  std::size_t separatorAt = 12;
  for (const InfoItem& item : info.InfoItems()) separatorAt += 8 + item.text.size();
  ASSERT_EQ(GetInt(good, separatorAt), 5733298);
  struct Damage {
    const char* what;
    std::size_t offset;
    std::int32_t value;
  };
  // 1001 items and 100001 objects are refused just as negative counts are.
  const Damage damages[] = {
      {"magic", 0, 12345},
      {"negative item count", 8, -1},
      {"too many items", 8, 1001},
      {"first item length negative", 16, -5},
      {"first item length beyond the data", 16, 4000},
      {"separator", separatorAt, 0},
      {"negative object count", separatorAt + 4, -1},
      {"too many objects", separatorAt + 4, 100001},
      {"end marker", good.size() - 4, 0},
  };
  for (const Damage& damage : damages) {
    Bytes bytes = good;
    PutInt(bytes, damage.offset, damage.value);
    CardDocument copy;
    EXPECT_FALSE(Read(copy, bytes)) << damage.what;
  }
  for (std::size_t cut :
       {std::size_t{0}, std::size_t{3}, std::size_t{23}, good.size() / 2, good.size() - 1}) {
    CardDocument copy;
    EXPECT_FALSE(Read(copy, Bytes(good.begin(), good.begin() + static_cast<long>(cut)))) << cut;
  }
}

TEST_F(CardFileTest, PictureDataIsChecked) {
  Picture opaque = MakePicture(Bitmap(2, 2, 0x0000FF), false);
  info.SetObject(10000, "a.bmp", &opaque);
  const Bytes good = info.WriteDocument(false);
  // Object record: 40 bytes of fields, text length and "a.bmp", font block, brush block (0).
  const std::size_t fontAt = 20 + 40 + 4 + 5;
  const std::size_t pictureAt = fontAt + 4 + 40 + 4 + 5 + 4;  // font: flag, 10 ints, "Arial"
  // Worked offsets: the font block starts at 20 + 40 + 4 + 5 = 69 and the picture flag at 69 + 4 +
  // 40 + 4 + 5 + 4 = 126, where 1 marks a picture.
  ASSERT_EQ(GetInt(good, pictureAt), 1);
  // The field 16 bytes past the flag is a count ahead of the picture data; it is refused when
  // negative, zero or far beyond the data.
  const std::size_t countAt = pictureAt + 16;
  for (std::int32_t count : {-1, 0, 1 << 30}) {
    Bytes bytes = good;
    PutInt(bytes, countAt, count);
    CardDocument copy;
    EXPECT_FALSE(Read(copy, bytes)) << count;
  }
  Bytes broken = good;
  broken[countAt + 4] = 'X';  // not a BMP any more
  CardDocument copy;
  EXPECT_FALSE(Read(copy, broken));
}

TEST_F(CardFileTest, TruncatedBeforeTheEndMarkerKeepsWhatWasRead) {
  FillSampleCard(info);
  Bytes bytes = info.WriteDocument(false);
  // Dropping only the end marker still fails the read, but the items and objects read before it
  // stay in the copy.
  bytes.resize(bytes.size() - 4);
  CardDocument copy;
  EXPECT_FALSE(Read(copy, bytes));
  EXPECT_EQ(copy.CountObjects(), info.CountObjects());
  EXPECT_EQ(copy.GetInfo(4), "Smith");
}

TEST_F(CardFileTest, TemplateLeavesOutPersonalDataAndLineTexts) {
  FillSampleCard(info);
  CardObject* background = info.SetObject(object_id::kBackgroundPicture, "paper.bmp");
  background->left = 0;
  const Bytes bytes = info.WriteDocument(true);

  CardDocument reader;  // a document mode read shows what the template holds
  ASSERT_TRUE(Read(reader, bytes));
  // No personal item is written, while the non-personal kinds checked below all are.
  for (const InfoItem& item : reader.InfoItems()) EXPECT_FALSE(IsPersonal(item.id)) << item.id;
  EXPECT_EQ(reader.GetInfo(-72), "My mail");    // custom labels stay
  EXPECT_EQ(reader.GetInfo(23), "910");         // countries stay
  EXPECT_EQ(reader.GetInfo(200), "Free line");  // free lines stay
  EXPECT_EQ(reader.GetInfo(36), "1");           // labels stay
  // The template holds exactly the items that CountInfo(true) counts.
  EXPECT_EQ(reader.CountInfo(false), info.CountInfo(true));
  for (const CardObject& object : reader.Objects()) {
    // Objects with ids 1 to 899 lose their texts; the picture keeps both its name and its image.
    if (object.id >= 1 && object.id <= 899) {
      EXPECT_EQ(object.text, "") << object.id;
    }
  }
  EXPECT_EQ(reader.FindObject(10000)->text, "logo.bmp");
  EXPECT_TRUE(reader.FindObject(10000)->picture);
}

TEST_F(CardFileTest, TemplateReadKeepsInformationAndReplacesTheDesign) {
  CardDocument designer;
  designer.SetInfo(4, "Designer");
  designer.SetObject(200, "their line");  // an information line with text
  designer.SetObject(10003, "art.bmp");
  const Bytes templateBytes = designer.WriteDocument(false);  // even a full card file

  FillSampleCard(info);
  int fills = 0;
  // The fill callback runs once during the template read, and by then the card's own information
  // is still in place.
  info.SetTemplateFill([&](CardDocument& filled) {
    ++fills;
    EXPECT_EQ(filled.GetInfo(4), "Smith");
  });
  const int itemsBefore = info.CountInfo(false);
  // The template read keeps the items as they were and ignores the designer's item 4; the objects
  // become the template's two, with the line text emptied and the picture's file name kept.
  ASSERT_TRUE(Read(info, templateBytes, true));
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(info.CountInfo(false), itemsBefore);
  EXPECT_EQ(info.GetInfo(4), "Smith");
  ASSERT_EQ(info.CountObjects(), 2);
  EXPECT_EQ(info.Objects()[0].text, "");  // line texts arrive empty
  EXPECT_EQ(info.Objects()[1].text, "art.bmp");
}

TEST_F(CardFileTest, UploadHasNoPictures) {
  FillSampleCard(info);
  // The upload holds the same items and objects but no pictures, so it is smaller than the full
  // document.
  const Bytes upload = info.WriteUpload();
  CardDocument copy;
  ASSERT_TRUE(Read(copy, upload));
  EXPECT_EQ(copy.CountObjects(), info.CountObjects());
  EXPECT_EQ(copy.CountInfo(false), info.CountInfo(false));
  for (const CardObject& object : copy.Objects()) EXPECT_FALSE(object.picture) << object.id;
  EXPECT_EQ(copy.FindObject(1)->text, "Jo Smith");
  EXPECT_LT(upload.size(), info.WriteDocument(false).size());
}

TEST_F(CardFileTest, OpeningRestoresTheDeployOptions) {
  // Deploy options are read from three system objects: the fields of kClickOptions, the top and
  // trimmed text of kSearchOptions, which become the search flag and keywords, and the colour of
  // kHighlightColour.
  CardObject* clicks = info.SetObject(object_id::kClickOptions, "clks");
  clicks->left = 1;    // no e-mail click
  clicks->height = 1;  // no vCard
  clicks->width = 2;   // anything but 1 leaves the option on
  CardObject* search = info.SetObject(object_id::kSearchOptions, "  cards, printing ");
  search->top = 1;
  CardObject* highlight = info.SetObject(object_id::kHighlightColour, "hclr");
  highlight->colour = 0x00FF00;
  const Bytes bytes = info.WriteDocument(false);

  CardDocument copy;
  DeployOptions stale;
  stale.keywords = "stale";
  stale.allowWebClick = false;
  // Stale options set before reading must be replaced by what the file says, not merged with it.
  copy.SetDeployOptions(stale);
  ASSERT_TRUE(Read(copy, bytes));
  DeployOptions expected;
  expected.allowEmailClick = false;
  expected.allowVCard = false;
  expected.includeCardTextInSearch = false;
  expected.keywords = "cards, printing";
  EXPECT_EQ(copy.GetDeployOptions(), expected);
  EXPECT_EQ(copy.HighlightColour(), 0x00FF00);

  // A file without those objects resets every option to its default and the highlight to 255.
  ASSERT_TRUE(Read(copy, CardDocument().WriteDocument(false)));
  EXPECT_EQ(copy.GetDeployOptions(), DeployOptions{});
  EXPECT_EQ(copy.HighlightColour(), 255);
}

// The size decides the height on reading; a file written from what was read reads back the same,
// even where a strange pixels-per-inch makes the two disagree.
TEST_F(CardFileTest, StrangeFontsReadBackUnchanged) {
  for (std::int32_t pixelsPerInch : {96, 0, -72, 1, 0x7FFFFFFF}) {
    CardDocument card;
    Font font;
    font.pixelsPerInch = pixelsPerInch;
    // A size of 2^30 must come back unchanged through two reads whatever the pixels-per-inch.
    font.SetSize(0x40000000);
    card.SetObject(200, "x");
    card.SetObjectFont(200, font, true);
    CardDocument once, twice;
    const Bytes first = card.WriteDocument(false);
    ASSERT_TRUE(Read(once, first));
    const Bytes second = once.WriteDocument(false);
    ASSERT_TRUE(Read(twice, second));
    // The write made from read data must be stable: another read and write change no byte.
    EXPECT_EQ(twice.WriteDocument(false), second) << pixelsPerInch;
    EXPECT_EQ(twice.FindObject(200)->font->Size(), 0x40000000) << pixelsPerInch;
  }
}

// A file may name an id twice: the later record replaces the earlier one in its place, keeping the
// font when it brings none. Ids of any size are found afterwards.
TEST_F(CardFileTest, RepeatedAndUnusualIdsReadLikeReplacements) {
  CardDocument card;
  CardObject* first = card.SetObject(200, "first");
  first->font->face = "Times New Roman";
  card.SetObject(-5, "negative");
  card.SetObject(3000000, "large");
  card.SetObject(7, "seven");
  Bytes bytes = card.WriteDocument(false);
  // Append a second record for 200 with another text and position and no font block.
  CardDocument second;
  CardObject* again = second.SetObject(200, "second");
  again->left = 77;
  // Without a font the appended record carries no font block.
  again->font.reset();
  const Bytes extra = second.WriteDocument(false);
  // In a file with no items the object records run from offset 20 up to the end marker; that slice
  // of the second file is spliced in before the first file's end marker and the object count at 16
  // is raised by one.
  const std::size_t recordAt = 20, recordEnd = extra.size() - 4;
  bytes.insert(bytes.end() - 4, extra.begin() + recordAt, extra.begin() + recordEnd);
  PutInt(bytes, 16, card.CountObjects() + 1);

  CardDocument copy;
  ASSERT_TRUE(Read(copy, bytes));
  // Four objects, not five: the second record for 200 replaces the first in its place at the head,
  // taking the new text and left while keeping Times New Roman.
  ASSERT_EQ(copy.CountObjects(), 4);
  EXPECT_EQ(copy.Objects()[0].id, 200);
  EXPECT_EQ(copy.Objects()[0].text, "second");
  EXPECT_EQ(copy.Objects()[0].left, 77);
  EXPECT_EQ(copy.Objects()[0].font->face, "Times New Roman");
  for (std::int32_t id : {-5, 3000000, 7, 200}) EXPECT_NE(copy.FindObject(id), nullptr) << id;
  // After removing -5, lookup by id still finds 7.
  copy.RemoveObject(-5);
  EXPECT_EQ(copy.FindObject(7)->text, "seven");
}

TEST_F(CardFileTest, FlagsAreSetOnlyByExactlyOne) {
  info.SetObject(200, "x");
  Bytes bytes = info.WriteDocument(false);
  // The record starts at 20; placed is its field at 24 and tag shown the one after, and a 2 reads
  // as false while only 1 reads as true.
  const std::size_t placedAt = 20 + 24;
  PutInt(bytes, placedAt, 2);
  PutInt(bytes, placedAt + 4, 1);
  CardDocument copy;
  ASSERT_TRUE(Read(copy, bytes));
  EXPECT_FALSE(copy.FindObject(200)->placed);
  EXPECT_TRUE(copy.FindObject(200)->tagShown);
}

TEST_F(CardFileTest, SaveAndOpenFiles) {
  FillSampleCard(info);
  const std::string path = (folder / "card.ac").string();
  // Saving then opening reproduces the same bytes, and saving as a template also succeeds.
  ASSERT_TRUE(info.SaveDocumentFile(path, false));

  CardDocument copy;
  copy.SetLabelTexts(&texts);
  ASSERT_TRUE(copy.OpenDocumentFile(path, false));
  EXPECT_EQ(copy.WriteDocument(false), info.WriteDocument(false));

  ASSERT_TRUE(info.SaveDocumentFile((folder / "card.at").string(), true));

  // Both a path that does not exist and a folder fail to open.
  EXPECT_FALSE(copy.OpenDocumentFile((folder / "missing.ac").string(), false));
  EXPECT_FALSE(copy.OpenDocumentFile(folder.string(), false));  // a folder
}

TEST_F(CardFileTest, FailedSaveKeepsTheOldFile) {
  const std::string path = (folder / "card.ac").string();
  CardDocument first;
  first.SetInfo(4, "First");
  ASSERT_TRUE(first.SaveDocumentFile(path, false));
  Bytes before;
  ASSERT_TRUE(ReadWholeFile(path, before));

  FillSampleCard(info);
  if (::geteuid() != 0) {  // root may write anywhere
    // A folder without write rights must make the save fail.
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(info.SaveDocumentFile(path, false));
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  }
  EXPECT_FALSE(info.SaveDocumentFile((folder / "no-such-folder" / "card.ac").string(), false));
  // /proc/version cannot be written, so this save fails as well.
  EXPECT_FALSE(info.SaveDocumentFile("/proc/version", false));

  Bytes after;
  // After all these failed saves the earlier file still holds exactly its old bytes.
  ASSERT_TRUE(ReadWholeFile(path, after));
  EXPECT_EQ(after, before);
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename(), "card.ac");  // no temporary left behind
}

}  // namespace
}  // namespace quelda

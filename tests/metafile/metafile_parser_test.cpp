/*
 * Tests ParseMetafile on sample files from the corpus folder and on EMF and WMF files built byte
 * by byte with EmfBuilder, Wmf and Placeable. The checks cover the picture size taken from the EMF
 * frame or the placeable box, the commands decoded from records, refusal with an error when a
 * header is unsound, and a damage note with earlier commands kept when a record is unsound. Corpus
 * tests skip when the corpora folder is not found. The last test covers the Windows-1252 and
 * UTF-16 text decoders.
 */
#include "metafile/metafile_parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "metafile/metafile_text.h"
#include "support/corpora.h"
#include "support/little_endian_bytes.h"

namespace quelda {
namespace {

using test::Put16;
using test::Put32;

namespace mf = metafile;
using Bytes = std::vector<std::uint8_t>;

const std::filesystem::path kCorpus = test::CorporaSetting() / "metafile";

// Reads in binary mode so every byte reaches the parser unchanged.
Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An EMF written field by field: a header with the given frame (0.01 mm) and object table,
// then the records, then the end-of-file record.
class EmfBuilder {
 public:
  // The header is one record of type 1 whose size word, 88, is the byte count the fields below add
  // up to.
  EmfBuilder(std::int32_t frame_right, std::int32_t frame_bottom, std::uint16_t handles = 4) {
    Put32(bytes_, 1);
    Put32(bytes_, 88);
    // Bounds run from 0,0 to 100,100, then the frame from 0,0 to the given corner in 0.01 mm, so
    // 2540 is one inch.
    for (std::int32_t v : {0, 0, 100, 100, 0, 0, frame_right, frame_bottom})
      Put32(bytes_, static_cast<std::uint32_t>(v));
    Put32(bytes_, 0x464D4520);
    Put32(bytes_, 0x10000);
    Put32(bytes_, 0);  // bytes, not checked
    Put32(bytes_, 0);  // records, not checked
    // The object table size; a table of 0 is refused in the "no object table" case.
    Put16(bytes_, handles);
    Put16(bytes_, 0);
    // No description or palette, then a 1000 x 1000 device of 254 x 254 mm: 40 + 16 + 4 + 28 bytes
    // make the 88.
    for (std::uint32_t v : {0u, 0u, 0u, 1000u, 1000u, 254u, 254u}) Put32(bytes_, v);
  }
  // A record's size counts its 8-byte type and size words plus 4 per field, so three fields give
  // 20. It returns the builder so records can be chained.
  EmfBuilder& Record(std::uint32_t type, const std::vector<std::uint32_t>& fields) {
    Put32(bytes_, type);
    Put32(bytes_, static_cast<std::uint32_t>(8 + 4 * fields.size()));
    for (std::uint32_t v : fields) Put32(bytes_, v);
    return *this;
  }
  // Each call appends another 20-byte end record, so one call per file. A header with only this
  // record is 108 bytes.
  Bytes Finish() {
    Record(14, {0, 0, 20});
    return bytes_;
  }

 private:
  // Little-endian bytes written so far, header first.
  Bytes bytes_;
};

// A plain WMF (no placeable header) with the given records, each function then 16-bit words.
Bytes Wmf(const std::vector<std::pair<std::uint16_t, std::vector<std::uint16_t>>>& records,
          std::uint16_t objects = 2) {
  // The header is nine 16-bit words: type, header size in words (9), version, a zero file size,
  // the object count, a zero largest record and a zero parameter count.
  Bytes out;
  for (std::uint32_t v : {1u, 9u, 0x300u}) Put16(out, v);
  Put32(out, 0);
  // Slots in the object table. Create records take the lowest free one, so with 1 slot a second
  // brush finds none.
  Put16(out, objects);
  Put32(out, 0);
  Put16(out, 0);
  // A record's size is in 16-bit words: two for the size, one for the function, then one per word,
  // so Rectangle's four words give 7.
  auto record = [&out](std::uint16_t function, const std::vector<std::uint16_t>& words) {
    Put32(out, static_cast<std::uint32_t>(3 + words.size()));
    Put16(out, function);
    for (std::uint16_t w : words) Put16(out, w);
  };
  for (const auto& [function, words] : records) record(function, words);
  // Function 0 with no words is the end record, 3 words long.
  record(0, {});
  return out;
}

// Puts a 22-byte placeable header in front of the WMF: key, a zero handle, the box, units per
// inch, a reserved word and a zero checksum.
Bytes Placeable(std::int16_t right, std::int16_t bottom, std::uint16_t per_inch, const Bytes& wmf) {
  Bytes out;
  Put32(out, 0x9AC6CDD7);
  Put16(out, 0);
  for (std::int16_t v : {std::int16_t{0}, std::int16_t{0}, right, bottom})
    Put16(out, static_cast<std::uint16_t>(v));
  Put16(out, per_inch);
  Put32(out, 0);
  Put16(out, 0);
  out.insert(out.end(), wmf.begin(), wmf.end());
  return out;
}

// Copies the commands of one kind, in file order, so tests can index them.
template <typename T>
std::vector<T> CommandsOf(const Metafile& metafile) {
  std::vector<T> found;
  for (const mf::Command& c : metafile.commands)
    if (const T* t = std::get_if<T>(&c)) found.push_back(*t);
  return found;
}

struct SampleSize {
  const char* file;
  MetafileFormat format;
  int width;
  int height;
};

// Sizes at 96 pixels per inch: the EMF frame in 0.01 mm, the placeable box in its units per inch.
TEST(MetafileParser, SamplesHaveTheirSizeAndReadToTheEnd) {
  if (!test::CorporaDir()) GTEST_SKIP() << test::CorporaNotFound();
  // 2899 x 96 / 2540 is about 109.6 and 1369 x 96 / 1200 about 109.5, and both sizes come to 110,
  // so the pixel size is not truncated.
  const SampleSize samples[] = {
      {"drawing.emf", MetafileFormat::kEmf, 110, 110},  // 2899 x 2899 (0.01 mm)
      {"drawing.wmf", MetafileFormat::kWmf, 110, 110},  // 1369 x 1369 at 1200 per inch
      {"test_libuemf_ref.emf", MetafileFormat::kEmf, 1122, 794},
      {"test_mm_twips_ref.emf", MetafileFormat::kEmf, 1122, 794},  // frame with negative top
  };
  for (const SampleSize& s : samples) {
    SCOPED_TRACE(s.file);
    const MetafileParseResult result = ParseMetafile(ReadFile(kCorpus / s.file));
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.metafile->format, s.format);
    EXPECT_EQ(result.metafile->width, s.width);
    EXPECT_EQ(result.metafile->height, s.height);
    // An empty damage note means every record was read up to the end record.
    EXPECT_EQ(result.metafile->damage, "");
  }
}

TEST(MetafileParser, DrawingSamplesDecodeTheirFigures) {
  if (!test::CorporaDir()) GTEST_SKIP() << test::CorporaNotFound();
  const MetafileParseResult emf = ParseMetafile(ReadFile(kCorpus / "drawing.emf"));
  ASSERT_TRUE(emf);
  // A circle as a path: one move and four Bézier quarters of three points each.
  const auto moves = CommandsOf<mf::MoveTo>(*emf.metafile);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].to.x, 1331);
  EXPECT_EQ(moves[0].to.y, 669);
  const auto curves = CommandsOf<mf::Poly>(*emf.metafile);
  ASSERT_EQ(curves.size(), 4u);
  EXPECT_EQ(curves[0].kind, mf::PolyKind::kPolyBezierTo);
  ASSERT_EQ(curves[0].points.size(), 3u);
  EXPECT_EQ(curves[0].points[0].x, 1331);
  EXPECT_EQ(curves[0].points[0].y, 1035);
  EXPECT_EQ(CommandsOf<mf::PathCommand>(*emf.metafile).size(),
            4u);  // begin, close, end, fill+stroke

  const MetafileParseResult wmf = ParseMetafile(ReadFile(kCorpus / "drawing.wmf"));
  ASSERT_TRUE(wmf);
  const auto polygons = CommandsOf<mf::Poly>(*wmf.metafile);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].kind, mf::PolyKind::kPolygon);
  EXPECT_EQ(polygons[0].points.size(), 69u);
  // The window record stores y before x: SetWindowExt(1369, 1369).
  const auto mappings = CommandsOf<mf::SetMapping>(*wmf.metafile);
  ASSERT_FALSE(mappings.empty());
  EXPECT_EQ(mappings[0].kind, mf::MappingKind::kWindowExt);
  // The parser swaps the stored pair back, so x holds the width.
  EXPECT_EQ(mappings[0].value.x, 1369);
  // Objects take the lowest free slot: two pens and a null brush hold 0 to 2 when the red
  // brush is made.
  const auto brushes = CommandsOf<mf::CreateBrush>(*wmf.metafile);
  ASSERT_EQ(brushes.size(), 2u);
  EXPECT_EQ(brushes[1].slot, 3u);
  EXPECT_EQ(brushes[1].brush.color, MakeColorRef(255, 0, 0));
}

TEST(MetafileParser, WmfRecordsKeepTheirReversedParameterOrder) {
  const Bytes file = Wmf({
      {0x041B, {40, 30, 20, 10}},          // Rectangle(bottom, right, top, left)
      {0x0817, {8, 7, 6, 5, 4, 3, 2, 1}},  // Arc(yEnd, xEnd, yStart, xStart, b, r, t, l)
      {0x0521, {3, 'H' | ('i' << 8), '!' | (0x80 << 8), 60, 50}},  // TextOut(count, "Hi!", y, x)
  });
  // The second character word holds '!' and a 0x80 pad byte; the count of 3 keeps the pad out of
  // the text.
  const MetafileParseResult result = ParseMetafile(file);
  ASSERT_TRUE(result) << result.error;
  EXPECT_EQ(result.metafile->width, 0);  // no placeable header: no size
  const auto shapes = CommandsOf<mf::Shape>(*result.metafile);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].box.left, 10);
  EXPECT_EQ(shapes[0].box.top, 20);
  EXPECT_EQ(shapes[0].box.right, 30);
  EXPECT_EQ(shapes[0].box.bottom, 40);
  // Arc parameters run from the end back: left is the last word (1) and start x the fourth from
  // last (5).
  EXPECT_EQ(shapes[1].box.left, 1);
  EXPECT_EQ(shapes[1].first.x, 5);  // start x
  EXPECT_EQ(shapes[1].first.y, 6);
  EXPECT_EQ(shapes[1].second.x, 7);  // end x
  const auto texts = CommandsOf<mf::Text>(*result.metafile);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].utf8, "Hi!");
  EXPECT_EQ(texts[0].reference.x, 50);
  EXPECT_EQ(texts[0].reference.y, 60);
}

TEST(MetafileParser, MetafilesWithoutASizeHaveAnEmptyOne) {
  const Bytes plain = Wmf({});
  const Bytes cases[] = {
      plain,
      Placeable(0, 100, 1440, plain),   // empty box
      Placeable(100, 100, 0, plain),    // no units per inch
      EmfBuilder(0, 2540).Finish(),     // empty frame
      EmfBuilder(-100, 2540).Finish(),  // inverted frame
  };
  for (const Bytes& file : cases) {
    const MetafileParseResult result = ParseMetafile(file);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.metafile->width, 0);
    EXPECT_EQ(result.metafile->height, 0);
  }
  // 1440 units at 1440 per inch is one inch, 96 pixels; 720 is half that, 48.
  const MetafileParseResult inch = ParseMetafile(Placeable(1440, 720, 1440, plain));
  ASSERT_TRUE(inch);
  EXPECT_EQ(inch.metafile->width, 96);
  EXPECT_EQ(inch.metafile->height, 48);
}

TEST(MetafileParser, RefusesWhatIsNotASoundMetafile) {
  // A frame 1000 inches wide would be 96000 pixels and is refused as too large.
  Bytes huge_frame = EmfBuilder(2540 * 1000, 2540).Finish();
  Bytes bad_header_size = EmfBuilder(2540, 2540).Finish();
  // Byte 4 is the low byte of the header size, so 88 becomes 200, past the 108 bytes of this file.
  bad_header_size[4] = 200;  // past the end of the file
  Bytes no_handles = EmfBuilder(2540, 2540, 0).Finish();
  Bytes wmf_header = Wmf({});
  // Byte 2 is the low byte of the header-size word, so 9 becomes 8.
  wmf_header[2] = 8;  // header size must be nine words
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"too large", huge_frame},
      {"header size", bad_header_size},
      {"no object table", no_handles},
      {"wmf header", wmf_header},
      {"placeable only", Placeable(10, 10, 1440, {})},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    const MetafileParseResult result = ParseMetafile(file);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
  }
}

// A damaged record ends the reading; what came before it is kept.
TEST(MetafileParser, KeepsTheRecordsBeforeADamagedOne) {
  struct Case {
    const char* name;
    Bytes file;
  };
  // Each case has one shape record before the bad one, so exactly one Shape must survive. The Poly
  // claims 1000 points but holds two words, the object record names slot 5 of a 2-slot table, the
  // text record's count reaches past its end, and the second WMF brush finds the one slot taken.
  const Case cases[] = {
      {"point count past the record", EmfBuilder(2540, 2540)
                                          .Record(43, {0, 0, 10, 10})
                                          .Record(87, {0, 0, 0, 0, 1000, 1, 2})
                                          .Finish()},
      {"object slot outside the table",
       EmfBuilder(2540, 2540, 2).Record(43, {0, 0, 10, 10}).Record(39, {5, 0, 0, 0}).Finish()},
      {"text past the record",
       EmfBuilder(2540, 2540)
           .Record(43, {0, 0, 10, 10})
           .Record(84, {0, 0, 0, 0, 1, 0, 0, 5, 5, 400, 76, 0, 0, 0, 0, 0, 0})
           .Finish()},
      {"record size past the file",
       [] {
         Bytes b = EmfBuilder(2540, 2540).Record(43, {0, 0, 10, 10}).Record(27, {1, 2}).Finish();
         // The move record is 16 bytes long and ends where the 20-byte end record starts, so size
         // - 36 is its start and +4 its size word. Its low byte becomes 255, past the 36 bytes
         // left.
         b[b.size() - 20 - 16 + 4] = 0xFF;  // the move record's size
         return b;
       }()},
      {"wmf object table full",
       Wmf({{0x041B, {4, 3, 2, 1}}, {0x02FC, {0, 0, 0, 0}}, {0x02FC, {0, 0, 0, 0}}}, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MetafileParseResult result = ParseMetafile(c.file);
    // A damaged record does not make the parse fail; it only sets damage.
    ASSERT_TRUE(result) << result.error;
    EXPECT_FALSE(result.metafile->damage.empty());
    EXPECT_EQ(CommandsOf<mf::Shape>(*result.metafile).size(), 1u);
  }
}

// Every cut of a sample, from zero bytes up to one short of the whole, must be refused with an
// error or read with a damage note, never taken as complete.
TEST(MetafileParser, EveryCutOfTheSamplesIsReadOrRefused) {
  if (!test::CorporaDir()) GTEST_SKIP() << test::CorporaNotFound();
  for (const char* name : {"drawing.emf", "drawing.wmf"}) {
    const Bytes whole = ReadFile(kCorpus / name);
    for (std::size_t length = 0; length < whole.size(); ++length) {
      // The span passes only the first length bytes, with no copy.
      const MetafileParseResult result = ParseMetafile(std::span(whole.data(), length));
      if (result)
        EXPECT_FALSE(result.metafile->damage.empty()) << name << " cut at " << length;
      else
        EXPECT_FALSE(result.error.empty());
    }
  }
}

TEST(MetafileParser, EveryCorpusFileIsReadOrRefused) {
  if (!test::CorporaDir()) GTEST_SKIP() << test::CorporaNotFound();
  int files = 0;
  // The walk also enters subfolders such as the damaged samples' folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kCorpus)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".emf" && extension != ".wmf") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    const MetafileParseResult result = ParseMetafile(ReadFile(entry.path()));
    if (!result) {
      EXPECT_FALSE(result.error.empty());
      continue;
    }
    // Whatever a file claims, an accepted picture stays within the size and object-slot limits.
    EXPECT_LE(result.metafile->width, kMaxMetafilePictureSide);
    EXPECT_LE(result.metafile->height, kMaxMetafilePictureSide);
    EXPECT_LE(result.metafile->object_slots, kMaxMetafileObjectSlots);
  }
  EXPECT_GT(files, 30);  // the folder was found
}

// Headers damaged in the corpus are refused; damaged records end the reading early.
TEST(MetafileParser, CorruptedCorpusFilesAreRefusedOrCutShort) {
  if (!test::CorporaDir()) GTEST_SKIP() << test::CorporaNotFound();
  const std::filesystem::path folder = kCorpus / "corrupted";
  for (const char* name :
       {"bad_corrupted_2014-12-02-215338.emf", "bad_corrupted_2014-12-02-215400.emf",
        "bad_corrupted_2014-12-14-080539.emf"}) {
    // These headers are damaged, so the whole file is refused.
    EXPECT_FALSE(ParseMetafile(ReadFile(folder / name))) << name;
  }
  for (const char* name :
       {"bad_corrupted_2014-12-02-215425.emf", "bad_corrupted_2014-12-02-215358.emf"}) {
    // These keep a sound header, so reading stops at the bad record with its earlier commands
    // kept.
    const MetafileParseResult result = ParseMetafile(ReadFile(folder / name));
    ASSERT_TRUE(result) << name << ": " << result.error;
    EXPECT_FALSE(result.metafile->damage.empty()) << name;
    EXPECT_FALSE(result.metafile->commands.empty()) << name;
  }
}

TEST(MetafileText, DecodesCodePagesToUtf8) {
  const Bytes ansi = {'a', 0x80, 0xE9, 0, 'x'};
  const mf::DecodedText text = mf::DecodeWindows1252(ansi);
  EXPECT_EQ(text.utf8, "a\u20AC\u00E9");  // stops at the NUL
  // One source entry per decoded character: 'a', the euro sign and é, each from one byte; the 'x'
  // after the NUL is dropped.
  EXPECT_EQ(text.source_units.size(), 3u);

  // "é", G clef (a surrogate pair), a lone high surrogate.
  const Bytes wide = {0xE9, 0x00, 0x34, 0xD8, 0x1E, 0xDD, 0x00, 0xD8};
  const mf::DecodedText decoded = mf::DecodeUtf16(wide);
  EXPECT_EQ(decoded.utf8, "\u00E9\U0001D11E\uFFFD");
  // Each entry counts the 16-bit units behind one character, so the pair counts 2 and the lone
  // surrogate 1.
  EXPECT_EQ(decoded.source_units, (std::vector<std::uint8_t>{1, 2, 1}));
}

}  // namespace
}  // namespace quelda

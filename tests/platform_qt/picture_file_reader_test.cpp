/*
 * Checks that ReadPictureFile chooses a decoder by file extension and turns GIF, BMP and metafile
 * pictures into a bitmap, with a result that converts to bool and carries an error text. The
 * fixture makes a folder named after the process id under the system temporary folder, writes each
 * test file into it through Write, and removes the folder when the test ends.
 */
#include "platform/picture_file_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "codecs/bmp_codec.h"
#include "codecs/gif_encoder.h"
#include "platform/file_io.h"
#include "support/corpora.h"

namespace quelda {
namespace {

namespace fs = std::filesystem;

class PictureFileReaderTest : public ::testing::Test {
 protected:
  // The process id keeps test processes that run at the same time out of each other's folders.
  PictureFileReaderTest()
      : folder_(fs::temp_directory_path() / ("quelda-pictures-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
  }
  ~PictureFileReaderTest() override { fs::remove_all(folder_); }

  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = (folder_ / name).string();
    EXPECT_TRUE(WriteFileReplacing(path, bytes));
    return path;
  }

  fs::path folder_;
};

// The type comes from the last extension, trimmed and in any letter case.
TEST_F(PictureFileReaderTest, TypeByExtension) {
  Bitmap picture(7, 5, 0x123456);
  const std::vector<std::uint8_t> gif = EncodeGif(picture);
  const std::vector<std::uint8_t> bmp = EncodeBmp(picture);
  struct Case {
    std::string name;
    const std::vector<std::uint8_t>* bytes;
    bool read;
  };
  // A trailing space and any letter case are accepted and only the last extension counts; an
  // unknown or absent extension fails, and so do bytes that do not match the extension, so the
  // extension alone picks the decoder.
  const Case cases[] = {
      {"a.gif", &gif, true},     {"b.Gif ", &gif, true}, {"c.bmp.GIF", &gif, true},
      {"d.gif.bmp", &bmp, true}, {"e.png", &gif, false}, {"f", &gif, false},
      {"g.gif", &bmp, false},    {"h.BMP", &gif, false},
  };
  for (const Case& c : cases) {
    const PictureReadResult result = ReadPictureFile(Write(c.name, *c.bytes));
    EXPECT_EQ(static_cast<bool>(result), c.read) << c.name << ": " << result.error;
    if (result) {
      EXPECT_EQ(result.bitmap->Width(), 7) << c.name;
      // A pixel inside the picture shows the colour survived encoding and decoding.
      EXPECT_EQ(result.bitmap->Pixel(3, 3), 0x123456) << c.name;
    }
  }
  EXPECT_FALSE(ReadPictureFile((folder_ / "missing.gif").string()));
}

TEST_F(PictureFileReaderTest, MetafilesKeepTheirOwnSize) {
  // Skipped when the sample corpora are not installed.
  if (!test::CorporaDir()) GTEST_SKIP() << test::CorporaNotFound();
  const std::string corpus = (test::CorporaSetting() / "metafile").string() + "/";
  // Both samples draw a red circle in a frame of 110 by 110 pixels.
  for (const char* name : {"drawing.emf", "drawing.wmf"}) {
    SCOPED_TRACE(name);
    const PictureReadResult read = ReadPictureFile(corpus + name);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.bitmap->Width(), 110);
    EXPECT_EQ(read.bitmap->Height(), 110);
    EXPECT_EQ(read.bitmap->Pixel(55, 55), 0x0000FFu);  // red, the circle's inside
  }
  // A plain metafile without a placeable header has no size of its own.
  std::vector<std::uint8_t> sizeless;
  ASSERT_TRUE(ReadWholeFile(corpus + "drawing.wmf", sizeless));
  // The first 22 bytes of a WMF file with a placeable header are that header, so what remains is a
  // plain metafile.
  sizeless.erase(sizeless.begin(), sizeless.begin() + 22);
  const PictureReadResult empty = ReadPictureFile(Write("plain.wmf", sizeless));
  // Either a failed read or an empty bitmap passes, as long as no size is made up.
  EXPECT_TRUE(!empty || empty.bitmap->Empty());
}

}  // namespace
}  // namespace quelda

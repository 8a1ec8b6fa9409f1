// Descriptions with pictures: an upload description is refused at its first picture before any
// is decoded, and a template description (like any card file) is refused once its pictures would
// decode to more than one document's share, before the picture beyond it is allocated. Each case
// runs in a child process whose address space leaves far less room than one run-length bomb.
#include "server/upload_checks.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "base/byte_order.h"
#include "codecs/bmp_codec.h"
#include "document/card_document.h"
#include "document/picture.h"

namespace quelda::server {
namespace {

// A run-length 8-bit BMP of the given size whose data ends the picture at once: 60 bytes.
std::vector<std::uint8_t> RunLengthBomb(std::int32_t width, std::int32_t height) {
  std::vector<std::uint8_t> bmp = {'B', 'M'};
  AppendU32(bmp, 60);  // file size
  AppendU32(bmp, 0);
  AppendU32(bmp, 58);  // pixel data offset
  AppendU32(bmp, 40);  // information header
  AppendI32(bmp, width);
  AppendI32(bmp, height);
  AppendU16(bmp, 1);
  AppendU16(bmp, 8);
  AppendU32(bmp, 1);  // run-length 8-bit
  AppendU32(bmp, 2);
  AppendU32(bmp, 2835);
  AppendU32(bmp, 2835);
  AppendU32(bmp, 1);  // one palette entry
  AppendU32(bmp, 0);
  AppendU32(bmp, 0x00FFFFFF);
  bmp.push_back(0);  // end of picture
  bmp.push_back(1);
  return bmp;
}

// A card file with `count` picture objects, each holding `bmp`.
std::string CardFileWithPictures(int count, const std::vector<std::uint8_t>& bmp) {
  CardDocument document;
  Picture marker;
  marker.bitmap = Bitmap(1, 1);
  const std::vector<std::uint8_t> markerBmp = EncodeBmp(marker.bitmap);
  for (int i = 0; i < count; ++i) document.SetObject(document.NextPictureId(), "", &marker);
  const std::vector<std::uint8_t> plain = document.WriteDocument(false);
  // Each marker picture is preceded by its byte count.
  std::vector<std::uint8_t> file;
  std::size_t from = 0;
  for (;;) {
    const auto found = std::search(plain.begin() + static_cast<std::ptrdiff_t>(from), plain.end(),
                                   markerBmp.begin(), markerBmp.end());
    const auto at = static_cast<std::size_t>(found - plain.begin());
    if (found == plain.end()) {
      file.insert(file.end(), plain.begin() + static_cast<std::ptrdiff_t>(from), plain.end());
      break;
    }
    file.insert(file.end(), plain.begin() + static_cast<std::ptrdiff_t>(from),
                plain.begin() + static_cast<std::ptrdiff_t>(at - 4));
    AppendI32(file, static_cast<std::int32_t>(bmp.size()));
    file.insert(file.end(), bmp.begin(), bmp.end());
    from = at + markerBmp.size();
  }
  return std::string(file.begin(), file.end());
}

std::size_t AddressSpaceBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0) return std::stoul(line.substr(7)) * 1024;
  return 0;
}

// Runs `read` with 96 MB of address space to spare and exits 0 when it answers `expected`
// without running out of memory.
[[noreturn]] void ReadInLittleMemory(const std::function<bool()>& read, bool expected) {
  const rlim_t room = AddressSpaceBytes() + 96u * 1024 * 1024;
  const rlimit limit{room, room};
  setrlimit(RLIMIT_AS, &limit);
  std::_Exit(read() == expected ? 0 : 1);
}

void ExpectReadInLittleMemory(const std::function<bool()>& read, bool expected) {
  EXPECT_EXIT(ReadInLittleMemory(read, expected), ::testing::ExitedWithCode(0), "");
}

TEST(DescriptionPictures, AnUploadDescriptionIsRefusedAtItsFirstPictureBeforeDecodingIt) {
  const std::string bomb = CardFileWithPictures(1, RunLengthBomb(8192, 8192));
  ExpectReadInLittleMemory(
      [&] {
        CardDocument document;
        return ReadUploadedDescription(bomb, document);
      },
      false);
  // An ordinary small picture is refused as well; the same file is a fine template.
  const std::string small = CardFileWithPictures(1, EncodeBmp(Bitmap(4, 4)));
  CardDocument upload, asTemplate;
  EXPECT_FALSE(ReadUploadedDescription(small, upload));
  EXPECT_TRUE(ReadTemplateDescription(small, asTemplate));
  EXPECT_TRUE(ReadUploadedDescription(CardFileWithPictures(0, {}), upload));
}

TEST(DescriptionPictures, ATemplateIsRefusedOnceItsPicturesPassTheDocumentsShare) {
  // 2048 x 2048 is a quarter of the share (kMaxDocumentPixels): four fit, the fifth does not.
  const std::vector<std::uint8_t> quarter = RunLengthBomb(2048, 2048);
  struct Case {
    int pictures;
    bool accepted;
  };
  for (const Case c : {Case{4, true}, Case{5, false}, Case{20, false}}) {
    SCOPED_TRACE(c.pictures);
    const std::string file = CardFileWithPictures(c.pictures, quarter);
    ExpectReadInLittleMemory(
        [&] {
          CardDocument document;
          return ReadTemplateDescription(file, document);
        },
        c.accepted);
  }
  // One picture larger than the whole share.
  const std::string huge = CardFileWithPictures(1, RunLengthBomb(8192, 8192));
  ExpectReadInLittleMemory(
      [&] {
        CardDocument document;
        return ReadTemplateDescription(huge, document);
      },
      false);
}

}  // namespace
}  // namespace quelda::server

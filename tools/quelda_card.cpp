// quelda-card: reads, checks and converts card files without the program's windows.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "card_dump.h"
#include "document/file_io.h"
#include "document/user_info.h"

namespace {

using quelda::TUserInfo;

// The program's own message for a file the reader refuses.
constexpr const char* kUnableToOpen = "Unable to open the file. Either a wrong type or a damaged file.";

int Usage() {
  std::fputs(
      "usage: quelda-card dump FILE\n"
      "       quelda-card convert IN OUT --as document|template|upload\n",
      stderr);
  return 2;
}

std::int32_t FileVersion(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 8) return 0;
  return static_cast<std::int32_t>(bytes[4] | bytes[5] << 8 | bytes[6] << 16 |
                                   static_cast<std::uint32_t>(bytes[7]) << 24);
}

// Reads a card file in document mode; prints the refusal message when it fails.
bool ReadCard(const std::string& path, TUserInfo& info, std::vector<std::uint8_t>& bytes) {
  if (quelda::ReadWholeFile(path, bytes) && info.ReadDocument(bytes.data(), bytes.size(), false))
    return true;
  std::fprintf(stderr, "%s\n", kUnableToOpen);
  return false;
}

int Dump(const std::string& path) {
  TUserInfo info;
  std::vector<std::uint8_t> bytes;
  if (!ReadCard(path, info, bytes)) return 1;
  std::printf("%s\n", quelda::DumpDocumentJson(info, FileVersion(bytes)).c_str());
  return 0;
}

int Convert(const std::string& in, const std::string& out, std::string_view variant) {
  if (variant != "document" && variant != "template" && variant != "upload") return Usage();
  TUserInfo info;
  std::vector<std::uint8_t> bytes;
  if (!ReadCard(in, info, bytes)) return 1;
  const std::vector<std::uint8_t> converted =
      variant == "upload" ? info.WriteUpload() : info.WriteDocument(variant == "template");
  if (!quelda::WriteFileReplacing(out, converted)) {
    std::fprintf(stderr, "Unable to write %s: %s\n", out.c_str(), std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
  if (args.size() == 5 && args[0] == "convert" && args[3] == "--as")
    return Convert(args[1], args[2], args[4]);
  return Usage();
}

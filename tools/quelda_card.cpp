// quelda-card: reads, checks and converts card files without the program's windows.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "card_dump.h"
#include "card_fonts.h"
#include "document/file_io.h"
#include "document/user_info.h"
#include "platform/codepage.h"
#include "text/countries.h"
#include "text/credential.h"
#include "text/lang.h"
#include "text/program_texts.h"
#include "text/text_table_labels.h"

namespace {

using quelda::TUserInfo;

// The program's own message for a file the reader refuses.
constexpr const char* kUnableToOpen = "Unable to open the file. Either a wrong type or a damaged file.";

int Usage() {
  std::fputs(
      "usage: quelda-card dump FILE\n"
      "       quelda-card convert IN OUT --as document|template|upload\n"
      "       quelda-card new OUT.ac [--units inches|mm]\n"
      "       quelda-card text ID\n"
      "       quelda-card texts\n"
      "       quelda-card credential encode TEXT KEY\n"
      "       quelda-card credential decode HEX KEY\n",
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

bool WriteOrReport(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (quelda::WriteFileReplacing(path, bytes)) return true;
  std::fprintf(stderr, "Unable to write %s: %s\n", path.c_str(), std::strerror(errno));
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
  return WriteOrReport(out, converted) ? 0 : 1;
}

// A new card with the default labels and layout, measured with the program's fonts.
int NewCard(const std::string& path, std::string_view units) {
  if (units != "inches" && units != "mm") return Usage();
  quelda::TLang texts;
  quelda::LoadProgramTexts(texts);
  quelda::Tlangc countries;
  quelda::TextTableLabels labels(texts, countries);
  quelda::CardFonts fonts;
  TUserInfo info;
  info.SetLabelTexts(&labels);
  info.SetTextMeasurer(fonts.Measurer());
  info.units = units == "mm" ? quelda::Units::kMillimetres : quelda::Units::kInches;
  info.ApplyDefaultLabels();
  info.BuildDefaultLayout();
  return WriteOrReport(path, info.WriteDocument(false)) ? 0 : 1;
}

int PrintText(const std::string& id) {
  const std::int64_t number = quelda::ParseWholeNumber(id);
  if (number == 0 && id != "0") return Usage();
  quelda::TLang texts;
  quelda::LoadProgramTexts(texts);
  std::printf("%s\n", quelda::Windows1252ToUtf8(texts.LookupText(static_cast<int>(number))).c_str());
  return 0;
}

int PrintTexts() {
  quelda::TLang texts;
  quelda::LoadProgramTexts(texts);
  const std::string utf8 = quelda::Windows1252ToUtf8(texts.TextsAsBytes());
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  return 0;
}

// Texts and keys arrive as UTF-8 from the terminal; the cipher works on Windows-1252 bytes.
int Credential(std::string_view mode, const std::string& value, const std::string& key) {
  const std::string keyBytes = quelda::Utf8ToWindows1252(key);
  if (mode == "encode") {
    std::printf("%s\n",
                quelda::EncodeCredential(quelda::Utf8ToWindows1252(value), keyBytes).c_str());
    return 0;
  }
  if (mode == "decode") {
    std::printf("%s\n",
                quelda::Windows1252ToUtf8(quelda::DecodeCredential(value, keyBytes)).c_str());
    return 0;
  }
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
  if (args.size() == 5 && args[0] == "convert" && args[3] == "--as")
    return Convert(args[1], args[2], args[4]);
  if (args.size() == 2 && args[0] == "new") return NewCard(args[1], "inches");
  if (args.size() == 4 && args[0] == "new" && args[2] == "--units") return NewCard(args[1], args[3]);
  if (args.size() == 2 && args[0] == "text") return PrintText(args[1]);
  if (args.size() == 1 && args[0] == "texts") return PrintTexts();
  if (args.size() == 4 && args[0] == "credential") return Credential(args[1], args[2], args[3]);
  return Usage();
}

// quelda-card: reads, checks and converts card files without the program's windows.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/codepage.h"
#include "card_deploy.h"
#include "card_dump.h"
#include "card_fonts.h"
#include "card_mail.h"
#include "card_merge.h"
#include "card_print.h"
#include "card_stats.h"
#include "codecs/picture_file.h"
#include "document/card_document.h"
#include "document/card_export.h"
#include "document/card_stamp.h"
#include "document/text_table_labels.h"
#include "imaging/rescale.h"
#include "platform/file_io.h"
#include "platform/picture_file_reader.h"
#include "text/countries.h"
#include "text/credential.h"
#include "text/lang.h"
#include "text/program_texts.h"

namespace {

using quelda::CardDocument;

// The program's own message for a file the reader refuses.
constexpr const char* kUnableToOpen =
    "Unable to open the file. Either a wrong type or a damaged file.";

// Every usage error ends here: the text goes to stderr and 2 is returned as the exit status. main
// also turns a status of 2 from print, signature and setup-mail into this.
int Usage() {
  std::fputs(
      "usage: quelda-card dump FILE\n"
      "       quelda-card convert IN OUT --as document|template|upload\n"
      "       quelda-card new OUT.ac [--units inches|mm]\n"
      "       quelda-card text ID\n"
      "       quelda-card texts\n"
      "       quelda-card countries\n"
      "       quelda-card credential encode TEXT KEY\n"
      "       quelda-card credential decode HEX KEY\n"
      "       quelda-card render CARD OUT.bmp|gif|jpg|jpeg\n"
      "       quelda-card print CARD OUT.pdf [--single] [--outlines] [--crop-marks]\n"
      "                         [--text-only|--graphics-only]\n"
      "       quelda-card stamp IN.gif OUT.gif NAME HOST\n"
      "       quelda-card rescale IN OUT WIDTH HEIGHT METHOD\n"
      "       quelda-card deploy CARD.ac|BANNER.ad --server URL --name NAME --password PASSWORD "
      "[--register]\n"
      "       quelda-card stats --server URL --name NAME --password PASSWORD [--allow-http]\n"
      "       quelda-card signature NAME [--html|--text] [--replies] [--server URL]\n"
      "                             [--display-name TEXT] [--icon]\n"
      "       quelda-card setup-mail thunderbird|evolution --name NAME [--profile DIR]\n"
      "                              [--no-replies] [--server URL] [--display-name TEXT] [--icon]\n"
      "       quelda-card setup-mail thunderbird|evolution --remove [--profile DIR]\n"
      "       quelda-card merge TEMPLATE.at PEOPLE.csv OUTDIR [--render gif|png] [--lossy]\n",
      stderr);
  return 2;
}

// Bytes 4 to 7 are read as a little-endian 32-bit number, and fewer than 8 bytes gives 0. For
// bytes 4 to 7 of 01 02 00 00 the result is 513. bytes[7] is widened to unsigned before the 24-bit
// shift, so a top byte of 0x80 or more does not shift into an int's sign bit.
std::int32_t FileVersion(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 8) return 0;
  return static_cast<std::int32_t>(bytes[4] | bytes[5] << 8 | bytes[6] << 16 |
                                   static_cast<std::uint32_t>(bytes[7]) << 24);
}

// Reads a card file in document mode; prints the refusal message when it fails.
bool ReadCard(const std::string& path, CardDocument& info, std::vector<std::uint8_t>& bytes) {
  // A file that cannot be read and one the document reader refuses get the same message. bytes
  // keeps the file's contents for the caller, since Dump needs them for FileVersion.
  if (quelda::ReadWholeFile(path, bytes) && info.ReadDocument(bytes.data(), bytes.size(), false))
    return true;
  std::fprintf(stderr, "%s\n", kUnableToOpen);
  return false;
}

bool WriteOrReport(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (quelda::WriteFileReplacing(path, bytes)) return true;
  // The reason given is strerror of errno as it stands after the write.
  std::fprintf(stderr, "Unable to write %s: %s\n", path.c_str(), std::strerror(errno));
  return false;
}

int Dump(const std::string& path) {
  CardDocument info;
  std::vector<std::uint8_t> bytes;
  if (!ReadCard(path, info, bytes)) return 1;
  std::printf("%s\n", quelda::DumpDocumentJson(info, FileVersion(bytes)).c_str());
  return 0;
}

int Convert(const std::string& in, const std::string& out, std::string_view variant) {
  // The variant is checked before the file is read, so a wrong --as gives the usage text and exit
  // 2 without opening IN.
  if (variant != "document" && variant != "template" && variant != "upload") return Usage();
  CardDocument info;
  std::vector<std::uint8_t> bytes;
  if (!ReadCard(in, info, bytes)) return 1;
  // upload has its own writer; document and template both go through WriteDocument, with the flag
  // true only for template.
  const std::vector<std::uint8_t> converted =
      variant == "upload" ? info.WriteUpload() : info.WriteDocument(variant == "template");
  return WriteOrReport(out, converted) ? 0 : 1;
}

// A new card with the default labels and layout, measured with the program's fonts.
int NewCard(const std::string& path, std::string_view units) {
  if (units != "inches" && units != "mm") return Usage();
  quelda::TextTable texts;
  quelda::LoadProgramTexts(texts);
  quelda::CountryTable countries;
  quelda::TextTableLabels labels(texts, countries);
  quelda::CardFonts fonts;
  CardDocument info;
  info.SetLabelTexts(&labels);
  info.SetTextPainter(fonts.Painter());
  // Units are set before the default labels and layout are built, and the card is written in
  // document form.
  info.SetUnits(units == "mm" ? quelda::Units::kMillimetres : quelda::Units::kInches);
  info.ApplyDefaultLabels();
  info.BuildDefaultLayout();
  return WriteOrReport(path, info.WriteDocument(false)) ? 0 : 1;
}

int PrintText(const std::string& id) {
  // Any text that parses to 0 but is not exactly "0", such as "00", is refused with the usage
  // text.
  const std::int64_t number = quelda::ParseWholeNumber(id);
  if (number == 0 && id != "0") return Usage();
  quelda::TextTable texts;
  quelda::LoadProgramTexts(texts);
  std::printf("%s\n",
              quelda::Windows1252ToUtf8(texts.LookupText(static_cast<int>(number))).c_str());
  return 0;
}

int PrintTexts() {
  quelda::TextTable texts;
  quelda::LoadProgramTexts(texts);
  const std::string utf8 = quelda::Windows1252ToUtf8(texts.TextsAsBytes());
  // fwrite sends the converted bytes as they are, with no newline added.
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  return 0;
}

// One country a line, "code<TAB>name", in list order.
int PrintCountries() {
  const quelda::CountryTable countries;
  for (int position = 0; position < countries.Count(); ++position)
    std::printf("%s\t%s\n", countries.CountryCode(position).c_str(),
                quelda::Windows1252ToUtf8(countries.CountryName(position)).c_str());
  return 0;
}

// Texts and keys arrive as UTF-8 from the terminal; the cipher works on Windows-1252 bytes.
int Credential(std::string_view mode, const std::string& value, const std::string& key) {
  // The key is converted once for both modes. encode converts the text too, while decode passes
  // the hex as typed and converts its result back to UTF-8.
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
  // Any mode other than encode or decode is a usage error.
  return Usage();
}

// The export's own message for a file it cannot write: text 1546, a blank and the file name.
int ExportProblem(const std::string& path) {
  quelda::TextTable texts;
  quelda::LoadProgramTexts(texts);
  std::fprintf(stderr, "%s %s\n", quelda::Windows1252ToUtf8(texts.LookupText(1546)).c_str(),
               path.c_str());
  return 1;
}

int Render(const std::string& cardPath, const std::string& out) {
  CardDocument info;
  std::vector<std::uint8_t> bytes;
  if (!ReadCard(cardPath, info, bytes)) return 1;
  quelda::CardFonts fonts;
  // The painter is set after reading and before rendering; any render failure is reported as the
  // export problem, with exit 1.
  info.SetTextPainter(fonts.Painter());
  return quelda::RenderCardToFile(info, out) ? 0 : ExportProblem(out);
}

int Stamp(const std::string& in, const std::string& out, const std::string& name,
          const std::string& host) {
  std::vector<std::uint8_t> gif;
  if (!quelda::ReadWholeFile(in, gif)) {
    std::fprintf(stderr, "%s\n", kUnableToOpen);
    return 1;
  }
  // The name is converted to Windows-1252 and normalised before stamping. An empty result means
  // the stamp failed and gets the same refusal message as an unreadable file.
  const std::vector<std::uint8_t> stamped =
      quelda::StampCardImage(gif, quelda::NormaliseUserName(quelda::Utf8ToWindows1252(name)), host);
  if (stamped.empty()) {
    std::fprintf(stderr, "%s\n", kUnableToOpen);
    return 1;
  }
  return WriteOrReport(out, stamped) ? 0 : 1;
}

int RescaleFile(const std::string& in, const std::string& out, const std::string& width,
                const std::string& height, const std::string& method) {
  const auto w = quelda::ParseWholeNumber(width), h = quelda::ParseWholeNumber(height);
  const auto m = quelda::ParseWholeNumber(method);
  // Width and height must be positive and the method between 0 and 6, with 0 accepted only from
  // the text "0"; a method of "7" is a usage error.
  if (w <= 0 || h <= 0 || m < 0 || m > 6 || (m == 0 && method != "0")) return Usage();
  quelda::CardFonts fonts;  // metafiles draw their text with the program's fonts
  const quelda::PictureReadResult picture = quelda::ReadPictureFile(in);
  if (!picture) {
    std::fprintf(stderr, "%s\n", kUnableToOpen);
    return 1;
  }
  const quelda::Bitmap result = quelda::Rescale(*picture.bitmap, static_cast<int>(w),
                                                static_cast<int>(h), static_cast<int>(m));
  // The file type comes from OUT's name, and encoding is tried even on an empty result; either
  // failure gives the export problem and exit 1.
  const auto encoded = quelda::EncodeExport(result, quelda::ImageFileTypeOf(out));
  if (result.Empty() || !encoded) return ExportProblem(out);
  return WriteOrReport(out, *encoded) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Dispatch depends on the first word and, for most commands, the exact argument count. print,
  // signature, setup-mail, merge, deploy and stats get everything after the first word and check
  // it themselves. Anything unmatched prints the usage.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
  if (args.size() == 5 && args[0] == "convert" && args[3] == "--as")
    return Convert(args[1], args[2], args[4]);
  // new with only a path makes an inch card.
  if (args.size() == 2 && args[0] == "new") return NewCard(args[1], "inches");
  if (args.size() == 4 && args[0] == "new" && args[2] == "--units")
    return NewCard(args[1], args[3]);
  if (args.size() == 2 && args[0] == "text") return PrintText(args[1]);
  if (args.size() == 1 && args[0] == "texts") return PrintTexts();
  if (args.size() == 1 && args[0] == "countries") return PrintCountries();
  if (args.size() == 3 && args[0] == "render") return Render(args[1], args[2]);
  if (!args.empty() && args[0] == "print") {
    const int status =
        quelda::PrintCardSheetCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    // A status of 2 from the print command means its arguments were wrong.
    return status == 2 ? Usage() : status;
  }
  if (args.size() == 5 && args[0] == "stamp") return Stamp(args[1], args[2], args[3], args[4]);
  if (args.size() == 6 && args[0] == "rescale")
    return RescaleFile(args[1], args[2], args[3], args[4], args[5]);
  if (args.size() == 4 && args[0] == "credential") return Credential(args[1], args[2], args[3]);
  if (!args.empty() && (args[0] == "signature" || args[0] == "setup-mail")) {
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    const int status =
        args[0] == "signature" ? quelda::PrintSignature(rest) : quelda::SetUpMailProgram(rest);
    return status == 2 ? Usage() : status;
  }
  if (!args.empty() && args[0] == "merge") {
    const int status =
        quelda::MergeCardsCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    // merge's usage error is recognised by comparing with kMergeUsageError.
    return status == quelda::kMergeUsageError ? Usage() : status;
  }
  // deploy and stats return their status unchanged; none of their statuses is mapped to Usage
  // here.
  if (!args.empty() && args[0] == "deploy")
    return quelda::DeployCard(std::vector<std::string>(args.begin() + 1, args.end()));
  if (!args.empty() && args[0] == "stats")
    return quelda::PrintViewCounts(std::vector<std::string>(args.begin() + 1, args.end()));
  return Usage();
}

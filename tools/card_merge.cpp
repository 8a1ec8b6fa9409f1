#include "card_merge.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "card_fonts.h"
#include "document/card_document.h"
#include "document/card_merge.h"
#include "document/template_fill.h"
#include "document/text_table_labels.h"
#include "document/units.h"
#include "platform/file_io.h"
#include "platform/registry.h"
#include "text/countries.h"
#include "text/lang.h"
#include "text/program_texts.h"
#include "text/settings_store.h"

namespace quelda {

namespace {

constexpr const char* kUnableToOpen =
    "Unable to open the file. Either a wrong type or a damaged file.";
constexpr auto kProgressInterval = std::chrono::milliseconds(200);

struct MergeRequest {
  std::string templatePath, sheetPath, outputFolder;
  MergeOptions options;
};

std::optional<MergeRequest> ParseRequest(const std::vector<std::string>& args) {
  if (args.size() < 3) return std::nullopt;
  MergeRequest request{args[0], args[1], args[2], {}};
  for (std::size_t i = 3; i < args.size(); ++i) {
    if (args[i] == "--lossy") {
      request.options.lossy = true;
    } else if (args[i] == "--render" && i + 1 < args.size() &&
               (args[i + 1] == "gif" || args[i + 1] == "png")) {
      request.options.image = args[++i] == "gif" ? ImageFileType::kGif : ImageFileType::kPng;
    } else {
      return std::nullopt;
    }
  }
  return request;
}

// Files go into the output folder; refusals and the progress line to standard error, the
// progress line only on a terminal and cleared before each refusal.
class FolderOutput final : public MergeOutput {
 public:
  explicit FolderOutput(std::filesystem::path folder)
      : folder_(std::move(folder)), terminal_(::isatty(STDERR_FILENO) == 1) {}
  ~FolderOutput() override { ClearProgress(); }

  // A run writes a thousand new files: flushing each to disk, as saving a card does, would take
  // most of the run, so the folder's file system is flushed once at the end (Finish).
  bool Write(const std::string& name, const std::vector<std::uint8_t>& bytes) override {
    std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
  }
  // False when the written files could not be flushed to disk.
  bool Finish() {
    ClearProgress();
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = folder >= 0 && ::syncfs(folder) == 0;
    if (folder >= 0) ::close(folder);
    return flushed;
  }
  void Refuse(const std::string& message) override {
    ClearProgress();
    std::fprintf(stderr, "%s\n", message.c_str());
  }
  void Progress(int done, int total) override {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (done < total && now - lastShown_ < kProgressInterval) return;
    lastShown_ = now;
    std::fprintf(stderr, "\rmerging: %d of %d cards", done, total);
    std::fflush(stderr);
    showing_ = true;
  }

 private:
  void ClearProgress() {
    if (!showing_) return;
    std::fputs("\r\033[K", stderr);
    showing_ = false;
  }

  std::filesystem::path folder_;
  bool terminal_;
  bool showing_ = false;
  std::chrono::steady_clock::time_point lastShown_{};
};

// The person's units setting decides the card of a template that takes the user's units.
Units StoredUnits(const TextTable& texts) {
  Registry registry;
  const std::optional<int> units =
      SettingsStore(registry, texts.LookupText(0)).ReadStartupSettings().units;
  return units == static_cast<int>(Units::kMillimetres) ? Units::kMillimetres : Units::kInches;
}

}  // namespace

int MergeCardsCommand(const std::vector<std::string>& args) {
  const std::optional<MergeRequest> request = ParseRequest(args);
  if (!request) return kMergeUsageError;

  std::vector<std::uint8_t> templateBytes;
  CardDocument design;
  if (!ReadWholeFile(request->templatePath, templateBytes) ||
      !ReadTemplateDesign(templateBytes.data(), templateBytes.size(), design)) {
    std::fprintf(stderr, "%s: %s\n", request->templatePath.c_str(), kUnableToOpen);
    return 2;
  }
  std::vector<std::uint8_t> sheet;
  if (!ReadWholeFile(request->sheetPath, sheet)) {
    std::fprintf(stderr, "%s: cannot be read\n", request->sheetPath.c_str());
    return 2;
  }
  std::error_code error;
  std::filesystem::create_directories(request->outputFolder, error);
  if (!std::filesystem::is_directory(request->outputFolder, error)) {
    std::fprintf(stderr, "%s: cannot be made a folder\n", request->outputFolder.c_str());
    return 2;
  }

  TextTable texts;
  LoadProgramTexts(texts);
  const CountryTable countries;
  const TextTableLabels labels(texts, countries);
  // Text is measured with the program's fonts only to draw the images.
  std::unique_ptr<CardFonts> fonts;
  if (request->options.image != ImageFileType::kUnsupported) fonts = std::make_unique<CardFonts>();
  MergeOptions options = request->options;
  options.units = StoredUnits(texts);

  FolderOutput output(request->outputFolder);
  const std::string_view text(reinterpret_cast<const char*>(sheet.data()), sheet.size());
  const MergeResult result =
      MergeCards(text, design, labels, fonts ? fonts->Painter() : nullptr, options, output);
  if (result == MergeResult::kHeaderRefused) return 2;
  if (!output.Finish()) {
    std::fprintf(stderr, "%s: the cards could not be flushed to disk\n",
                 request->outputFolder.c_str());
    return 1;
  }
  return result == MergeResult::kAllWritten ? 0 : 1;
}

}  // namespace quelda

/*
 * Prints a card's sheet to a PDF from the command line. The stored print settings are read in the
 * units of the stored units setting, and the option words after the card and output paths switch
 * single settings on. The card is then read and given a headless font painter, and WriteSheetPdf
 * writes the file with a job title from the program's text table.
 */
#include "card_print.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "card_fonts.h"
#include "controllers/print_settings.h"
#include "document/card_document.h"
#include "document/units.h"
#include "platform/file_io.h"
#include "platform/registry.h"
#include "print/print_settings_registry.h"
#include "print/qt/sheet_pdf.h"
#include "text/lang.h"
#include "text/program_texts.h"
#include "text/settings_store.h"

namespace quelda {

namespace {

// Index of the job title in the program's text table.
constexpr int kTextJobTitle = 1750;
constexpr const char* kUnableToOpen =
    "Unable to open the file. Either a wrong type or a damaged file.";

// Applies one option; false for a word that is not one.
bool ApplyOption(const std::string& option, PrintSettings& settings, int& passes) {
  if (option == "--single") {
    settings.singleCard = true;
  } else if (option == "--outlines") {
    settings.cardOutlines = true;
  } else if (option == "--crop-marks") {
    settings.cropMarks = true;
  } else if (option == "--text-only") {
    // --text-only and --graphics-only each count as a pass; the caller refuses more than one, so
    // they cannot be combined or repeated.
    settings.printText = true;
    settings.printGraphics = false;
    ++passes;
  } else if (option == "--graphics-only") {
    settings.printGraphics = true;
    settings.printText = false;
    ++passes;
  } else {
    return false;
  }
  return true;
}

// The stored print settings in the units of the units setting, as the program starts with them.
PrintSettings StoredSettings(const TextTable& texts) {
  Registry registry;
  const std::optional<int> units =
      SettingsStore(registry, texts.LookupText(0)).ReadStartupSettings().units;
  PrintSettings settings;
  // A missing units setting is not millimetres, so the settings start in inches.
  settings.millimetres = units == static_cast<int>(Units::kMillimetres);
  ReadPrintSettings(registry, settings);
  return settings;
}

}  // namespace

int PrintCardSheetCommand(const std::vector<std::string>& args) {
  // Both the card and the output path are required.
  if (args.size() < 2) return 2;
  TextTable texts;
  LoadProgramTexts(texts);
  PrintSettings settings = StoredSettings(texts);
  int passes = 0;
  // Options begin at the third word.
  for (std::size_t i = 2; i < args.size(); ++i)
    if (!ApplyOption(args[i], settings, passes)) return 2;
  if (passes > 1) return 2;

  CardDocument info;
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(args[0], bytes) || !info.ReadDocument(bytes.data(), bytes.size(), false)) {
    std::fprintf(stderr, "%s\n", kUnableToOpen);
    return 1;
  }
  // The painter points into fonts, so fonts must stay alive through WriteSheetPdf.
  CardFonts fonts;
  info.SetTextPainter(fonts.Painter());
  if (!WriteSheetPdf(args[1], info, settings, texts.LookupText(kTextJobTitle))) {
    std::fprintf(stderr, "Unable to write %s\n", args[1].c_str());
    return 1;
  }
  return 0;
}

}  // namespace quelda

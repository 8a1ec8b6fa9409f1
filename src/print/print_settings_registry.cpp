/*
 * Reads and writes the print settings as string values under one key of the current user's hive.
 * Each unit set has ten slots: the first six take "printVars" names and the last four
 * "printVarsAdd" names, and the millimetre set's numbers sit six above the inch set's. The five
 * switches travel together as one string of '1' and '0' characters, whose order both reading and
 * writing take from Switches.
 */
#include "print/print_settings_registry.h"

#include <array>
#include <string>

#include "platform/registry.h"
#include "text/settings_store.h"

namespace quelda {

namespace {

constexpr int kLengthSlots = 6;      // paper, card and margins: "printVars"
constexpr int kCountSlots = 4;       // rows, columns and gaps: "printVarsAdd"
constexpr int kMillimetreShift = 6;  // the millimetre set's numbers follow the inch set's
constexpr const char* kOptionsValue = "printVarsOpt";

std::string LengthName(int slot, bool mm) {
  // Slot 0 of the inch set gives "printVars1"; the same slot of the millimetre set gives
  // "printVars7".
  return "printVars" + std::to_string(slot + 1 + (mm ? kMillimetreShift : 0));
}

std::string CountName(int slot, bool mm) {
  // Count slots start at slot 6, so slot 6 of the inch set gives "printVarsAdd1" and slot 9 of the
  // millimetre set gives 9 - 6 + 1 + 6, "printVarsAdd10".
  return "printVarsAdd" + std::to_string(slot - kLengthSlots + 1 + (mm ? kMillimetreShift : 0));
}

std::string NameOf(int slot, bool mm) {
  return slot < kLengthSlots ? LengthName(slot, mm) : CountName(slot, mm);
}

// The order here fixes each switch's character position in the options string.
std::array<bool*, 5> Switches(PrintSettings& s) {
  return {&s.cardOutlines, &s.printGraphics, &s.printText, &s.cropMarks, &s.singleCard};
}

void ReadSet(const RegistryKey& key, bool mm, std::array<std::string, 10>& set) {
  for (int slot = 0; slot < kLengthSlots + kCountSlots; ++slot)
    if (auto text = key.ReadString(NameOf(slot, mm))) set[static_cast<std::size_t>(slot)] = *text;
}

void WriteSet(RegistryKey& key, bool mm, const std::array<std::string, 10>& set) {
  for (int slot = 0; slot < kLengthSlots + kCountSlots; ++slot)
    key.WriteString(NameOf(slot, mm), set[static_cast<std::size_t>(slot)]);
}

}  // namespace

void ReadPrintSettings(Registry& registry, PrintSettings& settings) {
  const RegistryKey key = registry.CreateKey(Hive::kCurrentUser, SettingsStore::PrintSettingsKey());
  ReadSet(key, false, settings.inches);
  ReadSet(key, true, settings.mm);
  if (const auto options = key.ReadString(kOptionsValue)) {
    const auto switches = Switches(settings);
    // A shorter string sets only the leading switches and leaves the rest as they were: "10" turns
    // outlines on and graphics off. Any character other than '1' turns its switch off.
    for (std::size_t i = 0; i < switches.size() && i < options->size(); ++i)
      *switches[i] = (*options)[i] == '1';
  }
}

void WritePrintSettings(Registry& registry, const PrintSettings& settings) {
  RegistryKey key = registry.CreateKey(Hive::kCurrentUser, SettingsStore::PrintSettingsKey());
  WriteSet(key, false, settings.inches);
  WriteSet(key, true, settings.mm);
  // The two count slots past the four in use, in each set, are written empty.
  for (const int unused : {5, 6, 11, 12})
    key.WriteString("printVarsAdd" + std::to_string(unused), "");
  // Switches needs a non-const reference, so a copy reaches the flags of the const settings.
  PrintSettings copy = settings;
  std::string options;
  for (const bool* flag : Switches(copy)) options += *flag ? '1' : '0';
  key.WriteString(kOptionsValue, options);
}

}  // namespace quelda

/*
 * Reads and writes the desktop's settings by running the gsettings program, and keeps an in-memory
 * map with the same interface for tests. Every gsettings call goes through one helper that gives
 * nothing on a failed start or a nonzero exit. A write then counts only when it reads back equal
 * to the text written. The map version accepts writes only to keys that Add put there, or none at
 * all when failWrites is set.
 */
#include "mailsetup/desktop_settings.h"

#include <vector>

#include "platform/processes.h"

namespace quelda {

namespace {

std::string Trimmed(std::string text) {
  // gsettings ends its output with a newline, which must go before any comparison.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text;
}

std::optional<std::string> Gsettings(std::vector<std::string> args) {
  args.insert(args.begin(), "gsettings");
  const std::optional<ProgramRun> run = RunProgram(args);
  // An unknown schema or key makes gsettings exit nonzero, so it reads the same as a missing
  // value.
  if (!run || run->exitCode != 0) return std::nullopt;
  return Trimmed(run->output);
}

}  // namespace

bool GSettingsCommand::HasKey(std::string_view schema, std::string_view key) {
  const std::optional<std::string> keys = Gsettings({"list-keys", std::string(schema)});
  if (!keys) return false;
  std::string_view rest = *keys;
  while (!rest.empty()) {
    // The last line has no newline; find gives npos, and min clamps it to the size.
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    // The whole line must equal the key; "composer" does not match "composer-mode".
    if (rest.substr(0, end) == key) return true;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return false;
}

std::optional<std::string> GSettingsCommand::Read(std::string_view schema, std::string_view key) {
  return Gsettings({"get", std::string(schema), std::string(key)});
}

bool GSettingsCommand::Write(std::string_view schema, std::string_view key,
                             std::string_view value) {
  if (!Gsettings({"set", std::string(schema), std::string(key), std::string(value)})) return false;
  // The read-back must match exactly, so a value has to be given in the form gsettings prints it,
  // e.g. "'html'".
  return Read(schema, key) == value;
}

void MemoryDesktopSettings::Add(std::string schema, std::string key, std::string value) {
  // Adding a key again replaces its value.
  values_[{std::move(schema), std::move(key)}] = std::move(value);
}

bool MemoryDesktopSettings::HasKey(std::string_view schema, std::string_view key) {
  return values_.count({std::string(schema), std::string(key)}) != 0;
}

std::optional<std::string> MemoryDesktopSettings::Read(std::string_view schema,
                                                       std::string_view key) {
  const auto found = values_.find({std::string(schema), std::string(key)});
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

bool MemoryDesktopSettings::Write(std::string_view schema, std::string_view key,
                                  std::string_view value) {
  const auto found = values_.find({std::string(schema), std::string(key)});
  // As with a real schema, Write never creates a key.
  if (failWrites || found == values_.end()) return false;
  found->second = std::string(value);
  return true;
}

}  // namespace quelda

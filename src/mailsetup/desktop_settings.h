#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quelda {

// The desktop's settings database (GSettings), where Evolution keeps its composer preferences.
// Values are written and read in GVariant text form ("true", "'html'"), as the gsettings command
// shows them.
class DesktopSettings {
 public:
  virtual ~DesktopSettings() = default;
  // Whether the schema is installed and has the key.
  virtual bool HasKey(std::string_view schema, std::string_view key) = 0;
  virtual std::optional<std::string> Read(std::string_view schema, std::string_view key) = 0;
  // True only when the value reads back as written (a desktop without its settings service
  // keeps nothing).
  virtual bool Write(std::string_view schema, std::string_view key, std::string_view value) = 0;
};

// The real database through the gsettings command.
class GSettingsCommand : public DesktopSettings {
 public:
  bool HasKey(std::string_view schema, std::string_view key) override;
  std::optional<std::string> Read(std::string_view schema, std::string_view key) override;
  bool Write(std::string_view schema, std::string_view key, std::string_view value) override;
};

// Settings held in memory, for tests: only the keys given to Add exist.
class MemoryDesktopSettings : public DesktopSettings {
 public:
  void Add(std::string schema, std::string key, std::string value);
  bool HasKey(std::string_view schema, std::string_view key) override;
  std::optional<std::string> Read(std::string_view schema, std::string_view key) override;
  bool Write(std::string_view schema, std::string_view key, std::string_view value) override;
  bool failWrites = false;  // every Write fails, as on a desktop without a settings service

 private:
  std::map<std::pair<std::string, std::string>, std::string, std::less<>> values_;
};

}  // namespace quelda

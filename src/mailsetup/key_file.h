#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelda {

// A "key file" of the desktop (GLib's GKeyFile format: "[Group]" lines and "Key=Value" lines,
// "#" comments), as Evolution keeps its sources. Edits keep every other line as it was; values
// are escaped and unescaped as GLib does ("\s" for a leading blank, "\n", "\t", "\r", "\\").
class KeyFile {
 public:
  KeyFile() = default;
  explicit KeyFile(std::string_view text);

  bool HasGroup(std::string_view group) const;
  std::vector<std::string> Groups() const;
  // The unescaped value of the key in the group, nothing when either is missing.
  std::optional<std::string> Value(std::string_view group, std::string_view key) const;
  // Replaces the key's line in place, or adds it at the end of the group (the group is added at
  // the end of the file when missing).
  void SetValue(std::string_view group, std::string_view key, std::string_view value);
  // Takes out the key's lines; false when there were none.
  bool RemoveKey(std::string_view group, std::string_view key);
  // Takes out the group with its lines.
  void RemoveGroup(std::string_view group);

  // The text, every line ended by "\n".
  std::string Text() const;

  static std::string Escape(std::string_view value);
  static std::string Unescape(std::string_view value);

 private:
  // The index of the group's header line, or lines_.size().
  std::size_t GroupLine(std::string_view group) const;
  // One past the group's last line.
  std::size_t GroupEnd(std::size_t header) const;
  std::vector<std::string> lines_;
};

}  // namespace quelda

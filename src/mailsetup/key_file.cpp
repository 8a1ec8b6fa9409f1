/*
 * Holds a key file as its list of lines and answers every query by scanning them. GroupLine finds
 * the first "[Group]" header with the given name, and GroupEnd finds the next header or the end.
 * Edits touch only the lines of the key or group concerned, so comments, blank lines and unknown
 * keys come back unchanged from Text(). Group names are matched exactly. Keys are matched after
 * trimming blanks.
 */
#include "mailsetup/key_file.h"

#include <algorithm>

namespace quelda {

namespace {

// Leading spaces and tabs are trimmed, and trailing ones together with "\r": "  a=b \r" gives
// "a=b". An all-blank line gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

// The group a "[Group]" line opens, nothing for other lines.
std::optional<std::string_view> GroupOfLine(std::string_view line) {
  line = TrimBlanks(line);
  // "[]" opens a group with an empty name; a line shorter than two characters opens none.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return line.substr(1, line.size() - 2);
}

// The key a "Key=Value" line sets ("Key[locale]" included as it is), nothing for other lines.
std::optional<std::string_view> KeyOfLine(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  // A line whose first non-blank character is '#' is a comment even when it holds '='.
  if (first == std::string_view::npos || line[first] == '#') return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  // "Name[de] = x" gives the key "Name[de]".
  return TrimBlanks(line.substr(0, equals));
}

std::string ValueOfLine(std::string_view line) {
  // Called only on lines KeyOfLine accepted, so '=' is present. Only spaces after it are dropped,
  // not tabs, and trailing spaces stay part of the value.
  std::string_view value = line.substr(line.find('=') + 1);
  const std::size_t start = value.find_first_not_of(' ');
  value = start == std::string_view::npos ? std::string_view() : value.substr(start);
  if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
  return KeyFile::Unescape(value);
}

std::string KeyLine(std::string_view key, std::string_view value) {
  return std::string(key) + "=" + KeyFile::Escape(value);
}

}  // namespace

KeyFile::KeyFile(std::string_view text) {
  while (!text.empty()) {
    // Splits on '\n'. A last line without a newline is kept, and a final newline adds no empty
    // line, so "a\nb\n" gives two lines and Text() returns it unchanged.
    const std::size_t end = std::min(text.find('\n'), text.size());
    lines_.emplace_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

std::size_t KeyFile::GroupLine(std::string_view group) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (GroupOfLine(lines_[i]) == group) return i;
  return lines_.size();
}

std::size_t KeyFile::GroupEnd(std::size_t header) const {
  std::size_t end = header + 1;
  while (end < lines_.size() && !GroupOfLine(lines_[end])) ++end;
  return end;
}

bool KeyFile::HasGroup(std::string_view group) const { return GroupLine(group) < lines_.size(); }

std::vector<std::string> KeyFile::Groups() const {
  std::vector<std::string> groups;
  for (const std::string& line : lines_)
    if (const auto group = GroupOfLine(line)) groups.emplace_back(*group);
  return groups;
}

std::optional<std::string> KeyFile::Value(std::string_view group, std::string_view key) const {
  const std::size_t header = GroupLine(group);
  if (header == lines_.size()) return std::nullopt;
  // As GLib reads it, the last line of a key wins.
  std::optional<std::string> value;
  for (std::size_t i = header + 1; i < GroupEnd(header); ++i)
    if (KeyOfLine(lines_[i]) == key) value = ValueOfLine(lines_[i]);
  return value;
}

void KeyFile::SetValue(std::string_view group, std::string_view key, std::string_view value) {
  std::size_t header = GroupLine(group);
  if (header == lines_.size()) {
    // A new group is set off by a blank line, unless the file is empty or already ends in a blank
    // line.
    if (!lines_.empty() && !TrimBlanks(lines_.back()).empty()) lines_.emplace_back();
    header = lines_.size();
    lines_.push_back("[" + std::string(group) + "]");
  }
  const std::size_t end = GroupEnd(header);
  bool written = false;
  for (std::size_t i = header + 1; i < end; ++i) {
    // The first line of the key is rewritten in place. A later duplicate is erased and the call
    // starts over, because the erase shifts the indices and the group's end. Each pass removes one
    // duplicate.
    if (KeyOfLine(lines_[i]) != key) continue;
    if (!written) {
      lines_[i] = KeyLine(key, value);
      written = true;
    } else {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      return SetValue(group, key, value);  // the duplicate is gone; nothing else changes
    }
  }
  if (written) return;
  // After the group's last non-blank line, so that the blank line before the next group stays.
  std::size_t at = end;
  while (at > header + 1 && TrimBlanks(lines_[at - 1]).empty()) --at;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), KeyLine(key, value));
}

bool KeyFile::RemoveKey(std::string_view group, std::string_view key) {
  const std::size_t header = GroupLine(group);
  if (header == lines_.size()) return false;
  bool removed = false;
  // Walks backwards so that erasing a line does not shift the lines still to be visited.
  for (std::size_t i = GroupEnd(header); i-- > header + 1;) {
    if (KeyOfLine(lines_[i]) != key) continue;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
    removed = true;
  }
  return removed;
}

void KeyFile::RemoveGroup(std::string_view group) {
  const std::size_t header = GroupLine(group);
  if (header == lines_.size()) return;
  // Blank lines before the next header belong to this group and go with it. Only the first group
  // of that name is removed.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
               lines_.begin() + static_cast<std::ptrdiff_t>(GroupEnd(header)));
}

std::string KeyFile::Text() const {
  std::string text;
  for (const std::string& line : lines_) text.append(line).append("\n");
  return text;
}

std::string KeyFile::Escape(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // Only a leading blank is escaped: " a b" gives "\sa b", while trailing blanks stay as they
    // are.
    if (c == ' ' && i == 0)
      out += "\\s";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

std::string KeyFile::Unescape(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A backslash that ends the value is kept as it is.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:  // GLib refuses other escapes; keep them as they stand
        out += '\\';
        out += value[i];
    }
  }
  return out;
}

}  // namespace quelda

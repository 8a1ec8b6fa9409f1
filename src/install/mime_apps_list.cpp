/*
 * Reads and edits mimeapps.list and mimeinfo.cache text line by line. Lines splits the text, KeyOf
 * and ValueOf take a key line apart, and Ids splits a semicolon list. WithDefaultHandler sets one
 * key within the defaults group; WithoutEntryIds drops given ids from every key line in every
 * group. DefaultHandler and CachedHandler return the first id listed for a type in the respective
 * group. Text is rebuilt with Joined, so every line of the output ends in "\n".
 */
#include "install/mime_apps_list.h"

#include <vector>

namespace quelda {

namespace {

constexpr std::string_view kDefaultsGroup = "[Default Applications]";
constexpr std::string_view kCacheGroup = "[MIME Cache]";

// "a\nb" and "a\nb\n" both give {a, b}, while "a\n\nb" gives {a, "", b}. A trailing newline adds
// no empty last line.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

bool IsGroup(std::string_view line) { return !line.empty() && line.front() == '['; }

// The key of a "key=value" line, blanks around it removed; empty for other lines.
std::string_view KeyOf(std::string_view line) {
  if (line.empty() || line.front() == '#' || IsGroup(line)) return {};
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {};
  std::string_view key = line.substr(0, equals);
  while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
  return key;
}

std::string_view ValueOf(std::string_view line) {
  std::string_view value = line.substr(line.find('=') + 1);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.remove_suffix(1);
  return value;
}

// Empty items are skipped; "a;;b;" gives {a, b}.
std::vector<std::string> Ids(std::string_view list) {
  std::vector<std::string> ids;
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(';'), list.size());
    if (end > 0) ids.emplace_back(list.substr(0, end));
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return ids;
}

std::optional<std::string> FirstHandlerIn(std::string_view text, std::string_view group,
                                          std::string_view mimeType) {
  // Matches the group header exactly after dropping '\r'. A key whose list is empty does not end
  // the search, so a later line for the same type can still answer.
  bool inGroup = false;
  for (const std::string& line : Lines(text)) {
    std::string_view view = line;
    if (!view.empty() && view.back() == '\r') view.remove_suffix(1);
    if (IsGroup(view)) inGroup = view == group;
    if (!inGroup || KeyOf(view) != mimeType) continue;
    const std::vector<std::string> ids = Ids(ValueOf(view));
    if (!ids.empty()) return ids.front();
  }
  return std::nullopt;
}

}  // namespace

std::string WithDefaultHandler(std::string_view text, std::string_view mimeType,
                               std::string_view entryId) {
  std::vector<std::string> lines = Lines(text);
  const std::string entry = std::string(mimeType) + "=" + std::string(entryId);
  bool inGroup = false;
  std::optional<std::size_t> groupEnd;
  // Only the first group whose header starts with the defaults name is searched, and the loop
  // stops at the next header. groupEnd follows the last key line, so a new key goes before
  // trailing blank or comment lines. An existing key is replaced in place.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view view = lines[i];
    if (IsGroup(view)) {
      if (inGroup) break;
      inGroup = view.substr(0, kDefaultsGroup.size()) == kDefaultsGroup;
      if (inGroup) groupEnd = i + 1;
      continue;
    }
    if (!inGroup) continue;
    if (KeyOf(view) == mimeType) {
      lines[i] = entry;
      return Joined(lines);
    }
    if (!KeyOf(view).empty()) groupEnd = i + 1;
  }
  if (groupEnd) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*groupEnd), entry);
  } else {
    // Separates the new group by one blank line unless the text is empty or already ends with a
    // blank line.
    if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
    lines.emplace_back(kDefaultsGroup);
    lines.push_back(entry);
  }
  return Joined(lines);
}

// Works on key lines in every group. Removing a from "x=a;b;" gives "x=b;", removing it from "x=a"
// drops the line, and removing it from "x=b;a" gives "x=b", since the original value had no
// closing ';'.
std::string WithoutEntryIds(std::string_view text, const std::set<std::string>& entryIds) {
  std::vector<std::string> kept;
  for (const std::string& line : Lines(text)) {
    const std::string_view key = KeyOf(line);
    if (key.empty()) {
      kept.push_back(line);
      continue;
    }
    const std::vector<std::string> ids = Ids(ValueOf(line));
    std::string others;
    bool changed = false;
    for (const std::string& id : ids) {
      if (entryIds.count(id) != 0) {
        changed = true;
        continue;
      }
      others += id + ";";
    }
    if (!changed) {
      kept.push_back(line);
    } else if (!others.empty()) {
      // A default names one handler, without the list's closing ';'.
      if (ValueOf(line).back() != ';') others.pop_back();
      kept.push_back(std::string(key) + "=" + others);
    }
  }
  return Joined(kept);
}

std::optional<std::string> DefaultHandler(std::string_view text, std::string_view mimeType) {
  return FirstHandlerIn(text, kDefaultsGroup, mimeType);
}

std::optional<std::string> CachedHandler(std::string_view text, std::string_view mimeType) {
  return FirstHandlerIn(text, kCacheGroup, mimeType);
}

// True when any key line is left in any group; comments and headers alone give false.
bool HasAnyKey(std::string_view text) {
  for (const std::string& line : Lines(text))
    if (!KeyOf(line).empty()) return true;
  return false;
}

}  // namespace quelda

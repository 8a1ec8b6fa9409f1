/*
 * Splits a bar-separated file filter into name and pattern pairs, and appends a default extension
 * to a chosen path that has none.
 */
#include "platform/common_dialogs.h"

#include <filesystem>

namespace quelda {

std::vector<std::pair<std::string, std::string>> ParseFileFilter(const std::string& filter) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The <= lets a trailing bar yield a final empty part: "A|*.a|" gives "A", "*.a" and "".
  while (start <= filter.size()) {
    const std::size_t bar = filter.find('|', start);
    const std::size_t end = bar == std::string::npos ? filter.size() : bar;
    parts.push_back(filter.substr(start, end - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  // Parts are taken in twos, so an odd last part is ignored, and a pair with empty patterns is
  // dropped: "A||B|*.b" gives only (B, *.b).
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
    if (!parts[i + 1].empty()) pairs.emplace_back(parts[i], parts[i + 1]);
  return pairs;
}

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
  if (path.empty() || extension.empty()) return path;
  // Only the last component is checked, so "a.b/name" still becomes "a.b/name.ext".
  if (std::filesystem::path(path).has_extension()) return path;
  return path + "." + extension;
}

}  // namespace quelda

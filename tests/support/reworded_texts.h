#pragma once

#include <map>
#include <string>

#include "text/lang.h"

namespace quelda {

// Words some texts of the table differently, as a translated table does: each line of an id in
// `words` gets the new text, every other line stays as it was.
inline void RewordTexts(TextTable& texts, const std::map<int, std::string>& words) {
  const std::string bytes = texts.TextsAsBytes();
  std::string reworded;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && equals > 0 &&
        line.find_first_not_of("0123456789") == equals) {
      const auto found = words.find(std::stoi(line.substr(0, equals)));
      if (found != words.end()) line = line.substr(0, equals + 1) + found->second;
    }
    reworded += line + "\r\n";
    start = end + 2;
  }
  texts.SetTextsFromBytes(reworded);
}

}  // namespace quelda

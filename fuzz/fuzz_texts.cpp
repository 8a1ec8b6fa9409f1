// Loads arbitrary bytes as a text table (as "Import text..." does with any file a person picks)
// and looks up the IDs that references may name, with show-IDs on and off.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/lang.h"

namespace {
constexpr int kLookedUpIds[] = {-3,   -2,   -1,   0,    1,    5,     630,
                                1010, 1606, 1752, 2001, 9999, 10000, 10001};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quelda::TextTable lang;
  lang.accountName = [] { return std::string("jo smith"); };
  lang.accountValue = [](int id) { return std::to_string(id); };
  lang.SetTextsFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  for (bool show_ids : {false, true}) {
    lang.SetShowIds(show_ids);
    for (int id : kLookedUpIds) {
      const std::string text = lang.LookupText(id);
      if (text.size() > 4 * quelda::kMaxExpandedTextLength) __builtin_trap();
    }
    for (std::size_t i = 0; i < lang.Lines().size() && i < 64; ++i) {
      const std::string& line = lang.Lines()[i];
      int id = 0;
      for (char c : line.substr(0, line.find('='))) {
        if (c < '0' || c > '9' || id > 100000) break;
        id = id * 10 + (c - '0');
      }
      (void)lang.LookupText(id);
    }
  }
  return 0;
}

/*
 * Copies the page left to right, replacing each "<#" name ">" tag with the callback's text. It
 * stops scanning at the first "<#" with no later ">" and copies the rest unchanged. Example:
 * "<#Name size=2>" asks for "Name".
 */
#include "mailsetup/page_template.h"

namespace quelda {

std::string ExpandPageTemplate(std::string_view page,
                               const std::function<std::string(std::string_view)>& replace) {
  constexpr std::string_view kOpen = "<#";
  std::string out;
  out.reserve(page.size());
  std::size_t at = 0;
  while (at < page.size()) {
    const std::size_t open = page.find(kOpen, at);
    const std::size_t close =
        open == std::string_view::npos ? open : page.find('>', open + kOpen.size());
    if (close == std::string_view::npos) break;
    out.append(page.substr(at, open - at));
    std::string_view tag = page.substr(open + kOpen.size(), close - open - kOpen.size());
    tag = tag.substr(0, tag.find_first_of(" \t\r\n"));
    out.append(replace(tag));
    at = close + 1;
  }
  out.append(page.substr(at));
  return out;
}

}  // namespace quelda

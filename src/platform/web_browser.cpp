#include "platform/web_browser.h"

#include <algorithm>
#include <cctype>

namespace quelda {

namespace {

// Lower-case copy, for finding tags in either case.
std::string Lowered(const std::string& text) {
  std::string lowered = text;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

}  // namespace

std::string BodyInnerHtml(const std::string& page) {
  const std::string lowered = Lowered(page);
  const std::size_t open = lowered.find("<body");
  if (open == std::string::npos) return page;
  const std::size_t start = lowered.find('>', open);
  if (start == std::string::npos) return {};
  std::size_t end = lowered.rfind("</body");
  if (end == std::string::npos || end < start) end = page.size();
  return page.substr(start + 1, end - start - 1);
}

std::string BrowserErrorPage(const std::string& reason) {
  // Starts with a tag, so that no account name can be read from it.
  return "<h1>The page cannot be displayed</h1><p>" + reason + "</p>";
}

}  // namespace quelda

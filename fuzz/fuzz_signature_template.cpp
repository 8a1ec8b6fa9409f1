// The signature template expander from arbitrary bytes, cut at zero bytes into a page template and
// the texts the signature page is made of (the person's display name, the server root, the account
// name and the two hints, which come from the settings, the text table and the server). The
// expander replaces every tag once and never expands a replacement; the signature page carries
// none of those texts into its markup (no quote, angle bracket or tag of theirs survives) and its
// account name reads back from the card's address.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mailsetup/page_template.h"
#include "mailsetup/signature_page.h"
#include "mailsetup/signature_settings.h"

namespace {

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

// A replacement that looks like a tag itself, so that a second expansion would show.
std::string AsTag(std::string_view name) { return "<#" + std::string(name) + ">"; }

// The expansion as the expander promises it, one byte at a time.
std::string ExpectedExpansion(std::string_view page) {
  std::string out;
  for (std::size_t at = 0; at < page.size();) {
    const std::size_t close = page.find('>', at + 2);
    if (page.substr(at, 2) != "<#" || close == std::string_view::npos) {
      out += page[at++];
      continue;
    }
    const std::string_view inside = page.substr(at + 2, close - at - 2);
    out += AsTag(inside.substr(0, inside.find_first_of(" \t\r\n")));
    at = close + 1;
  }
  return out;
}

void CheckExpander(std::string_view page) {
  int calls = 0;
  const std::string out = quelda::ExpandPageTemplate(page, [&](std::string_view name) {
    ++calls;
    return AsTag(name);
  });
  Check(out == ExpectedExpansion(page));
  if (page.find("<#") == std::string_view::npos) Check(calls == 0);
}

std::size_t CountOf(std::string_view text, char c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The account name's escape holds only unreserved bytes and "%XX", and decodes to the name.
void CheckUrlValue(std::string_view name) {
  const std::string escaped = quelda::EscapeUrlValue(name);
  std::string decoded;
  for (std::size_t at = 0; at < escaped.size(); ++at) {
    const char c = escaped[at];
    if (c != '%') {
      Check(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ||
            c == '~');
      decoded += c;
      continue;
    }
    Check(at + 2 < escaped.size() && HexValue(escaped[at + 1]) >= 0 &&
          HexValue(escaped[at + 2]) >= 0);
    decoded += static_cast<char>(HexValue(escaped[at + 1]) * 16 + HexValue(escaped[at + 2]));
    at += 2;
  }
  Check(decoded == name);
}

void CheckSignaturePage(const std::vector<std::string_view>& parts, bool showCard) {
  quelda::SignatureSettings settings;
  settings.ShowCard = showCard;
  const quelda::SignatureSource none;
  const std::string plain = quelda::RenderSignatureHtml(settings, none);

  settings.DisplayName = std::string(parts[1]);
  const quelda::SignatureSource source{std::string(parts[2]), std::string(parts[3]),
                                       std::string(parts[4]), std::string(parts[5])};
  const std::string page = quelda::RenderSignatureHtml(settings, source);
  Check(page.find("<#") == std::string::npos);
  for (const char markup : {'"', '\'', '<', '>'})
    Check(CountOf(page, markup) == CountOf(plain, markup));
  CheckUrlValue(source.accountName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  while (parts.size() < 5) {
    const std::size_t cut = std::min(input.find('\0'), input.size());
    parts.push_back(input.substr(0, cut));
    input.remove_prefix(std::min(cut + 1, input.size()));
  }
  parts.push_back(input);
  CheckExpander(parts[0]);
  CheckSignaturePage(parts, size % 2 == 0);
  return 0;
}

/*
 * Turns text typed on a card into escaped HTML or into http, https and mailto links. Web and
 * banner links share WebLinkFromUtf8, which trims the text, refuses blanks and control bytes, and
 * finds the scheme. It adds a default prefix when there is no scheme, requires something after
 * "://" and percent-encodes any byte outside the URL set. Mail links are checked on the
 * Windows-1252 text, then converted to UTF-8. The local part and the domain are then
 * percent-encoded separately.
 */
#include "server/safe_links.h"

#include <algorithm>
#include <cctype>

#include "base/codepage.h"
#include "document/card_document.h"
#include "server/query.h"
#include "server/server_limits.h"

namespace quelda::server {
namespace {

bool HasControlOrBlank(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Space is byte 32, so blanks are refused along with the control bytes and DEL. Bytes of 128
    // and above pass.
    return byte <= 32 || byte == 127;
  });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // Only the text is lowered, so the prefix must be given in lower case.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// Keeps the characters a URL may hold as they are and percent-encodes the rest (quotes, angle
// brackets, backslashes and non-ASCII bytes), so the link cannot leave its attribute.
std::string EncodeUrlCharacters(std::string_view utf8) {
  // '%' is kept, so escapes already present are not encoded a second time.
  static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&()*+,;=%";
  std::string out;
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || kAllowed.find(c) != std::string_view::npos) {
      out += c;
    } else {
      // Each byte goes through PercentEncode by itself, so a multibyte UTF-8 character is encoded
      // byte by byte.
      out += PercentEncode(std::string_view(&c, 1));
    }
  }
  return out;
}

// The scheme of an address, lower case, when the text starts with one ("name:" before any "/").
std::optional<std::string> SchemeOf(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto slash = text.find_first_of("/?#");
  // A '/', '?' or '#' before the colon puts the colon in the path. For example, "example.com/a:b"
  // has no scheme.
  if (slash != std::string_view::npos && slash < colon) return std::nullopt;
  std::string scheme;
  for (char c : text.substr(0, colon))
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "www.example.com:8080" has a port, not a scheme: a scheme has no dot.
  if (scheme.find('.') != std::string::npos && colon + 1 < text.size() &&
      std::isdigit(static_cast<unsigned char>(text[colon + 1])) != 0) {
    return std::nullopt;
  }
  return scheme;
}

// The scheme is compared in lower case, but the address keeps the case as typed.
std::optional<std::string> WebLinkFromUtf8(std::string_view utf8, std::string_view defaultPrefix) {
  utf8 = Trim(utf8);
  if (utf8.empty() || HasControlOrBlank(utf8)) return std::nullopt;
  const auto scheme = SchemeOf(utf8);
  std::string address;
  if (!scheme) {
    address = std::string(defaultPrefix) + std::string(utf8);
  } else if (*scheme == "http" || *scheme == "https") {
    address = std::string(utf8);
  } else {
    return std::nullopt;
  }
  // Something must follow the scheme.
  const auto hostStart = address.find("://");
  if (hostStart == std::string::npos || hostStart + 3 >= address.size()) return std::nullopt;
  return EncodeUrlCharacters(address);
}

}  // namespace

std::string CardTextHtml(std::string_view windows1252) {
  return EscapeHtml(Windows1252ToUtf8(windows1252));
}

std::optional<std::string> SafeWebLink(std::string_view windows1252) {
  return WebLinkFromUtf8(Windows1252ToUtf8(windows1252), "http://");
}

std::optional<std::string> SafeBannerLink(std::string_view typed, std::string_view protocolChoice) {
  // After trimming, only "1" picks https. Any other value, including an empty one, picks http.
  const std::string_view prefix = Trim(protocolChoice) == "1" ? "https://" : "http://";
  return WebLinkFromUtf8(Windows1252ToUtf8(typed), prefix);
}

bool LooksLikeMailAddress(std::string_view text) {
  text = Trim(text);
  // The length limit counts bytes of the trimmed text.
  if (text.empty() || text.size() > kMaxEmailLength || HasControlOrBlank(text)) return false;
  if (std::count(text.begin(), text.end(), '@') != 1) return false;
  const auto at = text.find('@');
  // The '@' may be neither the first nor the last character.
  if (at == 0 || at + 1 >= text.size()) return false;
  return text.find_first_of("<>\"'\\,;:()[]") == std::string_view::npos;
}

std::optional<std::string> SafeMailLink(std::string_view windows1252) {
  std::string_view text = Trim(windows1252);
  // A "mailto:" prefix in any case is removed once, seven characters.
  if (StartsWithNoCase(text, "mailto:")) text.remove_prefix(7);
  if (!LooksLikeMailAddress(text)) return std::nullopt;
  const std::string utf8 = Windows1252ToUtf8(text);
  // Windows-1252 to UTF-8 leaves ASCII bytes as they are and never produces an '@' inside a
  // multibyte sequence. This finds the one '@' the check above allowed.
  const auto at = utf8.find('@');
  return "mailto:" + PercentEncode(utf8.substr(0, at)) + "@" + PercentEncode(utf8.substr(at + 1));
}

}  // namespace quelda::server

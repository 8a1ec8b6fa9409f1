/*
 * Turns a raw query string into an ordered list of decoded name/value pairs, and offers percent
 * decoding and encoding for single values. Parse splits on '&' and then '=' before it decodes
 * either half, so an encoded '&' or '=' never splits a pair.
 */
#include "server/query.h"

namespace quelda::server {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bound check stops a '%' at or near the end of the text from reading past it.
bool DecodesAt(std::string_view text, std::size_t i) {
  return i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0;
}

// Returned by reference for an empty query, so Key and KeyValue never hand out a temporary.
const std::string kNothing;

}  // namespace

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 3 < text.size() && text[i + 1] == '%' && DecodesAt(text, i + 1)) {
      out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
      i += 3;
    } else if (c == '%' && DecodesAt(text, i)) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Unsigned, so a byte above 127 indexes kHex from 8 to 15; a blank, 0x20, becomes "%20".
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

Query Query::Parse(std::string_view raw) {
  Query query;
  while (!raw.empty()) {
    const auto amp = raw.find('&');
    const std::string_view part = raw.substr(0, amp);
    // Empty pieces from "&&" or a trailing '&' are skipped; a piece without '=' gets an empty
    // value; repeated names are all kept.
    if (!part.empty()) {
      const auto equals = part.find('=');
      std::string name = PercentDecode(part.substr(0, equals));
      std::string value =
          equals == std::string_view::npos ? std::string() : PercentDecode(part.substr(equals + 1));
      query.parameters_.emplace_back(std::move(name), std::move(value));
    }
    if (amp == std::string_view::npos) break;
    raw.remove_prefix(amp + 1);
  }
  return query;
}

const std::string& Query::Key() const {
  return parameters_.empty() ? kNothing : parameters_.front().first;
}

const std::string& Query::KeyValue() const {
  return parameters_.empty() ? kNothing : parameters_.front().second;
}

std::optional<std::string> Query::Get(std::string_view name) const {
  for (const auto& [key, value] : parameters_) {
    // The first match wins, and a name with an empty value gives an empty string, not nullopt.
    if (key == name) return value;
  }
  return std::nullopt;
}

}  // namespace quelda::server

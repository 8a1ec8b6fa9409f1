/*
 * Emits JSON text with commas placed by Value: one goes before any value that is neither first in
 * its container nor just after a key.
 */
#include "json_writer.h"

#include <cstdio>

namespace quelda {

JsonWriter& JsonWriter::Value(std::string_view raw) {
  if (!afterKey_ && !first_) out_ += ',';
  afterKey_ = false;
  first_ = false;
  out_ += raw;
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  String(key);
  out_ += ':';
  afterKey_ = true;
  return *this;
}

void JsonWriter::String(std::string_view utf8) {
  std::string quoted = "\"";
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  Value(quoted);
}

}  // namespace quelda

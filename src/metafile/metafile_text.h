#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quelda::metafile {

// Text of metafile records as UTF-8, with the number of source units (bytes or UTF-16 units) each
// character took, so that the records' per-unit advances can be matched to characters.
struct DecodedText {
  std::string utf8;
  std::vector<std::uint8_t> source_units;
};

// Windows-1252 bytes, as WMF and the ANSI EMF records store them. A NUL ends the text.
DecodedText DecodeWindows1252(std::span<const std::uint8_t> bytes);

// UTF-16LE code units, as the wide EMF records store them. A NUL ends the text; an unpaired
// surrogate becomes U+FFFD. A surrogate pair is one character that owns two source units.
DecodedText DecodeUtf16(std::span<const std::uint8_t> bytes);

}  // namespace quelda::metafile

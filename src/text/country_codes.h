#pragma once

namespace quelda {

// Country codes: the country at position k of the country list has code 10 + 4 * k; 910, the
// United States, is the default country. Card files store the code, never the position.
inline constexpr int kDefaultCountryCode = 910;
constexpr int CountryCodeOfPosition(int position) { return 10 + 4 * position; }
constexpr int CountryPositionOfCode(int code) {
  return (code >= 10 && (code - 10) % 4 == 0) ? (code - 10) / 4 : -1;
}

}  // namespace quelda

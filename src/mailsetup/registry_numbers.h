#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelda {

// A decimal number with an optional fraction ("5", "5.0", "10.25"), nothing otherwise.
std::optional<double> ReadVersionNumber(std::string_view text);

// Of the key names, the one that reads as the largest version number above 0; the first listed
// wins among equal numbers, names that are not numbers ("Common") are skipped. Empty when none.
std::string LargestVersionName(const std::vector<std::string>& names);

// Digits only ("00000002", "3"), small enough to count on; nothing otherwise.
std::optional<std::int64_t> ReadWholeNumber(std::string_view text);

}  // namespace quelda

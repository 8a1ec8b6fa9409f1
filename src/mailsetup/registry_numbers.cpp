/*
 * Parses the numeric key names that programs create in the registry. Version names are read as
 * doubles so the newest can be picked, and digit-only names are read as bounded integers.
 */
#include "mailsetup/registry_numbers.h"

#include <cstdlib>

namespace quelda {

namespace {

// Longer digit runs are not key numbers a program made; refusing them keeps "+ 1" in range.
constexpr std::size_t kMaxWholeNumberDigits = 12;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> ReadVersionNumber(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    for (char c : part)
      if (!IsDigit(c)) return false;
    return true;
  };
  // "." alone splits into two empty parts and is refused, while "5." and ".5" pass, since an empty
  // part counts as all digits.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (!digits(whole) || !digits(fraction)) return std::nullopt;
  return std::strtod(std::string(text).c_str(), nullptr);
}

std::string LargestVersionName(const std::vector<std::string>& names) {
  std::string best;
  double best_number = 0;
  for (const std::string& name : names) {
    const std::optional<double> number = ReadVersionNumber(name);
    // Strict greater-than keeps the first of equal numbers, so "10.0" listed before "10" wins;
    // because best_number starts at 0, "0" is never chosen.
    if (number && *number > best_number) best = name, best_number = *number;
  }
  return best;
}

std::optional<std::int64_t> ReadWholeNumber(std::string_view text) {
  // At most twelve digits keeps the value below 10^12, far from int64 overflow.
  if (text.empty() || text.size() > kMaxWholeNumberDigits) return std::nullopt;
  std::int64_t number = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace quelda

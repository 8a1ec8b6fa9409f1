#pragma once

namespace quelda {

// The units the person measures in: the default card's size and the print sheet follow them.
// Unset counts as inches.
enum class Units : int { kUnset = 0, kInches = 1, kMillimetres = 2 };

}  // namespace quelda

#pragma once

#include <vector>

namespace quelda {

// The text ids whose texts, joined by blanks, make the hint of a code; empty for an unknown code.
std::vector<int> HintTextIds(int code);

}  // namespace quelda

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelda {

// Reads a whole file; false when it cannot be opened or fewer bytes arrive than its size.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);

// Writes bytes to a temporary file beside the target, flushes it to disk and renames it over the
// target, so a failed or interrupted save leaves the previous file as it was. An existing
// target's permissions are kept. False on any error; the temporary file is then removed.
bool WriteFileReplacing(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace quelda

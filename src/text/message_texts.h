#pragma once

namespace quelda {

// Text IDs of messages that more than one command shows.
inline constexpr int kTextOpenFailed = 137;   // "Unable to open the file. ..."
inline constexpr int kTextSaveFailed = 3242;  // "Unable to save the file. ..."

// Messages built from two texts join them with line feed, carriage return.
inline constexpr const char* kMessageLineBreak = "\n\r";

}  // namespace quelda

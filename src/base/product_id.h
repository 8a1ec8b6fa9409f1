#pragma once

#include <cstdint>

namespace quelda {

// The program's product number. It opens every card file, marks what the program itself created
// (the SoftwareID of an installation, of an Outlook Express signature key and of the marker file
// beside an Outlook signature set) and is the body of the send-password request.
inline constexpr std::int32_t kProductId = 2384597;
// The same number as text, as the registry store and the server request carry it.
inline constexpr const char* kProductIdText = "2384597";

}  // namespace quelda

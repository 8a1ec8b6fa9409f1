#pragma once

#include <string_view>

namespace quelda {

// The English text table that ships inside the program (English.txt as built: Windows-1252 lines
// "ID=text" with CR LF line ends).
std::string_view BuiltInTextTable();

}  // namespace quelda

#pragma once

#include <cstdint>
#include <string>

namespace quelda {

class CardDocument;

// The document as JSON, texts converted from Windows-1252 to UTF-8; version is the file's.
std::string DumpDocumentJson(const CardDocument& info, std::int32_t version);

}  // namespace quelda

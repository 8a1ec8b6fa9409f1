#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/registry.h"

namespace quelda {

// REGEDIT4 ".reg" files, with which a person inspects and seeds the registry store:
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Ostrevik Systems\Zindral]
//   @="default value"
//   "units"=dword:00000002
//   "reopen1"="c:\\My Documents\\card.ac"
//
// Lines end in CR LF, texts are Windows-1252 bytes, "\" and '"' inside quotes are escaped with a
// backslash. Strings may also hold "\r" and "\n" escapes, so that texts with line breaks survive.
// Import also understands "[-KEY]" (delete the key) and "NAME"=- (delete the value), ";" comment
// lines, blank lines and LF line ends.

// A file larger than this is refused rather than read.
inline constexpr std::size_t kMaxRegFileBytes = 64u << 20;

struct RegImportResult {
  bool ok = true;
  int line = 0;  // 1-based line of the first fault, 0 when the fault is not a line's
  std::string message;
  explicit operator bool() const { return ok; }
};

// The key with its values and all its subkeys, depth first, subkeys in the store's order.
// Nothing when the key does not exist or cannot be opened.
std::optional<std::string> ExportRegFile(Registry& registry, Hive hive, std::string_view path);

// Applies a whole file as one transaction: either every line takes effect or, at the first bad
// line, none does and the result names that line.
RegImportResult ImportRegFile(Registry& registry, std::string_view text);

}  // namespace quelda

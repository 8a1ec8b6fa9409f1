#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quelda {

// Edits of a mimeapps.list file (the desktop's default and added handlers per file type), done
// on its text so that every line that is not ours stays as it was.

// The text with `entryId` as the default handler of `mimeType` in [Default Applications],
// replacing the type's previous default; the group is added when missing.
std::string WithDefaultHandler(std::string_view text, std::string_view mimeType,
                               std::string_view entryId);

// The text without the given entry ids in any handler list of any group; a key whose list
// becomes empty is dropped.
std::string WithoutEntryIds(std::string_view text, const std::set<std::string>& entryIds);

// The first handler of `mimeType` in the [Default Applications] group.
std::optional<std::string> DefaultHandler(std::string_view text, std::string_view mimeType);

// The first handler of `mimeType` in a mimeinfo.cache file (its [MIME Cache] group), where a
// system-wide install lists its entries.
std::optional<std::string> CachedHandler(std::string_view text, std::string_view mimeType);

// Whether any key is left (groups, blank lines and comments alone are not content).
bool HasAnyKey(std::string_view text);

}  // namespace quelda

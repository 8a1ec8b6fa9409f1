#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quelda {

// Expands a page template whose tags are written "<#" name ">": every tag is replaced by what
// `replace` returns for its name (compared exactly, case included; an unknown tag should give an
// empty text). Whatever follows the name up to ">" after a blank (tag parameters) is dropped. A
// "<#" without a closing ">" stays as it is, and replacements are never expanded again.
std::string ExpandPageTemplate(std::string_view page,
                               const std::function<std::string(std::string_view)>& replace);

}  // namespace quelda

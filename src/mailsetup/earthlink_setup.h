#pragma once

#include <string>
#include <string_view>

#include "mailsetup/setup_result.h"

namespace quelda {

class Registry;

// Makes EarthLink TotalAccess send `page` with new messages: writes the page, the HTML format and
// the replies choice to the mail settings of every dialer profile, and of the identity named (when
// it is not blank) or else of every identity. Without a TotalAccess version nothing is written.
SetupResult SetUpEarthLink(Registry& registry, std::string_view page, bool add_to_replies,
                           const std::string& identity);

}  // namespace quelda

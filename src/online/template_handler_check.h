#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quelda {

class Registry;

// The file type name of templates: the product name with its blanks turned into dots, then
// ".Template" ("Zindral.Template").
std::string TemplateTypeName(std::string_view productName);

// Whether a template that the browser downloads reaches this program. Both halves must hold:
// the template type's exchange rows in the registry store name the program ("Application" is
// "QUELDA") and its conversation ("Topic" is "TirmTemplate"), read without creating a key; and
// the desktop says the program is installed with its entry the default handler of template files
// (`desktopHandlerIsOurs`, which the program gives; a missing one counts as no).
bool IsTemplateHandlerRegistered(Registry& registry, std::string_view productName,
                                 const std::function<bool()>& desktopHandlerIsOurs);

}  // namespace quelda

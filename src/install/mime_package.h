#pragma once

#include <string>

namespace quelda {

// The shared-mime-info package that names the program's file types: cards and banners (*.ac,
// *.ad) as application/x-quelda, templates (*.at) as application/x-quelda-template.
std::string MimePackageText();

}  // namespace quelda

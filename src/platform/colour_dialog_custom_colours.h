#pragma once

#include <string>
#include <vector>

namespace quelda {

// The colour dialog's 16 custom colours as the document holder keeps them: lines "colorA=..." to
// "colorP=..." with the colour in hexadecimal, "FFFFFFFF" (any case) for an empty entry. An empty
// entry stays empty through the dialog, so that it never comes back as a white custom colour.
void LoadDialogCustomColours(const std::vector<std::string>& lines);
std::vector<std::string> SavedDialogCustomColours();

}  // namespace quelda

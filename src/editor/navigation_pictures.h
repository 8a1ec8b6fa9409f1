#pragma once

#include <QPixmap>

#include "editor/navigation_layout.h"

namespace quelda {

// The pictures of the navigation buttons, drawn by the program: a house, two arrows and an upload
// arrow, in colour or in grey for a dimmed button.
QPixmap NavigationPicture(NavigationButton button, bool dimmed);

}  // namespace quelda

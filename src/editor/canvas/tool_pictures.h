#pragma once

#include <QPixmap>

namespace quelda {

// The 16-pixel picture of a tool button, drawn by the program.
QPixmap ToolPicture(int toolCode);

}  // namespace quelda

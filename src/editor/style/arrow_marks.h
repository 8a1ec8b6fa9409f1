#pragma once

#include <QPixmap>

#include "editor/style/picture_bar_state.h"

namespace quelda {

// The pictures of the picture bar's two arrow buttons, drawn by the program: the arrow, its
// dimmed form while busy, and the apply, cancel and invalid marks of a typed percentage.
QPixmap ArrowMarkPicture(ArrowMark mark, bool up);

}  // namespace quelda

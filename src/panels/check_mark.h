#pragma once

#include <QPixmap>

namespace quelda {

// The green tick that page two's steps show beside what is done ("Signed in as", "Card
// deployed", "Settings modified"), drawn at `size` pixels square on a transparent ground.
QPixmap CheckMarkPicture(int size);

}  // namespace quelda

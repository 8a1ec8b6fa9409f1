#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include "imaging/bitmap.h"

namespace quelda {

// The one place where the program's 24-bit pictures meet Qt's images. Both hold rows of red,
// green and blue bytes; every conversion copies, so neither side ever points into the other.

// The picture, or a rectangle of it inside its bounds, as an image of the format asked for.
QImage ToQImage(const Bitmap& bitmap, QImage::Format format = QImage::Format_RGB888);
QImage ToQImage(const Bitmap& bitmap, const QRect& area,
                QImage::Format format = QImage::Format_RGB888);

// Any image as a 24-bit picture; an alpha channel is dropped.
Bitmap ToBitmap(const QImage& image);

// Copies the image's pixels into the picture with its top-left corner at `at`; the caller keeps
// the image inside the picture.
void CopyIntoBitmap(const QImage& image, Bitmap& target, QPoint at);

}  // namespace quelda

#pragma once

#include <QColor>
#include <QString>
#include <string>

#include "imaging/bitmap.h"

class QWidget;

namespace quelda {

inline QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline ColorRef FromQColor(const QColor& c) {
  return MakeColorRef(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                      static_cast<std::uint8_t>(c.blue()));
}

// Fills a widget's background with a colour (panels, strips, splitters).
void PaintBackground(QWidget& widget, ColorRef colour);

// A stored (Windows-1252) text as the widgets show it.
QString ShownText(const std::string& stored);

}  // namespace quelda

/*
 * Sets a widget's background colour through its palette, and converts stored Windows-1252 text to
 * a QString by way of UTF-8.
 */
#include "panels/ui_colours.h"

#include <QPalette>
#include <QWidget>

#include "base/codepage.h"

namespace quelda {

void PaintBackground(QWidget& widget, ColorRef colour) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, ToQColor(colour));
  widget.setPalette(palette);
  // Without auto-fill the palette's window colour is not painted behind the widget.
  widget.setAutoFillBackground(true);
}

QString ShownText(const std::string& stored) {
  return QString::fromUtf8(Windows1252ToUtf8(stored));
}

}  // namespace quelda

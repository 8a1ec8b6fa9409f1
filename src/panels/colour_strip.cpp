/*
 * A widget filled with one window colour that runs onPress when pressed with the left button.
 * Other presses, or any press when onPress is unset, go to QWidget.
 */
#include "panels/colour_strip.h"

#include <QMouseEvent>

#include "panels/ui_colours.h"

namespace quelda {

ColourStrip::ColourStrip(ColorRef colour, QWidget* parent) : QWidget(parent), colour_(colour) {
  SetColour(colour);
}

void ColourStrip::SetColour(ColorRef colour) {
  colour_ = colour;
  PaintBackground(*this, colour);
}

void ColourStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && onPress) {
    onPress();
    return;
  }
  QWidget::mousePressEvent(event);
}

}  // namespace quelda

#pragma once

#include <QWidget>
#include <functional>

#include "imaging/bitmap.h"

namespace quelda {

// A flat panel without bevels filled with one window colour: page borders, splitters, strips.
class ColourStrip : public QWidget {
 public:
  explicit ColourStrip(ColorRef colour, QWidget* parent = nullptr);
  void SetColour(ColorRef colour);
  ColorRef Colour() const { return colour_; }

  // Runs when the strip itself (not a child) is pressed with the left button.
  std::function<void()> onPress;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  ColorRef colour_;
};

}  // namespace quelda

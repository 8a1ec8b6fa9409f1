#pragma once

#include <memory>

namespace quelda {

class TextPainter;

// The program's fonts for a tool without windows: starts a headless Qt GUI application so that
// text is measured exactly as the program measures it.
class CardFonts {
 public:
  CardFonts();
  ~CardFonts();
  const TextPainter* Painter() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quelda

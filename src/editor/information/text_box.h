#pragma once

#include <QLineEdit>
#include <functional>

namespace quelda {

// A text box of the information pages; it reports when it receives the focus, so that its card
// line can be selected on the canvas.
class TextBox final : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::function<void()> onFocusIn;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    if (onFocusIn) onFocusIn();
  }
};

}  // namespace quelda

#pragma once

#include <QFocusEvent>
#include <QLineEdit>
#include <functional>

namespace quelda {

// Whether a text box that receives the focus was chosen by the person. The focus that comes back
// with the main window (after a dialog or another program) is no choice: selecting the box's line
// then would take the selection from what the person selected meanwhile, such as a picture
// just inserted.
inline bool ChosenFocus(const QFocusEvent& event) {
  return event.reason() != Qt::ActiveWindowFocusReason;
}

// A text box of the information pages; it reports when the person gives it the focus, so that its
// card line can be selected on the canvas.
class TextBox final : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::function<void()> onFocusIn;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    if (onFocusIn && ChosenFocus(*event)) onFocusIn();
  }
};

}  // namespace quelda

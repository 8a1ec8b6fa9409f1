#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "panels/panel_button.h"

namespace quelda {

class WindowColours;

// The section bar and the tab bar: a row of buttons, the current one sunk and bold. Each button
// is as wide as its caption in bold plus 16 pixels and as high as the caption plus 7; the bar is
// the button height plus 16 high.
class ButtonBar final : public QWidget {
 public:
  // `current` is 0-based.
  ButtonBar(const std::vector<QString>& captions, int current, const WindowColours& colours,
            QWidget* parent = nullptr);

  int Count() const { return static_cast<int>(buttons_.size()); }
  PanelButton& Button(int index) { return *buttons_[static_cast<std::size_t>(index)]; }
  int Current() const { return current_; }
  ButtonLooks& Looks() { return looks_; }

  std::function<void(int index)> onClick;
  std::function<void(int index)> onHover;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  std::vector<PanelButton*> buttons_;
  ButtonLooks looks_;
  int current_;
};

}  // namespace quelda

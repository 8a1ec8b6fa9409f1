#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "panels/panel_button.h"

namespace quelda {

class TextTable;
class WindowColours;

// The canvas's tool bar: twelve tool buttons from x = 10, 2 pixels apart. The button of
// the active mode looks pressed; the one under the pointer rises and shows its hint.
class CanvasToolBar final : public QWidget {
 public:
  static constexpr int kHeight = 39;
  static constexpr int kButtonWidth = 26;
  static constexpr int kButtonHeight = 22;
  static constexpr int kFirstButtonX = 10;
  static constexpr int kButtonGap = 2;

  CanvasToolBar(const WindowColours& colours, const TextTable& texts, QWidget* parent = nullptr);

  // Runs with the tool code of a clicked button.
  std::function<void(int code)> onTool;
  // Runs with the hint code of the button under the pointer.
  std::function<void(int code)> onHover;

  void ShowMode(int mode);
  // Every button but the active mode's returns to the normal look (the pointer left them).
  void LowerAll();
  PanelButton* Button(int code) const;
  ButtonLooks& Looks() { return looks_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  const WindowColours& colours_;
  std::vector<std::pair<int, PanelButton*>> buttons_;
  ButtonLooks looks_;
  int mode_ = 0;
};

}  // namespace quelda

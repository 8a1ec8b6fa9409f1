/*
 * Lays out a fixed row of caption buttons and ties their clicks and hovers to the bar's callbacks.
 * Each button's width comes from its caption measured in bold, and the buttons are placed left to
 * right with a 2-pixel gap. The current button is drawn sunk, takes no clicks and is left out of
 * the shared hover looks, while every other button is registered with `looks_` so hovering raises
 * it. Moving onto the bar's bare background resets all looks.
 */
#include "editor/information/button_bar.h"

#include <QFontMetrics>
#include <QMouseEvent>

#include "document/window_colours.h"
#include "panels/ui_colours.h"

namespace quelda {

namespace {

constexpr int kCaptionExtraWidth = 16;
constexpr int kCaptionExtraHeight = 7;
constexpr int kBarExtraHeight = 16;
constexpr int kFirstLeft = 8;
constexpr int kGap = 2;

}  // namespace

ButtonBar::ButtonBar(const std::vector<QString>& captions, int current,
                     const WindowColours& colours, QWidget* parent)
    : QWidget(parent), current_(current) {
  PaintBackground(*this, colours.Get(colour_slot::kToolBar));
  setMouseTracking(true);
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int height = metrics.height() + kCaptionExtraHeight;
  int left = kFirstLeft;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    const int index = static_cast<int>(i);
    const bool isCurrent = index == current;
    auto* button = new PanelButton(
        colours.Get(isCurrent ? colour_slot::kActiveTool : colour_slot::kToolButton), this);
    button->SetCaption(captions[i]);
    button->SetBold(isCurrent);
    const int width = metrics.horizontalAdvance(captions[i]) + kCaptionExtraWidth;
    // The top is half the extra height, so 8 pixels are left above and below each button.
    button->setGeometry(left, kBarExtraHeight / 2, width, height);
    // For example a 60-pixel bold caption gives a 76-pixel button at 8, and the next starts at 8 +
    // 76 + 2 = 86.
    left += width + kGap;
    if (isCurrent) {
      button->SetLook(PanelButton::Look::kSunk);
    } else {
      looks_.Add(*button);
      button->onClick = [this, index] {
        if (onClick) onClick(index);
      };
    }
    // The current button still reports its hover to `onHover`, but its look does not change.
    button->onHover = [this, index, isCurrent](PanelButton& hovered) {
      if (!isCurrent) looks_.Hovered(hovered);
      if (onHover) onHover(index);
    };
    buttons_.push_back(button);
  }
  setFixedHeight(height + kBarExtraHeight);
  // `left` already holds the gap after the last button, and the extra 8 pixels match the left
  // margin.
  setMinimumWidth(left + kFirstLeft);
}

void ButtonBar::mouseMoveEvent(QMouseEvent* event) {
  // Moves over a button reach the bar too; only the bar's own background lowers them all.
  if (!childAt(event->position().toPoint())) looks_.ResetAll();
  QWidget::mouseMoveEvent(event);
}

}  // namespace quelda

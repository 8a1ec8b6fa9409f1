/*
 * Lays out one panel button per entry of kToolButtons, left to right and centred in height. Clicks
 * report the tool code through onTool, and hovers report it through onHover. ShowMode gives the
 * active mode's button the active face and a sunk look, and keeps mode_ so that hovers and
 * LowerAll leave that button sunk. Moves over the bar's own background lower every other button.
 */
#include "editor/canvas/canvas_tool_bar.h"

#include <QMouseEvent>

#include "document/window_colours.h"
#include "editor/canvas/canvas_tools.h"
#include "editor/canvas/tool_pictures.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kToolBarColour = colour_slot::kToolBar;
constexpr int kButtonColour = colour_slot::kToolButton;
constexpr int kActiveButtonColour = colour_slot::kActiveTool;

}  // namespace

CanvasToolBar::CanvasToolBar(const WindowColours& colours, const TextTable& texts, QWidget* parent)
    : QWidget(parent), colours_(colours) {
  PaintBackground(*this, colours.Get(kToolBarColour));
  setFixedHeight(kHeight);
  setMouseTracking(true);
  int x = kFirstButtonX;
  // Centres the buttons vertically in the bar.
  const int y = (kHeight - kButtonHeight) / 2;
  for (const ToolButtonLook& tool : kToolButtons) {
    auto* button = new PanelButton(colours.Get(kButtonColour), this);
    // Each button starts kButtonWidth plus kButtonGap to the right of the one before.
    button->setGeometry(x, y, kButtonWidth, kButtonHeight);
    const QPixmap picture = ToolPicture(tool.code);
    button->SetPictures(picture, picture, PanelButton::PictureSide::kLeft);
    button->setToolTip(TextOf(texts, tool.textId));
    // The looks set their own hover handler, which this button's replaces.
    looks_.Add(*button);
    const int code = tool.code;
    button->onClick = [this, code] {
      if (onTool) onTool(code);
    };
    button->onHover = [this, code](PanelButton& hovered) {
      // Hovering the active button leaves all looks as they are.
      if (Button(mode_) != &hovered) {
        looks_.Hovered(hovered);
        // The active mode's button stays pressed.
        if (PanelButton* active = Button(mode_)) active->SetLook(PanelButton::Look::kSunk);
      }
      if (onHover) onHover(code);
    };
    buttons_.emplace_back(code, button);
    x += kButtonWidth + kButtonGap;
  }
}

PanelButton* CanvasToolBar::Button(int code) const {
  // Gives nullptr for a code that has no button, so callers check before using it.
  for (const auto& [buttonCode, button] : buttons_)
    if (buttonCode == code) return button;
  return nullptr;
}

void CanvasToolBar::ShowMode(int mode) {
  mode_ = mode;
  for (const auto& [code, button] : buttons_) {
    const bool active = code == mode;
    // Only the button whose code equals the mode gets the active face and the sunk look.
    button->SetFace(colours_.Get(active ? kActiveButtonColour : kButtonColour));
    button->SetLook(active ? PanelButton::Look::kSunk : PanelButton::Look::kNormal);
  }
}

void CanvasToolBar::LowerAll() {
  for (const auto& [code, button] : buttons_)
    if (code != mode_) button->SetLook(PanelButton::Look::kNormal);
}

// Moves over a button reach the bar too; only the bar's own background lowers the buttons.
void CanvasToolBar::mouseMoveEvent(QMouseEvent* event) {
  if (!childAt(event->position().toPoint())) LowerAll();
  event->accept();
}

}  // namespace quelda

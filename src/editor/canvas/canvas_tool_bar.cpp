#include "editor/canvas/canvas_tool_bar.h"

#include "document/window_colours.h"
#include "editor/canvas/canvas_tools.h"
#include "editor/canvas/tool_pictures.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kToolBarColour = 117;
constexpr int kButtonColour = 122;
constexpr int kActiveButtonColour = 123;

}  // namespace

CanvasToolBar::CanvasToolBar(const WindowColours& colours, const TLang& texts, QWidget* parent)
    : QWidget(parent), colours_(colours) {
  PaintBackground(*this, colours.Get(kToolBarColour));
  setFixedHeight(kHeight);
  setMouseTracking(true);
  int x = kFirstButtonX;
  const int y = (kHeight - kButtonHeight) / 2;
  for (const ToolButtonSpec& spec : kToolButtons) {
    auto* button = new PanelButton(colours.Get(kButtonColour), this);
    button->setGeometry(x, y, kButtonWidth, kButtonHeight);
    const QPixmap picture = ToolPicture(spec.code);
    button->SetPictures(picture, picture, PanelButton::PictureSide::kLeft);
    button->setToolTip(TextOf(texts, spec.textId));
    const int code = spec.code;
    button->onClick = [this, code] {
      if (onTool) onTool(code);
    };
    button->onHover = [this, code](PanelButton& hovered) {
      if (Button(mode_) != &hovered) looks_.Hovered(hovered);
      if (onHover) onHover(code);
    };
    looks_.Add(*button);
    buttons_.emplace_back(code, button);
    x += kButtonWidth + kButtonGap;
  }
}

PanelButton* CanvasToolBar::Button(int code) const {
  for (const auto& [buttonCode, button] : buttons_)
    if (buttonCode == code) return button;
  return nullptr;
}

void CanvasToolBar::ShowMode(int mode) {
  mode_ = mode;
  for (const auto& [code, button] : buttons_) {
    const bool active = code == mode;
    button->SetFace(colours_.Get(active ? kActiveButtonColour : kButtonColour));
    button->SetLook(active ? PanelButton::Look::kSunk : PanelButton::Look::kNormal);
  }
}

void CanvasToolBar::mouseMoveEvent(QMouseEvent* event) {
  looks_.ResetAll();
  ShowMode(mode_);
  QWidget::mouseMoveEvent(event);
}

}  // namespace quelda

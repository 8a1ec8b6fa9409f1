#pragma once

#include <functional>

#include "panels/hosted_panel.h"
#include "panels/panel_button.h"

class QPlainTextEdit;

namespace quelda {

class ColourStrip;
class InterfaceContext;
class WindowColours;

// The "Select a template" window: it says what templates are and sends the person to the
// service's template pages in the web browser, warning first (and offering the install window
// afterwards) when downloaded templates would not reach this program.
class SelectTemplatePanel final : public HostedPanel {
 public:
  // What the window asks of the pop-up host and of the program.
  struct HostActions {
    // Hides the pop-up host window.
    std::function<void()> hide;
    // Closes the window; its panel is disposed a moment later.
    std::function<void()> close;
    // Opens the install window a moment later, after this panel is gone.
    std::function<void()> showInstallWindow;
    // Whether downloaded templates reach this program.
    std::function<bool()> templateHandlerRegistered;
  };

  SelectTemplatePanel(InterfaceContext& ui, const WindowColours& colours, HostActions actions,
                      QWidget* parent = nullptr);

  void InitialisePanel(PanelKind kind) override;
  void ViewTemplatesClick();
  void CancelClick();

  QPlainTextEdit& Pane() const { return *pane_; }
  PanelButton& ViewButton() const { return *view_; }
  PanelButton& CancelButton() const { return *cancel_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  InterfaceContext& ui_;
  const WindowColours& colours_;
  HostActions actions_;
  QPlainTextEdit* pane_;
  ColourStrip* strip_;
  PanelButton* view_;
  PanelButton* cancel_;
  ButtonLooks looks_;
};

}  // namespace quelda

#pragma once

#include <functional>
#include <string>

#include "install/install_program.h"
#include "panels/hosted_panel.h"
#include "panels/panel_button.h"

class QCheckBox;
class QGroupBox;
class QMouseEvent;
class QRadioButton;

namespace quelda {

class ColourStrip;
class HintPane;
class DocumentAccess;
class InterfaceContext;

// The install window: the offer to install the program for this person, shown when a program
// that is not installed is closed (kInstallOffer), when the template window finds no handler for
// templates (kInstall) and at the start of an older installed version (kInstallAtStart). The
// person chooses a desktop icon, the menu entry and the units; the first button installs, the
// second leaves it for later.
class InstallPanel : public HostedPanel {
 public:
  struct Actions {
    // Installs with the chosen desktop icon and menu entry and says how it went.
    std::function<InstallReport(bool desktopIcon, bool startMenu)> install;
    // Applies a units setting (1 inches, 2 millimetres) to the card, the print values and the
    // stored settings.
    std::function<void(int units)> setUnits;
    // Either button, after the window is hidden: `installed` when the program is installed now
    // (a failed install leaves it as it was).
    std::function<void(PanelKind kind, bool installed)> finished;
  };

  InstallPanel(DocumentAccess& document, InterfaceContext& ui, Actions actions,
               QWidget* parent = nullptr);

  void InitialisePanel(PanelKind kind) override;

  // The controls, for tests.
  QCheckBox& DesktopIconBox() { return *desktopIcon_; }
  QCheckBox& StartMenuBox() { return *startMenu_; }
  QRadioButton& InchesButton() { return *inches_; }
  QRadioButton& MillimetresButton() { return *millimetres_; }
  QGroupBox& UnitsGroup() { return *units_; }
  PanelButton& InstallButton() { return *install_; }
  PanelButton& LaterButton() { return *later_; }
  const HintPane& Help() const { return *help_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void BuildWidgets();
  void LayoutWidgets();
  QString HelpText(int textId) const;
  void InstallChosen();
  void LaterChosen();

  DocumentAccess& document_;
  InterfaceContext& ui_;
  Actions actions_;
  bool guard_ = false;
  QCheckBox* desktopIcon_ = nullptr;
  QCheckBox* startMenu_ = nullptr;
  QGroupBox* units_ = nullptr;
  QRadioButton* inches_ = nullptr;
  QRadioButton* millimetres_ = nullptr;
  HintPane* help_ = nullptr;
  ColourStrip* strip_ = nullptr;
  PanelButton* install_ = nullptr;
  PanelButton* later_ = nullptr;
  ButtonLooks looks_;
};

}  // namespace quelda

#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "editor/navigation_layout.h"
#include "panels/panel_button.h"

namespace quelda {

class AccountContext;
class DocumentAccess;
class InterfaceContext;
class PageSwitcher;
class PanelHost;
class StatusDisplay;

// What the navigation panel uses of the main window: the document (its walk position and
// colours), the texts and edition, the page switching, the pop-up host (a step hides it), the
// canvas hint line, and the account name and deploy progress that decide the Deploy button.
struct NavigationServices {
  DocumentAccess& document;
  InterfaceContext& ui;
  PageSwitcher& pages;
  PanelHost& panels;
  StatusDisplay& status;
  AccountContext& account;
};
class PageTwo;

// The navigation panel under the page area: Home, Back, Next and Deploy walk the person through
// the information pages and then through the account, deploy and e-mail steps of page two. Its
// whole state is the current page number, the page level and the deploy progress, so the main
// window may rebuild it at any time.
class NavigationPanel final : public QWidget {
 public:
  explicit NavigationPanel(NavigationServices services, QWidget* parent = nullptr);

  // Colours; with width 0 nothing else. Otherwise captions, button states and layout; returns
  // the button height.
  int BuildNavigationPanel(int width);
  void RefreshNavigation();
  void DimButton(NavigationButton button);
  void UndimButton(NavigationButton button);
  void StartDeployWalk();

  void HomeClick();
  void BackClick();
  void NextClick();
  void DeployClick();

  // Page two while it is shown, else null; the main window that shows the pages tells.
  std::function<PageTwo*()> findPageTwo;

  PanelButton& Button(NavigationButton button) { return *buttons_[Index(button)]; }
  ButtonLooks& Looks() { return looks_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static std::size_t Index(NavigationButton button) { return static_cast<std::size_t>(button) - 1; }
  void SetDimmed(NavigationButton button, bool dimmed);
  void AfterClick();
  bool HasAccount() const;
  PageTwo* CurrentPageTwo() const { return findPageTwo ? findPageTwo() : nullptr; }

  NavigationServices services_;
  std::array<PanelButton*, 4> buttons_{};
  ButtonLooks looks_;
};

}  // namespace quelda

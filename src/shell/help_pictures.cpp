#include "shell/help_pictures.h"

#include <QVBoxLayout>
#include <memory>

#include "editor/information/information_frames.h"
#include "editor/page_one.h"
#include "editor/page_two.h"
#include "online/help_panels.h"
#include "panels/frame_registry.h"
#include "panels/hosted_panel.h"
#include "panels/main_window_services.h"
#include "panels/panel_description.h"
#include "shell/main_window.h"

namespace quelda {

namespace {

using P = HelpPicture;

// Sizes for a window that is not on the screen to measure: the main window before it is shown.
constexpr QSize kFallbackPageSize(1000, 640);
constexpr QSize kFallbackInformationSize(340, 600);

// Lays a widget out at its size without putting it on the screen, and photographs it.
QPixmap Photograph(QWidget& widget, QSize size) {
  widget.setAttribute(Qt::WA_DontShowOnScreen);
  widget.resize(size);
  widget.show();
  return widget.grab();
}

QSize OrFallback(QSize size, QSize fallback) {
  return size.isValid() && !size.isEmpty() ? size : fallback;
}

// An information page as the pane shows it; the page the person was on is put back at once.
QPixmap InformationPagePicture(MainWindow& window, int page) {
  const PageFrames& frames = window.PageFrameBuilders();
  MainWindowServices& services = window.Services();
  PageNavigation& navigation = services.Preferences().navigation;
  const PageNavigation kept = navigation;
  QWidget holder;
  holder.setLayout(new QVBoxLayout);
  holder.layout()->setContentsMargins(0, 0, 0, 0);
  QWidget* pane = PlaceFrame(frames.informationPane, services, holder);
  QPixmap picture;
  if (pane) {
    ShowInformationPageIn(pane, navigation, page);
    PageOne* live = window.CurrentPageOne();
    const QSize size = live && live->LeftFrame() ? live->LeftFrame()->size() : QSize();
    picture = Photograph(holder, OrFallback(size, kFallbackInformationSize));
  }
  delete pane;
  navigation = kept;
  return picture;
}

// Page two with one of its steps; the frames it registers are forgotten again, so a page two on
// the screen keeps answering for its own.
QPixmap PageTwoPicture(MainWindow& window, PageTwo::Step step) {
  MainWindowServices& services = window.Services();
  const FrameRegistry kept = services.Frames();
  const PageNavigation navigation = services.Preferences().navigation;
  QPixmap picture;
  {
    auto page = std::make_unique<PageTwo>(services, window.PageFrameBuilders());
    page->resize(OrFallback(window.PageAreaSize(), kFallbackPageSize));
    page->BuildPageTwo();
    page->ShowStepPage(step);
    picture = Photograph(*page, OrFallback(window.PageAreaSize(), kFallbackPageSize));
  }
  services.Frames() = kept;
  services.Preferences().navigation = navigation;
  return picture;
}

// A window of the pop-up host, built beside it rather than in it (the help window is there).
QPixmap PanelPicture(const PanelRegistry& panels, PanelKind kind) {
  const PanelDescription* description = panels.Find(kind);
  if (!description || !description->build) return {};
  QWidget holder;
  HostedPanel* panel = description->build(&holder);
  if (!panel) return {};
  panel->InitialisePanel(kind);
  const QPixmap picture = Photograph(holder, panel->size());
  panel->CleanUp();
  delete panel;
  return picture;
}

}  // namespace

QPixmap TakeHelpPicture(MainWindow& window, const PanelRegistry& panels, HelpPicture picture) {
  switch (picture) {
    case P::kMainWindow:
    case P::kCard:
      return TakeMainWindowPicture({window.Services(), window.Services(), window.Services()},
                                   picture);
    case P::kNamePage:
      return InformationPagePicture(window, 1);
    case P::kBusinessPage:
      return InformationPagePicture(window, 2);
    case P::kPhonePage:
      return InformationPagePicture(window, 4);
    case P::kAccountStep:
      return PageTwoPicture(window, PageTwo::Step::kAccount);
    case P::kDeployStep:
      return PageTwoPicture(window, PageTwo::Step::kDeploy);
    case P::kEmailProgramStep:
      return PageTwoPicture(window, PageTwo::Step::kEmailProgram);
    case P::kPrintWindow:
      return PanelPicture(panels, PanelKind::kPrint);
    case P::kNone:
      break;
  }
  return {};
}

}  // namespace quelda

/*
 * Hosts every secondary window as a panel inside one top-level window. ShowPanel looks the kind up
 * in the registry, disposes the held panels (or reuses the progress panel for the kept kind) and
 * builds the new one. It then captions the window and hands it to PlaceAndShow to size, place and
 * show it. The request state lives in the attached engine when there is one, otherwise in
 * requestState_, and ShowPanel abandons it. ClosePanel hides at once and leaves disposal to the
 * single-shot close timer; StartActionTimer likewise defers the next ShowPanel and its registered
 * action step to the action timer.
 */
#include "online/popup_host.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "online/help_panels.h"
#include "online/progress_panel.h"
#include "online/request_engine.h"
#include "panels/hosted_panel.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "text/lang.h"

namespace quelda {

namespace {

// Added to the main window's position in PlaceAndShow for every placement except kCentred.
constexpr QPoint kBesideMainWindow(200, 100);

// The File menu's captions of the window colours panel.
constexpr const char* kOpenCaption = "Open";
constexpr const char* kSaveAsCaption = "Save As";
constexpr const char* kDefaultColoursCaption = "Default Colors";

// The request progress windows: each kind with its caption.
struct ProgressWindow {
  PanelKind kind;
  int captionTextId;
  CaptionRule captionRule;
};
// RegisterProgressPanels turns each row into a ProgressPanel description. kBannerImageProgress has
// the rule kUnchanged, so ShowPanel never looks up its text id of 0 and the window keeps its
// previous title.
constexpr ProgressWindow kProgressWindows[] = {
    {PanelKind::kRegisteringProgress, 252 /* Registering a new user... */, CaptionRule::kText},
    {PanelKind::kSignInProgress, 212 /* Sign In */, CaptionRule::kText},
    {PanelKind::kDeployProgress, 309 /* Deploying the card... */, CaptionRule::kText},
    {PanelKind::kKeptProgress, 309 /* Deploying the card... */, CaptionRule::kText},
    {PanelKind::kReminderAddressProgress, 188 /* Set the e-mail address... */,
     CaptionRule::kTextCut},
    {PanelKind::kSendPasswordProgress, 189 /* Send me my password... */, CaptionRule::kTextCut},
    {PanelKind::kDeployPrivateTemplate, 1545 /* Deploying the template... */, CaptionRule::kText},
    {PanelKind::kTemplateDescriptionProgress, 1545 /* Deploying the template... */,
     CaptionRule::kText},
    {PanelKind::kPrintProgress, 1700 /* Print */, CaptionRule::kText},
    {PanelKind::kBannerImageProgress, 0, CaptionRule::kUnchanged},
};

// Every window is a titled, stay-on-top window with a close button; only
// kBesideMainWindowMaximisable adds the maximise button.
Qt::WindowFlags FlagsFor(const PanelDescription& description) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint;
  if (description.placement == PanelPlacement::kBesideMainWindowMaximisable)
    flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

}  // namespace

PopupHost::PopupHost(PopupHostServices services, QWidget* parent)
    : QMainWindow(parent), services_(services), host_(new QWidget(this)) {
  setCentralWidget(host_);
  auto* layout = new QVBoxLayout(host_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // Each File menu action asks FileMenuClient when it is triggered, so it does nothing while no
  // held panel answers the File menu. The menu bar starts hidden, and PlaceAndShow shows it only
  // for such a panel.
  fileMenu_ = menuBar()->addMenu(ShownText(services_.ui.Texts().LookupText(150)));
  fileMenu_->addAction(QString::fromLatin1(kOpenCaption), this, [this] {
    if (HostFileMenuClient* client = FileMenuClient()) client->OpenColoursFile();
  });
  fileMenu_->addAction(QString::fromLatin1(kSaveAsCaption), this, [this] {
    if (HostFileMenuClient* client = FileMenuClient()) client->SaveColoursFile();
  });
  fileMenu_->addAction(QString::fromLatin1(kDefaultColoursCaption), this, [this] {
    if (HostFileMenuClient* client = FileMenuClient()) client->DefaultColours();
  });
  menuBar()->hide();
  // Help and progress panels are both registered here in the constructor, so their kinds are known
  // before the first ShowPanel.
  RegisterHelpPanels(registry_, {services_.document, services_.ui, services_.pages}, *this);
  RegisterProgressPanels();

  // Both timers are single-shot. Starting one again before it fires restarts its interval rather
  // than queueing a second call.
  closeTimer_.setSingleShot(true);
  closeTimer_.setInterval(kCloseDelayMs);
  connect(&closeTimer_, &QTimer::timeout, this, [this] { CloseTimerFired(); });
  actionTimer_.setSingleShot(true);
  actionTimer_.setInterval(kActionTimerMs);
  connect(&actionTimer_, &QTimer::timeout, this, [this] { ActionTimerFired(); });
  // Any application state other than active lowers the window through ApplicationDeactivated.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) ApplicationDeactivated();
          });
}

// Held panels get CleanUp and are deleted before the QMainWindow base destroys host_ and its
// children.
PopupHost::~PopupHost() { DisposePanel(); }

void PopupHost::RegisterProgressPanels() {
  for (const ProgressWindow& window : kProgressWindows) {
    PanelDescription description;
    description.kind = window.kind;
    description.captionTextId = window.captionTextId;
    description.captionRule = window.captionRule;
    // Every progress kind builds the same panel class; the kind later passed to InitialisePanel
    // decides its labels and gauge ranges. Its buttons call back into ClosePanel.
    description.build = [this](QWidget* host) -> HostedPanel* {
      return new ProgressPanel(
          services_.document, services_.ui,
          [this](bool stop, PanelKind kind) { ClosePanel(stop, kind); }, host);
    };
    registry_.Register(std::move(description));
  }
}

// A kind registered without a build function counts as having no panel.
bool PopupHost::HasPanel(PanelKind kind) const {
  const PanelDescription* description = registry_.Find(kind);
  return description && description->build;
}

// The first held panel in creation order that implements HostFileMenuClient wins when several are
// held.
HostFileMenuClient* PopupHost::FileMenuClient() const {
  for (HostedPanel* panel : panels_)
    if (auto* client = dynamic_cast<HostFileMenuClient*>(panel)) return client;
  return nullptr;
}

ProgressPanel* PopupHost::Progress() const {
  for (HostedPanel* panel : panels_)
    if (auto* progress = dynamic_cast<ProgressPanel*>(panel)) return progress;
  return nullptr;
}

// CleanUp runs before each delete, and the list is cleared afterwards so that no deleted pointer
// stays in it.
void PopupHost::DisposePanel() {
  for (HostedPanel* panel : panels_) {
    panel->CleanUp();
    delete panel;
  }
  panels_.clear();
}

// Returns null, leaving the held panels untouched, when there is no build function or the build
// yields nothing. Otherwise earlier panels are hidden, not deleted, so the new panel is the only
// visible one and CurrentPanel returns it.
HostedPanel* PopupHost::CreatePanel(const PanelDescription& description) {
  if (!description.build) return nullptr;
  HostedPanel* panel = description.build(host_);
  if (!panel) return nullptr;
  for (HostedPanel* held : panels_) held->hide();
  host_->layout()->addWidget(panel);
  panels_.push_back(panel);
  panel->InitialisePanel(description.kind);
  return panel;
}

// While an engine is attached, requestState_ is neither read nor written.
AwaitedAnswer PopupHost::RequestState() const {
  return engine_ ? engine_->Awaited() : requestState_;
}

void PopupHost::SetRequestState(AwaitedAnswer state) {
  if (engine_)
    engine_->SetAwaited(state);
  else
    requestState_ = state;
}

void PopupHost::SetSendGauge(int position) {
  if (ProgressPanel* progress = Progress()) progress->UpperGauge().setValue(position);
}

// A maximum above INT_MAX is clamped to it, and a position above the gauge's maximum is clamped to
// that maximum. For example, maximum 0 and position 5000 on a gauge of 100 shows 100, and position
// -1 fills the gauge. repaint draws the gauge immediately instead of waiting for the event loop.
void PopupHost::SetReceiveGauge(std::int64_t position, std::int64_t maximum) {
  ProgressPanel* progress = Progress();
  if (!progress) return;
  QProgressBar& gauge = progress->LowerGauge();
  if (maximum > 0)
    gauge.setMaximum(
        static_cast<int>(std::min<std::int64_t>(maximum, std::numeric_limits<int>::max())));
  gauge.setValue(position < 0
                     ? gauge.maximum()
                     : static_cast<int>(std::min<std::int64_t>(position, gauge.maximum())));
  gauge.repaint();
}

void PopupHost::ShowPanel(PanelKind kind) {
  // Opening any panel abandons the answer under way.
  if (engine_)
    engine_->AbandonRequest();
  else
    requestState_ = AwaitedAnswer::kNothing;
  // The window takes the main window's font, so panels built inside it inherit that font.
  setFont(services_.ui.MainWidget()->font());
  // When the window is visible, this sends a non-spontaneous hide event, so WindowHidden resets
  // panelKind_ and may restore the main window before the new kind is recorded.
  hide();
  panelKind_ = kind;
  const PanelDescription* description = registry_.Find(kind);
  // A kind without a window disposes nothing and shows nothing.
  if (!description) return;
  HostedPanel* panel = nullptr;
  if (kind == PanelKind::kKeptProgress) {
    // The deploy chains switch from the image step to the description step on the same
    // progress panel, or put one on top of the panel that is still held.
    panel = Progress();
    if (panel) {
      // Only the reused progress panel is shown; any other held panel stays held but hidden.
      for (HostedPanel* held : panels_) held->setVisible(held == panel);
      panel->InitialisePanel(kind);
    } else {
      panel = CreatePanel(*description);
    }
  } else {
    // Every other kind drops all held panels, even if building the new one then fails.
    DisposePanel();
    panel = CreatePanel(*description);
  }
  // A failed build leaves the window hidden, with panelKind_ already set to the requested kind.
  if (!panel) return;
  panel->show();

  // kComputed captions are used as given, the other rules pass the caption through ShownText
  // first, and kUnchanged keeps the previous title.
  if (description->captionRule == CaptionRule::kComputed) {
    setWindowTitle(QString::fromStdString(PanelCaption(*description, services_.ui.Texts())));
  } else if (description->captionRule != CaptionRule::kUnchanged) {
    setWindowTitle(ShownText(PanelCaption(*description, services_.ui.Texts())));
  }
  PlaceAndShow(*description, *panel);
}

void PopupHost::PlaceAndShow(const PanelDescription& description, HostedPanel& panel) {
  // The menu bar's height is added to the window height, so the panel keeps its full size below
  // it.
  const bool fileMenu = dynamic_cast<HostFileMenuClient*>(&panel) != nullptr;
  menuBar()->setVisible(fileMenu);
  setWindowFlags(FlagsFor(description));
  // A panel that has not been sized yet is measured by its size hint. For example, a 380 by 80
  // panel with a 20-pixel menu bar gives a 380 by 100 window.
  const QSize panelSize = panel.size().isEmpty() ? panel.sizeHint() : panel.size();
  const int menuHeight = fileMenu ? menuBar()->sizeHint().height() : 0;
  const QSize windowSize(panelSize.width(), panelSize.height() + menuHeight);
  if (description.placement == PanelPlacement::kBesideMainWindowMaximisable) {
    // A window with a maximise button can be enlarged; it never gets smaller than its panel.
    setMinimumSize(windowSize);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(windowSize);
  } else {
    setFixedSize(windowSize);
  }
  if (description.placement != PanelPlacement::kCentred)
    move(services_.ui.MainWidget()->pos() + kBesideMainWindow);
  // Every kind ends centred on the screen.
  const QScreen* screen = services_.ui.MainWidget()->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  // Clears a maximised or minimised state left over from an earlier panel.
  setWindowState(Qt::WindowNoState);
  show();
  // Recorded last, after any hide during placement has reset it to kNone.
  panelKind_ = description.kind;
}

// Disposal waits for the close timer, so the panel whose button called this is not deleted while
// its click handler is still running.
void PopupHost::ClosePanel(bool stopRequest, PanelKind kind) {
  hide();
  for (HostedPanel* panel : panels_)
    if (dynamic_cast<HostFileMenuClient*>(panel)) panel->hide();
  // On the print progress, both Close and Stop only raise printCancelRequested and never touch the
  // request state.
  if (kind == PanelKind::kPrintProgress) {
    printCancelRequested = true;
  } else if (stopRequest) {
    if (engine_)
      engine_->StopRequest();
    else
      requestState_ = AwaitedAnswer::kNothing;
  }
  // Close leaves the request alone: its answer is still handled and the chain's next step still
  // comes.
  closeTimer_.start();
}

void PopupHost::CloseTimerFired() {
  // Stopping the timer also covers direct calls, so a pending timeout cannot dispose a second time
  // later.
  closeTimer_.stop();
  DisposePanel();
  if (services_.panels.SettingsRun()) services_.panels.TerminateProgram();
}

void PopupHost::StartActionTimer(PanelKind nextPanelKind) {
  // A second call before the timer fires replaces the stored kind, so only the last kind is shown.
  nextPanelKind_ = nextPanelKind;
  hide();
  actionTimer_.start();
}

void PopupHost::ActionTimerFired() {
  actionTimer_.stop();
  // The kind is cleared before ShowPanel, so NextPanelKind reads kNone during the show and the
  // step. The step runs after its panel exists, so it can drive the progress gauges.
  const PanelKind kind = nextPanelKind_;
  nextPanelKind_ = PanelKind::kNone;
  ShowPanel(kind);
  if (auto step = actionSteps_.find(kind); step != actionSteps_.end() && step->second)
    step->second();
}

void PopupHost::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  // Only hides made by the program count; hides from the window system, such as minimising, leave
  // panelKind_ as it is.
  if (!event->spontaneous()) WindowHidden();
}

void PopupHost::WindowHidden() {
  panelKind_ = PanelKind::kNone;
  // The main window comes back when it was minimised; a closed main window stays closed.
  if (QWidget* main = services_.ui.MainWidget(); main && main->isMinimized()) main->showNormal();
}

void PopupHost::ApplicationDeactivated() {
  if (!isVisible()) return;
  // Behind the main window: a stay-on-top pop-up must not float over other programs.
  lower();
}

}  // namespace quelda

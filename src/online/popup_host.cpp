#include "online/popup_host.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "online/panel_kinds.h"
#include "online/progress_panel.h"
#include "online/request_engine.h"
#include "panels/hosted_panel.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr QPoint kBesideMainWindow(200, 100);

// The File menu's captions of the window colours panel.
constexpr const char* kOpenCaption = "Open";
constexpr const char* kSaveAsCaption = "Save As";
constexpr const char* kDefaultColoursCaption = "Default Colors";

Qt::WindowFlags FlagsFor(const PanelKindInfo& info) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint;
  if (info.maximiseBox) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

}  // namespace

PopupHost::PopupHost(MainWindowServices& services, QWidget* parent)
    : QMainWindow(parent), services_(services), host_(new QWidget(this)) {
  setCentralWidget(host_);
  auto* layout = new QVBoxLayout(host_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  fileMenu_ = menuBar()->addMenu(ShownText(services_.Texts().LookupText(150)));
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

  closeTimer_.setSingleShot(true);
  closeTimer_.setInterval(kCloseDelayMs);
  connect(&closeTimer_, &QTimer::timeout, this, [this] { CloseTimerFired(); });
  actionTimer_.setSingleShot(true);
  actionTimer_.setInterval(kActionTimerMs);
  connect(&actionTimer_, &QTimer::timeout, this, [this] { ActionTimerFired(); });
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) ApplicationDeactivated();
          });
}

PopupHost::~PopupHost() { DisposePanel(); }

void PopupHost::RegisterPanel(int kind, PanelFactory factory) {
  factories_[kind] = std::move(factory);
}

bool PopupHost::HasPanel(int kind) const {
  const std::optional<PanelKindInfo> info = FindPanelKind(kind);
  return info && (info->isProgress || factories_.count(kind) > 0);
}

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

void PopupHost::DisposePanel() {
  for (HostedPanel* panel : panels_) {
    panel->CleanUp();
    delete panel;
  }
  panels_.clear();
}

HostedPanel* PopupHost::CreatePanel(int kind) {
  const std::optional<PanelKindInfo> info = FindPanelKind(kind);
  if (!info) return nullptr;
  HostedPanel* panel = nullptr;
  if (info->isProgress) {
    panel = new ProgressPanel(
        services_, [this](bool stop, int panelKind) { ClosePanel(stop, panelKind); }, host_);
  } else if (auto factory = factories_.find(kind); factory != factories_.end()) {
    panel = factory->second(kind, host_);
  }
  if (!panel) return nullptr;
  for (HostedPanel* held : panels_) held->hide();
  host_->layout()->addWidget(panel);
  panels_.push_back(panel);
  panel->InitialisePanel(kind);
  return panel;
}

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

void PopupHost::ShowPanel(int kind) {
  // Opening any panel abandons the answer under way.
  if (engine_)
    engine_->AbandonRequest();
  else
    requestState_ = AwaitedAnswer::kNothing;
  setFont(services_.MainWidget()->font());
  hide();
  panelKind_ = kind;
  const std::optional<PanelKindInfo> info = FindPanelKind(kind);
  // A kind outside the table disposes nothing and shows nothing.
  if (!info) return;
  HostedPanel* panel = nullptr;
  if (kind == panel_kind::kKeptProgress) {
    // The deploy chains switch from the image step to the description step on the same
    // progress panel, or put one on top of the panel that is still held.
    panel = Progress();
    if (panel) {
      for (HostedPanel* held : panels_) held->setVisible(held == panel);
      panel->InitialisePanel(kind);
    } else {
      panel = CreatePanel(kind);
    }
  } else {
    DisposePanel();
    panel = CreatePanel(kind);
  }
  if (!panel) return;
  panel->show();

  if (info->captionRule == CaptionRule::kSignatureFile) {
    if (signatureCaption) setWindowTitle(QString::fromStdString(signatureCaption(kind)));
  } else if (info->captionRule != CaptionRule::kUnchanged) {
    setWindowTitle(ShownText(PanelCaption(*info, services_.Texts())));
  }
  PlaceAndShow(kind, *panel);
}

void PopupHost::PlaceAndShow(int kind, HostedPanel& panel) {
  const std::optional<PanelKindInfo> info = FindPanelKind(kind);
  const bool fileMenu = kind == panel_kind::kWindowColours;
  menuBar()->setVisible(fileMenu);
  setWindowFlags(FlagsFor(*info));
  const QSize panelSize = panel.size().isEmpty() ? panel.sizeHint() : panel.size();
  const int menuHeight = fileMenu ? menuBar()->sizeHint().height() : 0;
  const QSize windowSize(panelSize.width(), panelSize.height() + menuHeight);
  if (info->maximiseBox) {
    // A window with a maximise button can be enlarged; it never gets smaller than its panel.
    setMinimumSize(windowSize);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(windowSize);
  } else {
    setFixedSize(windowSize);
  }
  if (info->besideMainWindow) move(services_.MainWidget()->pos() + kBesideMainWindow);
  // Every kind ends centred on the screen.
  const QScreen* screen = services_.MainWidget()->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  setWindowState(Qt::WindowNoState);
  show();
  panelKind_ = kind;
}

void PopupHost::ClosePanel(bool stopRequest, int kind) {
  hide();
  for (HostedPanel* panel : panels_)
    if (dynamic_cast<HostFileMenuClient*>(panel)) panel->hide();
  if (kind == panel_kind::kPrintProgress) {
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
  closeTimer_.stop();
  DisposePanel();
  if (services_.SettingsRun()) services_.TerminateProgram();
}

void PopupHost::StartActionTimer(int nextPanelKind) {
  nextPanelKind_ = nextPanelKind;
  hide();
  actionTimer_.start();
}

void PopupHost::ActionTimerFired() {
  actionTimer_.stop();
  const int kind = nextPanelKind_;
  nextPanelKind_ = 0;
  ShowPanel(kind);
  if (auto step = actionSteps_.find(kind); step != actionSteps_.end() && step->second)
    step->second();
}

void PopupHost::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  if (!event->spontaneous()) WindowHidden();
}

void PopupHost::WindowHidden() {
  panelKind_ = 0;
  // The main window comes back when it was minimised; a closed main window stays closed.
  if (QWidget* main = services_.MainWidget(); main && main->isMinimized()) main->showNormal();
}

void PopupHost::ApplicationDeactivated() {
  if (!isVisible()) return;
  // Behind the main window: a stay-on-top pop-up must not float over other programs.
  lower();
}

}  // namespace quelda

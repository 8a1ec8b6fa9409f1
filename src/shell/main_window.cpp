#include "shell/main_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "document/card_document.h"
#include "document/text_table_labels.h"
#include "editor/canvas/card_canvas.h"
#include "editor/information/information_frames.h"
#include "editor/navigation_panel.h"
#include "editor/page_one.h"
#include "editor/page_two.h"
#include "online/deployed_card_page.h"
#include "online/popup_host.h"
#include "panels/colour_strip.h"
#include "panels/ui_colours.h"
#include "platform/qt_text_painter.h"
#include "print/print_settings_registry.h"
#include "shell/mail_wiring.h"
#include "shell/online_wiring.h"
#include "shell/panel_registrations.h"
#include "text/countries.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kMessageStripHeight = 24;
constexpr int kMessageFontPixels = 19;
constexpr int kStatusPanelWidth = 1024;

}  // namespace

TForm1::TForm1(MainWindowEnvironment environment, QWidget* parent)
    : QMainWindow(parent), env_(std::move(environment)) {
  for (QTimer* timer : {&timer1_, &timer2_, &timer4_, &timer5_}) {
    timer->setSingleShot(true);
    timer->setInterval(kTimerMs);
  }
  connect(&timer1_, &QTimer::timeout, this, [this] { Timer1Fired(); });
  connect(&timer2_, &QTimer::timeout, this, [this] { Timer2Fired(); });
  connect(&timer4_, &QTimer::timeout, this, [this] { Timer4Fired(); });
  connect(&timer5_, &QTimer::timeout, this, [this] { Timer5Fired(); });
  if (!env_.frames.canvas) env_.frames.canvas = BuildCanvas;
  if (!env_.frames.informationPane) env_.frames.informationPane = BuildInformationPaneFrame;
  if (!env_.frames.bannerPane) env_.frames.bannerPane = BuildBannerPaneFrame;
  // The account frames come from the online wiring, which exists once the pop-up host does.
  if (!env_.frames.accountSteps)
    env_.frames.accountSteps = [this](MainWindowServices&, QWidget* parent) -> QWidget* {
      return online_ ? online_->BuildAccountSteps(parent) : nullptr;
    };
  if (!env_.frames.accountPage)
    env_.frames.accountPage = [this](MainWindowServices&, QWidget* parent) -> QWidget* {
      return online_ ? online_->BuildAccountPage(parent) : nullptr;
    };
  if (!env_.frames.accountIntro)
    env_.frames.accountIntro = [this](MainWindowServices&, QWidget* parent) -> QWidget* {
      return online_ ? online_->BuildAccountIntro(parent) : nullptr;
    };
  if (!env_.frames.deployPage) env_.frames.deployPage = BuildDeployedCardPage;
  if (!env_.frames.emailProgramPage)
    env_.frames.emailProgramPage = [this](MainWindowServices&, QWidget* pane) -> QWidget* {
      return mail_ ? mail_->BuildEmailProgramPage(pane) : nullptr;
    };
  FormCreate();
}

TForm1::~TForm1() {
  SaveWindowSettings();
  if (settings_ && info_) settings_->WriteCustomColours(preferences_.customColours);
  pictureSource_ = Bitmap();
  if (document_) document_->RemoveListener(this);
  DisposePageOne();
  DisposePageTwo();
  delete navigation_;
  navigation_ = nullptr;
}

void TForm1::AttachPopupHost(TFormX& popup) {
  popup_ = &popup;
  online_ = std::make_unique<OnlineWiring>(*this, popup, env_.browser, env_.timers);
  if (env_.registry) mail_ = std::make_unique<MailWiring>(*this, popup, env_.clipboard);
  RegisterProgramPanels(popup, *this);
}

void TForm1::BuildLayout() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  splitter_ = new QSplitter(Qt::Vertical, central);
  splitter_->setHandleWidth(kSplitterHeight);
  pageArea_ = new QWidget(splitter_);
  auto* pageLayout = new QVBoxLayout(pageArea_);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  messageStrip_ = new ColourStrip(0, splitter_);
  messageLabel_ = new QLabel(messageStrip_);
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(kMessageFontPixels);
  messageLabel_->setFont(arial);
  auto* messageLayout = new QVBoxLayout(messageStrip_);
  messageLayout->setContentsMargins(4, 0, 4, 0);
  messageLayout->addWidget(messageLabel_);
  splitter_->setStretchFactor(0, 1);
  splitter_->setCollapsible(0, false);
  splitter_->setSizes({400, kMessageStripHeight});
  layout->addWidget(splitter_, 1);

  navigationStrip_ = new ColourStrip(0, central);
  auto* navigationLayout = new QVBoxLayout(navigationStrip_);
  navigationLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(navigationStrip_);
  setCentralWidget(central);

  statusPanel_ = new QLabel(statusBar());
  statusPanel_->setMinimumWidth(kStatusPanelWidth);
  statusBar()->addWidget(statusPanel_);
}

void TForm1::ColourStrips() {
  const WindowColours& colours = preferences_.windowColours;
  ColourSplitter(*splitter_, static_cast<unsigned>(colours.Get(121)));
  messageStrip_->SetColour(colours.Get(126));
}

void TForm1::BuildNavigation() {
  delete navigation_;
  navigation_ = new TControls1(*this, navigationStrip_);
  navigationStrip_->layout()->addWidget(navigation_);
  const int width = navigationStrip_->width() > 0 ? navigationStrip_->width() : this->width();
  const int height = navigation_->BuildNavigationPanel(width);
  navigationStrip_->setFixedHeight(2 * height - kSplitterHeight);
  navigation_->show();
}

void TForm1::DisposePageOne() {
  if (!page1_) return;
  rememberedPage_ = info_ ? preferences_.navigation.page : rememberedPage_;
  delete page1_;
  page1_ = nullptr;
}

void TForm1::DisposePageTwo() {
  delete page2_;
  page2_ = nullptr;
}

void TForm1::DocumentChanged(const DocumentChange& change) {
  if (change.kind == DocumentChangeKind::kFileState) {
    UpdateTitle();
    RebuildReopenMenu();
    return;
  }
  if (page1_ && page1_->RightFrame()) page1_->RightFrame()->update();
}

void TForm1::ShowInformationPage(int page) {
  ShowInformationPageIn(page1_ ? page1_->LeftFrame() : nullptr, preferences_.navigation, page);
  if (navigation_) navigation_->RefreshNavigation();
}

void TForm1::RefreshNavigation() {
  if (navigation_) navigation_->RefreshNavigation();
}

void TForm1::TerminateProgram() {
  terminateRequested_ = true;
  if (env_.terminate) env_.terminate();
}

void TForm1::HidePopup() {
  if (!popup_) return;
  popup_->hide();
  timer4_.start();
}

void TForm1::ShowCanvasHint(int code) {
  lastCanvasHint_ = code;
  if (TFrame3* canvas = FindCanvas(*this)) canvas->ShowHintText(code);
}

void TForm1::ShowStatusText(const std::string& text) {
  if (statusPanel_) statusPanel_->setText(ShownText(text));
}

bool TForm1::StatusShowsCoordinates() const {
  return menus_.positionCoordinates && menus_.positionCoordinates->isChecked();
}

bool TForm1::StatusShowsColourBlend() const {
  return menus_.colourBlend && menus_.colourBlend->isChecked();
}

void TForm1::SetHintsShown(bool shown) {
  showHints_ = shown;
  if (menus_.showHints) menus_.showHints->setChecked(shown);
}

void TForm1::EnableCurrentStyleCommand(bool enabled) {
  if (menus_.asCurrentStyle) menus_.asCurrentStyle->setEnabled(enabled);
}

void TForm1::EnableShowHintsCommand(bool enabled) {
  if (menus_.showHints) menus_.showHints->setEnabled(enabled);
}

void TForm1::ShowPanel(int kind) {
  if (popup_) popup_->ShowPanel(kind);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (env_.registry) WritePrintSettings(*env_.registry, printSettings_);
  if (closeConfirmed_ || RunClosingSteps()) {
    closeConfirmed_ = true;
    event->accept();
    if (popup_) popup_->hide();
    TerminateProgram();
    return;
  }
  event->ignore();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // While stay on top is on, every resize sets the topmost state again.
  if (stayOnTop_ && !(windowFlags() & Qt::WindowStaysOnTopHint))
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

}  // namespace quelda

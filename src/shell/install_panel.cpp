/*
 * A hosted panel that offers to install the program. It has checkboxes for a desktop icon and a
 * start-menu entry, an inches or millimetres choice, a hint pane, and two buttons on a colour
 * strip. The constructor builds the widgets once. InitialisePanel must follow, because it sets the
 * colours, texts, captions, default checks and layout for the panel kind. The install button calls
 * actions_.install with the two check states, warns on failure, then reports to actions_.finished;
 * the later button reports false. guard_ keeps the units callback quiet while InitialisePanel sets
 * the radio buttons.
 */
#include "shell/install_panel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include "document/card_document.h"
#include "document/units.h"
#include "panels/colour_strip.h"
#include "panels/hint_pane.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "platform/dialogs.h"
#include "shell/install_messages.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextDesktopIcon = 591;    // Add an icon to the desktop
constexpr int kTextStartMenu = 592;      // Add to the start menu
constexpr int kTextYes = 593;            // Yes
constexpr int kTextCancel = 594;         // Cancel
constexpr int kTextInstallNow = 1002;    // Install now
constexpr int kTextInstallLater = 1003;  // Install later
constexpr int kHelpNotInstalled = 1560;
constexpr int kHelpNewVersion = 1561;
constexpr int kTextPreferUnits = 1751;  // I prefer to use...
constexpr int kHelpUnits = 1752;
constexpr int kTextInches = 1742;
constexpr int kTextMillimetres = 1743;

// Said after the product name when the install failed, before what went wrong.

constexpr int kMargin = 10;
constexpr int kControlsWidth = 230;
constexpr int kHelpWidth = 220;
// 3 * 10 + 230 + 220 = 480: margins at left, between the two columns, and at right.
constexpr int kPanelWidth = 3 * kMargin + kControlsWidth + kHelpWidth;
constexpr int kRowHeight = 24;
constexpr int kGap = 6;

}  // namespace

InstallPanel::InstallPanel(DocumentAccess& document, InterfaceContext& ui, Actions actions,
                           QWidget* parent)
    : HostedPanel(parent), document_(document), ui_(ui), actions_(std::move(actions)) {
  // Tracking makes mouseMoveEvent fire without a button held, so the looks and the hint reset
  // whenever the pointer crosses the panel itself.
  setMouseTracking(true);
  BuildWidgets();
}

void InstallPanel::BuildWidgets() {
  desktopIcon_ = new QCheckBox(this);
  startMenu_ = new QCheckBox(this);
  units_ = new QGroupBox(this);
  inches_ = new QRadioButton(units_);
  millimetres_ = new QRadioButton(units_);
  // The pair is exclusive as children of one group box; the choice takes effect at once.
  connect(millimetres_, &QRadioButton::toggled, this, [this](bool on) {
    // guard_ stops InitialisePanel's own setChecked, which also emits toggled, from writing the
    // document's units back.
    if (!guard_ && actions_.setUnits)
      actions_.setUnits(static_cast<int>(on ? Units::kMillimetres : Units::kInches));
  });
  help_ = new HintPane(
      0, [this](int id) { return HelpText(id); }, this);
  help_->setWordWrap(true);
  help_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  help_->Attach(*units_, kHelpUnits);
  // Both checkboxes share the not-installed hint; only the units group has a hint of its own.
  for (QWidget* other : {static_cast<QWidget*>(desktopIcon_), static_cast<QWidget*>(startMenu_)})
    help_->Attach(*other, kHelpNotInstalled);

  strip_ = new ColourStrip(0, this);
  install_ = new PanelButton(0, strip_);
  later_ = new PanelButton(0, strip_);
  for (PanelButton* button : {install_, later_}) {
    button->SetBold(true);
    // Registered so that ResetAll in mouseMoveEvent covers both buttons.
    looks_.Add(*button);
  }
  install_->onClick = [this] { InstallChosen(); };
  later_->onClick = [this] { LaterChosen(); };
}

QString InstallPanel::HelpText(int textId) const {
  const TextTable& texts = ui_.Texts();
  // At the start of an older version the window first says that this one is new.
  if (textId == kHelpNotInstalled && Kind() == PanelKind::kInstallAtStart)
    return TextOf(texts, kHelpNewVersion) + QStringLiteral(" ") + TextOf(texts, kHelpNotInstalled);
  return TextOf(texts, textId);
}

void InstallPanel::InitialisePanel(PanelKind kind) {
  // The base comes first, so Kind() already gives the new kind when HelpText and the captions use
  // it.
  HostedPanel::InitialisePanel(kind);
  const TextTable& texts = ui_.Texts();
  const WindowColours& colours = document_.Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  help_->SetColour(colours.Get(colour_slot::kHint));
  strip_->SetColour(colours.Get(colour_slot::kStrip));
  for (PanelButton* button : {install_, later_})
    button->SetFace(colours.Get(colour_slot::kStripButton));

  desktopIcon_->setText(TextOf(texts, kTextDesktopIcon));
  startMenu_->setText(TextOf(texts, kTextStartMenu));
  units_->setTitle(QStringLiteral(" ") + TextOf(texts, kTextPreferUnits) + QStringLiteral(" "));
  inches_->setText(TextOf(texts, kTextInches));
  millimetres_->setText(TextOf(texts, kTextMillimetres));
  // An offer gets Yes and Cancel; any other kind gets Install now and Install later.
  const bool offer = kind == PanelKind::kInstallOffer;
  install_->SetCaption(TextOf(texts, offer ? kTextYes : kTextInstallNow));
  later_->SetCaption(TextOf(texts, offer ? kTextCancel : kTextInstallLater));

  guard_ = true;
  // Both boxes are checked again at every initialise, whatever was chosen last time; the units
  // come from the document.
  desktopIcon_->setChecked(true);
  startMenu_->setChecked(true);
  (document_.Info().GetUnits() == Units::kMillimetres ? millimetres_ : inches_)->setChecked(true);
  guard_ = false;
  // Shown after the texts are set, so at kInstallAtStart the hint already carries the new-version
  // text in front.
  help_->ShowText(kHelpNotInstalled);
  LayoutWidgets();
}

void InstallPanel::InstallChosen() {
  InstallReport report;
  if (actions_.install)
    report = actions_.install(desktopIcon_->isChecked(), startMenu_->isChecked());
  // A failed install is said as such; the window goes on as after a successful one.
  if (!report.ok) {
    Dialogs& dialogs = ui_.GetDialogs();
    const DialogOwnerScope owner(dialogs, window());
    dialogs.Ask(MessageKind::kWarning, MessageButtons::kOk, InstallFailedText(report, ui_.Texts()));
  }
  // finished gets report.ok, so the caller learns whether the install worked even though the panel
  // carries on the same way.
  if (actions_.finished) actions_.finished(Kind(), report.ok);
}

void InstallPanel::LaterChosen() {
  // Later always counts as not installed, for either kind.
  if (actions_.finished) actions_.finished(Kind(), false);
}

void InstallPanel::LayoutWidgets() {
  int y = kMargin;
  for (QCheckBox* check : {desktopIcon_, startMenu_}) {
    check->setGeometry(kMargin, y, kControlsWidth, kRowHeight);
    y += kRowHeight;
  }
  y += kGap;
  // 2 * 24 + 2 * 6 + 12 = 72. The checkboxes end at y 58, so the group spans 64 to 136, its radios
  // sit at 18 and 42 inside it, and y becomes 146.
  const int groupHeight = 2 * kRowHeight + 2 * kGap + kRowHeight / 2;
  units_->setGeometry(kMargin, y, kControlsWidth, groupHeight);
  inches_->setGeometry(kMargin, kRowHeight - kGap, kControlsWidth - 2 * kMargin, kRowHeight);
  millimetres_->setGeometry(kMargin, 2 * kRowHeight - kGap, kControlsWidth - 2 * kMargin,
                            kRowHeight);
  y += groupHeight + kMargin;
  // The hint column starts at x 250 and, with y at 146, is 126 high, level with the controls.
  help_->setGeometry(2 * kMargin + kControlsWidth, kMargin, kHelpWidth, y - 2 * kMargin);

  const int stripHeight = PlaceButtonStrip(*strip_, {install_, later_}, kPanelWidth, y);
  // The panel is fixed at 480 wide, with the strip's returned height added below y.
  setFixedSize(kPanelWidth, y + stripHeight);
}

void InstallPanel::mouseMoveEvent(QMouseEvent* event) {
  looks_.ResetAll();
  // Moving over the panel itself puts back the general not-installed hint.
  help_->ShowText(kHelpNotInstalled);
  HostedPanel::mouseMoveEvent(event);
}

}  // namespace quelda

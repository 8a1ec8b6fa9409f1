/*
 * A hosted pop-up panel shows the banner as it will be uploaded, beside a destination group
 * (protocol, address, a Use box, Apply and Test) and a help area, with Deploy and Cancel in a
 * strip below. Widgets are built once in the constructor. Each time the window opens,
 * InitialisePanel fills them from the banner settings held by the document, sizes the panel from
 * the card and renders the preview. Every change a person makes is written straight into the
 * document through StoreSetting, while Apply, Deploy and Cancel are passed on through the
 * HostActions callbacks. Hovered controls choose the help text through topics_.
 */
#include "online/deploy_banner_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "base/codepage.h"
#include "controllers/banner_settings.h"
#include "document/card_document.h"
#include "imaging/qt/qimage_conversion.h"
#include "online/deployed_card_page.h"
#include "panels/colour_strip.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kPreviewMargin = 10;
constexpr int kLeftColumnMaximum = 420;
// A preview this high or higher makes the panel the button strip + 20 + 400 high.
constexpr int kTallPreview = 400;
constexpr int kTallPanelExtra = 420;
constexpr int kDestinationWidth = 230;
constexpr int kHelpWidth = 180;
constexpr int kMargin = 8;
constexpr int kButtonPadding = 32;
constexpr int kButtonExtraHeight = 9;
constexpr int kButtonSpacing = 10;
constexpr int kBottomStripExtra = 16;
// The destination group, its rows and buttons, need at least this much height.
constexpr int kDestinationMinimumHeight = 190;

constexpr int kTextDeploy = 3002;
constexpr int kTextDestination = 3003;
constexpr int kTextUse = 3008;
constexpr int kTextTest = 3009;
constexpr int kTextApply = 3012;
constexpr int kTextCancel = 394;
constexpr const char* kProtocols[] = {"http://", "https://"};
constexpr const char* kNotAWebAddress =
    "The destination is not a web address that can be opened:\n\n";

// Blocking the box's signals keeps a change the window makes itself from reaching any handler
// connected to the box.
void SetCheckedQuietly(QCheckBox& box, bool checked) {
  const QSignalBlocker blocker(box);
  box.setChecked(checked);
}

}  // namespace

DeployBannerPanel::DeployBannerPanel(DocumentAccess& document, InterfaceContext& ui,
                                     PageSwitcher& pages, AccountContext& account, HostActions host,
                                     QWidget* parent)
    : HostedPanel(parent),
      document_(document),
      ui_(ui),
      pages_(pages),
      account_(account),
      host_(std::move(host)),
      preview_(document.CardForDrawing()) {
  // Mouse tracking delivers move events without a pressed button, and mouseMoveEvent uses them to
  // reset the buttons' looks.
  setMouseTracking(true);
  BuildWidgets();
}

// Disposing of the panel puts the deployed card's picture back, just as closing it does.
DeployBannerPanel::~DeployBannerPanel() { CleanUp(); }

void DeployBannerPanel::CleanUp() { ShowDeployedCardPicture(pages_, true); }

void DeployBannerPanel::BuildWidgets() {
  const WindowColours& colours = document_.Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kPane));

  previewView_ = new QLabel(this);
  previewView_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  previewView_->setMouseTracking(true);
  WatchTopic(*previewView_, kTopicDeploy);

  destination_ = BuildDestination();

  help_ = MakeTopicHelpLabel(*this, colours.Get(colour_slot::kHint), kMargin);
  // Its Resize events reach eventFilter, which sets the current topic's text again.
  help_->installEventFilter(this);

  BuildButtons();
  // Applied after every control exists, so each child, the group's rows included, uses the
  // application font.
  for (QWidget* control : findChildren<QWidget*>()) control->setFont(QApplication::font());
}

QGroupBox* DeployBannerPanel::BuildDestination() {
  const WindowColours& colours = document_.Preferences().windowColours;
  const TextTable& texts = ui_.Texts();
  auto* group = new QGroupBox(
      QStringLiteral(" ") + TextOf(texts, kTextDestination) + QStringLiteral(" "), this);
  auto* rows = new QVBoxLayout(group);
  protocol_ = new QComboBox(group);
  // Item 0 is http and item 1 is https; ShowUseState and ProtocolChosen rely on this order.
  for (const char* protocol : kProtocols) protocol_->addItem(QString::fromLatin1(protocol));
  address_ = new QLineEdit(group);
  use_ = new QCheckBox(TextOf(texts, kTextUse), group);
  apply_ = new PanelButton(colours.Get(colour_slot::kStripButton), group);
  test_ = new PanelButton(colours.Get(colour_slot::kStripButton), group);
  apply_->SetCaption(TextOf(texts, kTextApply));
  test_->SetCaption(TextOf(texts, kTextTest));
  for (QWidget* row :
       {static_cast<QWidget*>(protocol_), static_cast<QWidget*>(address_),
        static_cast<QWidget*>(use_), static_cast<QWidget*>(apply_), static_cast<QWidget*>(test_)})
    rows->addWidget(row);
  rows->addStretch();
  for (PanelButton* button : {apply_, test_}) {
    button->SetBold(true);
    looks_.Add(*button);
  }
  // Only a person's typing and choosing are stored; the window's own changes are not.
  connect(address_, &QLineEdit::textEdited, this, [this](const QString& t) { AddressEdited(t); });
  connect(use_, &QCheckBox::clicked, this, [this](bool on) { UseClick(on); });
  connect(protocol_, &QComboBox::activated, this, [this](int index) { ProtocolChosen(index); });
  apply_->onClick = [this] { ApplyClick(); };
  test_->onClick = [this] { TestClick(); };
  WatchTopic(*protocol_, kTopicProtocol);
  WatchTopic(*address_, kTopicAddress);
  WatchTopic(*use_, kTopicUse);
  WatchTopic(*apply_, kTopicApply);
  WatchTopic(*test_, kTopicTest);
  return group;
}

void DeployBannerPanel::BuildButtons() {
  const WindowColours& colours = document_.Preferences().windowColours;
  const TextTable& texts = ui_.Texts();
  bottomStrip_ = new ColourStrip(colours.Get(colour_slot::kStrip), this);
  bottomStrip_->setMouseTracking(true);
  deploy_ = new PanelButton(colours.Get(colour_slot::kStripButton), bottomStrip_);
  cancel_ = new PanelButton(colours.Get(colour_slot::kStripButton), bottomStrip_);
  deploy_->SetCaption(TextOf(texts, kTextDeploy));
  cancel_->SetCaption(TextOf(texts, kTextCancel));
  for (PanelButton* button : {deploy_, cancel_}) {
    button->SetBold(true);
    looks_.Add(*button);
    WatchTopic(*button, kTopicDeploy);
  }
  WatchTopic(*bottomStrip_, kTopicDeploy);
  deploy_->onClick = [this] { DeployClick(); };
  cancel_->onClick = [this] { CancelClick(); };
}

// The preview at (10, 10) in a left column at most 420 wide, the destination group in the
// middle and the help area on the right; Deploy and Cancel, equally wide, in the strip below.
void DeployBannerPanel::LayOut() {
  const CardDocument& info = document_.Info();
  const int width = std::max(1, info.CardWidth()), height = std::max(1, info.CardHeight());
  // Example with a 300 x 200 card: the left column is min(320, 420) = 320 wide, and the panel is
  // 320 + 230 + 180 = 730 wide.
  const int leftWidth = std::min(width + 2 * kPreviewMargin, kLeftColumnMaximum);

  QFont bold = deploy_->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  // Measured with the bold font, because the buttons draw their captions bold.
  const int buttonHeight = metrics.height() + kButtonExtraHeight;
  // Deploy and Cancel share the width of the wider caption, while Apply and Test are each sized to
  // their own caption.
  const int stripWidth = std::max(metrics.horizontalAdvance(deploy_->Caption()),
                                  metrics.horizontalAdvance(cancel_->Caption())) +
                         kButtonPadding;
  for (PanelButton* button : {apply_, test_})
    button->setFixedSize(metrics.horizontalAdvance(button->Caption()) + kButtonPadding,
                         buttonHeight);
  const int stripHeight = buttonHeight + kBottomStripExtra;
  // With a 25-high button the strip is 41. A 200-high card gives 200 + 41 + 10 = 251, which is
  // above the 41 + 190 floor and leaves 210 for the area. A 500-high card gives 41 + 420 = 461.
  int panelHeight = height >= kTallPreview ? stripHeight + kTallPanelExtra
                                           : height + stripHeight + kPreviewMargin;
  panelHeight = std::max(panelHeight, stripHeight + kDestinationMinimumHeight);
  const int areaHeight = panelHeight - stripHeight;
  const int panelWidth = leftWidth + kDestinationWidth + kHelpWidth;

  // The preview is clipped to the column and the area, so a card wider than 400 or taller than the
  // area shows only its top-left part.
  previewView_->setGeometry(kPreviewMargin, kPreviewMargin,
                            std::min(width, leftWidth - 2 * kPreviewMargin),
                            std::min(height, areaHeight - kPreviewMargin));
  destination_->setGeometry(leftWidth, kMargin, kDestinationWidth - kMargin,
                            areaHeight - 2 * kMargin);
  help_->setGeometry(leftWidth + kDestinationWidth, kMargin, kHelpWidth - kMargin,
                     areaHeight - 2 * kMargin);
  bottomStrip_->setGeometry(0, areaHeight, panelWidth, stripHeight);
  // Centres the buttons vertically in the strip.
  const int top = (stripHeight - buttonHeight) / 2;
  deploy_->setGeometry(kMargin, top, stripWidth, buttonHeight);
  cancel_->setGeometry(kMargin + stripWidth + kButtonSpacing, top, stripWidth, buttonHeight);
  setFixedSize(panelWidth, panelHeight);
}

void DeployBannerPanel::InitialisePanel(PanelKind kind) {
  HostedPanel::InitialisePanel(kind);
  // While this is set, StoreSetting and HoverTopic ignore calls, so filling the controls writes
  // nothing back to the document.
  initialising_ = true;
  // Cleared on every opening, so a reopened window can deploy again.
  deployStarted_ = false;
  ShowUseState(ReadBannerSettings(document_.Info()).used);
  LayOut();
  RenderPreview();
  initialising_ = false;
  // Set directly, so the deploy help is written on every opening whatever topic_ held before.
  topic_ = kTopicDeploy;
  help_->setText(ShownText(ui_.Texts().LookupText(kTopicDeploy)));
  ShowDeployedCardPicture(pages_, false);
}

// While the banner is used the address and the protocol can be changed; otherwise both are
// empty and disabled, and the stored address stays as it was for the next time.
void DeployBannerPanel::ShowUseState(bool used) {
  // The settings are read again from the document, so the fields show the stored values after the
  // box changes.
  const BannerSettings settings = ReadBannerSettings(document_.Info());
  SetCheckedQuietly(*use_, used);
  // Blocked so that filling the fields does not count as a person's change.
  const QSignalBlocker addressBlocker(address_);
  const QSignalBlocker protocolBlocker(protocol_);
  address_->setText(used ? ShownText(settings.destination) : QString());
  // Index -1 leaves no protocol selected; ProtocolChosen ignores a negative index.
  protocol_->setCurrentIndex(used ? (settings.https ? 1 : 0) : -1);
  address_->setEnabled(used);
  protocol_->setEnabled(used);
}

void DeployBannerPanel::RenderPreview() {
  // The rendered banner is kept as uploadImage in the account's deploy progress, and the label
  // shows the preview's image.
  account_.Deploy().uploadImage = preview_.RenderPreview();
  previewView_->setPixmap(QPixmap::fromImage(ToQImage(preview_.Image())));
}

QImage DeployBannerPanel::PreviewImage() const { return ToQImage(preview_.Image()); }

QString DeployBannerPanel::HelpShown() const { return help_->text(); }

void DeployBannerPanel::StoreSetting(int item, const std::string& text) {
  // Ignored while the window fills its controls, so opening it never writes to the document.
  if (initialising_) return;
  document_.Document().SetInfo(item, text);
  document_.SetDocumentState(true, true);
}

void DeployBannerPanel::AddressEdited(const QString& text) {
  // The text is converted from UTF-8 to Windows-1252 before it is stored.
  StoreSetting(banner_item::kDestination, Utf8ToWindows1252(text.toUtf8().toStdString()));
}

void DeployBannerPanel::UseClick(bool checked) {
  if (initialising_) return;
  // The item records whether the banner is not used, so a checked box writes "0" and an unchecked
  // box writes "1". ShowUseState then fills or empties the fields.
  StoreSetting(banner_item::kNotUsed, checked ? "0" : "1");
  ShowUseState(checked);
}

void DeployBannerPanel::ProtocolChosen(int index) {
  // A negative index comes from a cleared selection and is ignored; index 1 means https.
  if (index < 0) return;
  StoreSetting(banner_item::kProtocol, ProtocolItemText(index == 1));
}

// Only a web address with a host reaches the browser; anything else is explained instead.
void DeployBannerPanel::TestClick() {
  // Tests the stored settings, which edits to the address field have already updated, not the
  // field's own text.
  const BannerSettings settings = ReadBannerSettings(document_.Info());
  if (const std::optional<std::string> address =
          BannerTestAddress(settings.destination, settings.https)) {
    ui_.GetShell().Open(*address);
    return;
  }
  // The warning shows the stored destination after the explanation.
  ui_.GetDialogs().Ask(MessageKind::kWarning, MessageButtons::kCancel,
                       kNotAWebAddress + settings.destination);
}

void DeployBannerPanel::ApplyClick() {
  // The callback may be empty, and then nothing happens.
  if (host_.apply) host_.apply();
}

// The banner is drawn again from the document, so what goes up is the banner as it is now; a
// second click is ignored, so one deploy starts.
void DeployBannerPanel::DeployClick() {
  // deployStarted_ is cleared only by InitialisePanel, so Deploy works once per opening.
  if (deployStarted_) return;
  deployStarted_ = true;
  RenderPreview();
  // The picture is shown again before the host is asked to start the deploy.
  ShowDeployedCardPicture(pages_, true);
  if (host_.startDeploy) host_.startDeploy();
}

void DeployBannerPanel::CancelClick() {
  // Puts the deployed card's picture back before the host closes and disposes of the window.
  ShowDeployedCardPicture(pages_, true);
  if (host_.close) host_.close();
}

// The help area is rewritten only when the topic changes, and not while the window opens.
void DeployBannerPanel::HoverTopic(int topic) {
  if (initialising_ || topic == topic_) return;
  topic_ = topic;
  help_->setText(ShownText(ui_.Texts().LookupText(topic)));
}

void DeployBannerPanel::WatchTopic(QWidget& control, int topic) {
  topics_.Watch(control, topic, *this);
}

bool DeployBannerPanel::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // For the protocol list, focus and a button press also count, so opening its list by click or by
  // keyboard shows its help.
  const bool entered =
      type == QEvent::Enter || type == QEvent::MouseMove ||
      (watched == protocol_ && (type == QEvent::FocusIn || type == QEvent::MouseButtonPress));
  if (entered)
    if (const std::optional<int> topic = topics_.TopicOf(watched)) HoverTopic(*topic);
  // A resized help label gets its text set again; topic 0 means no topic has been shown yet.
  if (watched == help_ && type == QEvent::Resize && topic_ != 0)
    help_->setText(ShownText(ui_.Texts().LookupText(topic_)));
  // The event then goes to the base class's filter, whose result is returned.
  return HostedPanel::eventFilter(watched, event);
}

void DeployBannerPanel::mouseMoveEvent(QMouseEvent* event) {
  // A move over the panel itself, outside the buttons, resets every button's look.
  looks_.ResetAll();
  HostedPanel::mouseMoveEvent(event);
}

// While this window is open the deployed-card page hides its picture; it comes back whenever
// the window goes (Deploy, Cancel, closing, disposal).
void DeployBannerPanel::showEvent(QShowEvent* event) {
  HostedPanel::showEvent(event);
  ShowDeployedCardPicture(pages_, false);
}

void DeployBannerPanel::hideEvent(QHideEvent* event) {
  HostedPanel::hideEvent(event);
  ShowDeployedCardPicture(pages_, true);
}

}  // namespace quelda

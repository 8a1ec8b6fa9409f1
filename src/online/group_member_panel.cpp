/*
 * Builds the panel used both to add and to modify a group member: a titled box of labelled edits
 * with a browse button and a use checkbox, a help label beside it, and a coloured strip of buttons
 * below. The panel has a fixed size set by LayOut, which InitialisePanel runs on each opening
 * after clearing the edits and reading the use state from the banner settings. Help text follows
 * the control under the pointer or with focus through topics_, and the topic number is also the id
 * of the text shown. RegisterGroupMemberPanels registers one builder under both panel kinds.
 */
#include "online/group_member_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "controllers/banner_settings.h"
#include "panels/colour_strip.h"
#include "panels/main_window_services.h"
#include "panels/panel_description.h"
#include "panels/ui_colours.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextDestination = 3003;
constexpr int kTextUse = 3008;
constexpr int kTextApply = 3012;
constexpr int kTextBrowse = 3106;
constexpr int kTextCancel = 394;

constexpr int kMargin = 8;
constexpr int kDestinationWidth = 300;
constexpr int kDestinationHeight = 250;
constexpr int kHelpWidth = 180;
constexpr int kButtonPadding = 32;
constexpr int kButtonExtraHeight = 9;
constexpr int kButtonSpacing = 10;
constexpr int kStripExtra = 16;
// The uncaptioned strip button is as wide as a short caption would make it.
constexpr int kBlankButtonWidth = 60;
// The third and fourth edits hide what is typed.
constexpr int kFirstHiddenEdit = 2;

}  // namespace

GroupMemberPanel::GroupMemberPanel(InterfaceContext& ui, DocumentAccess& document, QWidget* parent)
    : HostedPanel(parent), ui_(ui), document_(document) {
  setMouseTracking(true);
  PaintBackground(*this, document_.Preferences().windowColours.Get(colour_slot::kPane));
  BuildDestination();
  help_ = MakeTopicHelpLabel(*this, document_.Preferences().windowColours.Get(colour_slot::kHint),
                             kMargin);
  BuildStrip();
  // Every child is set to the application font, overriding fonts inherited from the panel.
  for (QWidget* control : findChildren<QWidget*>()) control->setFont(QApplication::font());
}

void GroupMemberPanel::BuildDestination() {
  const TextTable& texts = ui_.Texts();
  destination_ = new QGroupBox(
      QStringLiteral(" ") + TextOf(texts, kTextDestination) + QStringLiteral(" "), this);
  auto* rows = new QGridLayout(destination_);
  // Each edit sits under its label: edit 0 on rows 0 and 1, edit 1 on rows 2 and 3, and so on.
  for (int i = 0; i < kEdits; ++i) {
    labels_[i] = new QLabel(destination_);
    edits_[i] = new QLineEdit(destination_);
    if (i >= kFirstHiddenEdit) edits_[i]->setEchoMode(QLineEdit::Password);
    rows->addWidget(labels_[i], 2 * i, 0);
    rows->addWidget(edits_[i], 2 * i + 1, 0);
    WatchTopic(*edits_[i], kTopicEdit);
  }
  browse_ = new PanelButton(document_.Preferences().windowColours.Get(colour_slot::kStripButton),
                            destination_);
  browse_->SetCaption(TextOf(texts, kTextBrowse));
  looks_.Add(*browse_);
  // The browse button and the checkbox take the two rows after the edits; the stretch row after
  // them keeps the rows at the top of the box.
  rows->addWidget(browse_, 2 * kEdits, 0, Qt::AlignLeft);
  use_ = new QCheckBox(TextOf(texts, kTextUse), destination_);
  rows->addWidget(use_, 2 * kEdits + 1, 0);
  rows->setRowStretch(2 * kEdits + 2, 1);
  WatchTopic(*use_, kTopicUse);
}

void GroupMemberPanel::BuildStrip() {
  const WindowColours& colours = document_.Preferences().windowColours;
  const TextTable& texts = ui_.Texts();
  strip_ = new ColourStrip(colours.Get(colour_slot::kStrip), this);
  strip_->setMouseTracking(true);
  apply_ = new PanelButton(colours.Get(colour_slot::kStripButton), strip_);
  cancel_ = new PanelButton(colours.Get(colour_slot::kStripButton), strip_);
  // The third strip button is given no caption; LayOut gives it a fixed width instead.
  blank_ = new PanelButton(colours.Get(colour_slot::kStripButton), strip_);
  apply_->SetCaption(TextOf(texts, kTextApply));
  cancel_->SetCaption(TextOf(texts, kTextCancel));
  for (PanelButton* button : {apply_, cancel_, blank_}) {
    button->SetBold(true);
    looks_.Add(*button);
  }
}

void GroupMemberPanel::LayOut() {
  QFont bold = apply_->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int buttonHeight = metrics.height() + kButtonExtraHeight;
  // Browse is sized from its own font, not the bold strip font, but shares the strip buttons'
  // height.
  browse_->setFixedSize(
      QFontMetrics(browse_->font()).horizontalAdvance(browse_->Caption()) + kButtonPadding,
      buttonHeight);
  const int stripHeight = buttonHeight + kStripExtra;
  // 8 + 300 + 8 + 180 + 8 gives a fixed width of 504 px.
  const int width = kMargin + kDestinationWidth + kMargin + kHelpWidth + kMargin;
  destination_->setGeometry(kMargin, kMargin, kDestinationWidth, kDestinationHeight);
  help_->setGeometry(2 * kMargin + kDestinationWidth, kMargin, kHelpWidth, kDestinationHeight);
  // The strip starts at 250 + 16 = 266; with a 15 px bold line the buttons are 24 high, the strip
  // 40 and the panel 504 by 306.
  const int stripTop = kDestinationHeight + 2 * kMargin;
  strip_->setGeometry(0, stripTop, width, stripHeight);
  int left = kMargin;
  // Buttons are centred in the strip: (40 - 24) / 2 = 8 from its top, laid left to right 10 px
  // apart.
  const int top = (stripHeight - buttonHeight) / 2;
  for (PanelButton* button : {apply_, cancel_, blank_}) {
    const int buttonWidth = button == blank_
                                ? kBlankButtonWidth
                                : metrics.horizontalAdvance(button->Caption()) + kButtonPadding;
    button->setGeometry(left, top, buttonWidth, buttonHeight);
    left += buttonWidth + kButtonSpacing;
  }
  setFixedSize(width, stripTop + stripHeight);
}

// Each opening starts empty, with the box as the open banner's use state and the opening topic.
void GroupMemberPanel::InitialisePanel(PanelKind kind) {
  HostedPanel::InitialisePanel(kind);
  for (QLineEdit* edit : edits_) edit->clear();
  use_->setChecked(ReadBannerSettings(document_.Info()).used);
  LayOut();
  // topic_ is set directly, so a later hover over the opening topic is not rewritten.
  topic_ = kTopicOpening;
  help_->setText(ShownText(ui_.Texts().LookupText(kTopicOpening)));
}

void GroupMemberPanel::HoverTopic(int topic) {
  if (topic == topic_) return;
  topic_ = topic;
  // The topic number itself is looked up as the text id.
  help_->setText(ShownText(ui_.Texts().LookupText(topic)));
}

QString GroupMemberPanel::HelpShown() const { return help_->text(); }

void GroupMemberPanel::WatchTopic(QWidget& control, int topic) {
  topics_.Watch(control, topic, *this);
}

bool GroupMemberPanel::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // FocusIn is included so moving through the edits by keyboard also changes the help.
  if (type == QEvent::Enter || type == QEvent::MouseMove || type == QEvent::FocusIn)
    if (const std::optional<int> topic = topics_.TopicOf(watched)) HoverTopic(*topic);
  return HostedPanel::eventFilter(watched, event);
}

void GroupMemberPanel::mouseMoveEvent(QMouseEvent* event) {
  // Mouse moves over the panel itself, which tracks the mouse, reset every button in looks_.
  looks_.ResetAll();
  HostedPanel::mouseMoveEvent(event);
}

void RegisterGroupMemberPanels(PanelRegistry& registry, InterfaceContext& ui,
                               DocumentAccess& document) {
  // One builder serves both kinds; the panel learns which one only through InitialisePanel.
  const auto build = [&ui, &document](QWidget* host) -> HostedPanel* {
    return new GroupMemberPanel(ui, document, host);
  };
  registry.Register({.kind = PanelKind::kAddGroupMember,
                     .captionTextId = 3101 /* Add */,
                     .placement = PanelPlacement::kBesideMainWindow,
                     .build = build});
  registry.Register({.kind = PanelKind::kModifyGroupMember,
                     .captionTextId = 3103 /* Modify */,
                     .placement = PanelPlacement::kBesideMainWindow,
                     .build = build});
}

}  // namespace quelda

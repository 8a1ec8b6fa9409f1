/*
 * A window colour editor built as a mock-up of the program's interface: strips and buttons stand
 * for colour slots, and clicking one opens the colour dialog through PickSample. Chosen colours
 * live only in samples_, with changed_ set, until ApplyColours copies them into the document's
 * WindowColours and writes the settings. ResetColours reloads samples_ from the scheme. The host's
 * File menu calls OpenColoursFile, SaveColoursFile and DefaultColours; these change the scheme
 * itself and then refresh the panel through AfterSchemeChanged.
 */
#include "editor/colours_panel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <cstdio>

#include "base/codepage.h"
#include "document/card_document.h"
#include "document/colours_file.h"
#include "panels/colour_strip.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "platform/dialogs.h"
#include "text/lang.h"
#include "text/message_texts.h"

namespace quelda {

namespace {

constexpr int kPanelWidth = 360;
constexpr int kMargin = 12;
constexpr int kToolBarHeight = 36;
constexpr int kPaneHeight = 112;
constexpr int kStripHeight = 40;
constexpr int kGap = 8;
constexpr int kSampleButtonWidth = 44;
constexpr int kSampleButtonHeight = 26;
constexpr int kButtonPadding = 32;
constexpr int kButtonExtraHeight = 7;
constexpr int kButtonSpacing = 10;
constexpr int kBottomStripExtra = 16;
constexpr int kHintIconSize = 16;

constexpr int kTextColoursTitle = 142;
constexpr int kTextApply = 139;
constexpr int kTextReset = 140;
constexpr int kTextClose = 141;
constexpr int kTextApplyTheColours = 143;

// Sample order of the custom colours "colorA" .. "colorH" that name the current scheme.
constexpr int kNamedSlots[8] = {colour_slot::kBackground, colour_slot::kToolBar,
                                colour_slot::kPane,       colour_slot::kHint,
                                colour_slot::kInput,      colour_slot::kToolButton,
                                colour_slot::kActiveTool, colour_slot::kMessageStrip};

std::string CustomColourLine(int index, ColorRef colour) {
  char line[32];
  // 'A' + index gives the letters A to H for the eight named slots. %02X writes the colour in
  // hexadecimal with at least two digits, so the longest line (seven characters plus eight digits)
  // fits the 32-byte buffer.
  std::snprintf(line, sizeof line, "color%c=%02X", 'A' + index, static_cast<unsigned>(colour));
  return line;
}

}  // namespace

ColorRef DefaultWindowColour(int slot, int edition) {
  // Only the full edition differs, and only in the tool bar and tool button slots; every other
  // case takes WindowColours' default.
  if (edition == kFullEdition) {
    if (slot == colour_slot::kToolBar) return 0x62E3C8;
    if (slot == colour_slot::kToolButton) return 0xC0C0C0;
  }
  return WindowColours::DefaultOf(slot);
}

ColoursPanel::ColoursPanel(DocumentAccess& document, InterfaceContext& ui,
                           std::function<void()> close, QWidget* parent)
    : HostedPanel(parent), document_(document), ui_(ui), close_(std::move(close)) {
  // Mouse tracking delivers moves without a pressed button, so mouseMoveEvent can reset the bottom
  // buttons' looks as the pointer passes.
  setMouseTracking(true);
  // The widgets must exist before ShowColoursPanel colours them, captions them and lays them out.
  BuildWidgets();
  ShowColoursPanel();
}

void ColoursPanel::BuildWidgets() {
  toolBar_ = new ColourStrip(0, this);
  activeTool_ = new PanelButton(0, toolBar_);
  toolButton_ = new PanelButton(0, toolBar_);
  pane_ = new ColourStrip(0, this);
  hint_ = new ColourStrip(0, pane_);
  auto* hintIcon = new QLabel(hint_);
  hintIcon->setPixmap(QApplication::style()
                          ->standardIcon(QStyle::SP_MessageBoxInformation)
                          .pixmap(kHintIconSize, kHintIconSize));
  hintIcon->move(6, 6);
  // The icon lets clicks through, so a press on it still reaches hint_ and picks the hint colour.
  hintIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
  input_ = new ColourStrip(0, pane_);
  strip_ = new ColourStrip(0, this);
  for (PanelButton*& button : stripButtons_) {
    button = new PanelButton(0, strip_);
    // All four strip buttons share one sample, so picking any of them recolours all four.
    button->onClick = [this] { PickSample(Sample::kStripButtons); };
  }
  bottomStrip_ = new ColourStrip(0, this);
  apply_ = new PanelButton(0, bottomStrip_);
  reset_ = new PanelButton(0, bottomStrip_);
  close_button_ = new PanelButton(0, bottomStrip_);
  for (PanelButton* button : {apply_, reset_, close_button_}) {
    button->SetBold(true);
    // Only these three buttons are handed to looks_, so only they are reset on mouse moves.
    looks_.Add(*button);
  }
  apply_->onClick = [this] { ApplyColours(); };
  reset_->onClick = [this] { ResetColours(); };
  close_button_->onClick = [this] { CloseColours(); };

  toolBar_->onPress = [this] { PickSample(Sample::kToolBar); };
  activeTool_->onClick = [this] { PickSample(Sample::kActiveTool); };
  toolButton_->onClick = [this] { PickSample(Sample::kToolButton); };
  pane_->onPress = [this] { PickSample(Sample::kPane); };
  hint_->onPress = [this] { PickSample(Sample::kHint); };
  input_->onPress = [this] { PickSample(Sample::kInput); };
  strip_->onPress = [this] { PickSample(Sample::kStrip); };
}

void ColoursPanel::ShowColoursPanel() {
  const WindowColours& scheme = document_.Preferences().windowColours;
  samples_[Index(Sample::kBackground)] = scheme.Get(colour_slot::kBackground);
  samples_[Index(Sample::kToolBar)] = scheme.Get(colour_slot::kToolBar);
  samples_[Index(Sample::kActiveTool)] = scheme.Get(colour_slot::kActiveTool);
  samples_[Index(Sample::kToolButton)] = scheme.Get(colour_slot::kToolButton);
  samples_[Index(Sample::kPane)] = scheme.Get(colour_slot::kPane);
  samples_[Index(Sample::kHint)] = scheme.Get(colour_slot::kHint);
  samples_[Index(Sample::kInput)] = scheme.Get(colour_slot::kInput);
  // The message strip slot is not read; ApplyColours fills it from this same strip sample.
  samples_[Index(Sample::kStrip)] = scheme.Get(colour_slot::kStrip);
  samples_[Index(Sample::kStripButtons)] = scheme.Get(colour_slot::kStripButton);
  changed_ = false;
  PaintSamples();

  const TextTable& texts = ui_.Texts();
  apply_->SetCaption(TextOf(texts, kTextApply));
  reset_->SetCaption(TextOf(texts, kTextReset));
  close_button_->SetCaption(TextOf(texts, kTextClose));
  for (PanelButton* button : {apply_, reset_, close_button_}) {
    button->SetFace(scheme.Get(colour_slot::kStripButton));
  }
  // The bottom strip and its buttons show the stored scheme rather than the samples, so they
  // change only on Apply or on a reload.
  bottomStrip_->SetColour(scheme.Get(colour_slot::kStrip));
  // Layout comes after the captions because the bottom button widths are measured from the caption
  // text.
  LayoutWidgets();

  customColours_.clear();
  // Rebuilt on every reload so the dialog's custom colours name the scheme as it is stored now.
  for (int i = 0; i < 8; ++i)
    customColours_.push_back(CustomColourLine(i, scheme.Get(kNamedSlots[i])));
}

void ColoursPanel::PaintSamples() {
  PaintBackground(*this, SampleColour(Sample::kBackground));
  toolBar_->SetColour(SampleColour(Sample::kToolBar));
  activeTool_->SetFace(SampleColour(Sample::kActiveTool));
  // The looks are set on every repaint so the mock-up always shows one sunk and one raised tool
  // button.
  activeTool_->SetLook(PanelButton::Look::kSunk);
  toolButton_->SetFace(SampleColour(Sample::kToolButton));
  toolButton_->SetLook(PanelButton::Look::kNormal);
  pane_->SetColour(SampleColour(Sample::kPane));
  hint_->SetColour(SampleColour(Sample::kHint));
  input_->SetColour(SampleColour(Sample::kInput));
  strip_->SetColour(SampleColour(Sample::kStrip));
  for (PanelButton* button : stripButtons_) button->SetFace(SampleColour(Sample::kStripButtons));
}

void ColoursPanel::LayoutWidgets() {
  const int innerWidth = kPanelWidth - 2 * kMargin;
  int y = kMargin;
  toolBar_->setGeometry(kMargin, y, innerWidth, kToolBarHeight);
  // (36 - 26) / 2 = 5 centres the sample buttons in the tool bar; innerWidth is 360 - 24 = 336.
  const int buttonTop = (kToolBarHeight - kSampleButtonHeight) / 2;
  activeTool_->setGeometry(kGap, buttonTop, kSampleButtonWidth, kSampleButtonHeight);
  toolButton_->setGeometry(2 * kGap + kSampleButtonWidth, buttonTop, kSampleButtonWidth,
                           kSampleButtonHeight);
  y += kToolBarHeight + kGap;

  pane_->setGeometry(kMargin, y, innerWidth, kPaneHeight);
  hint_->setGeometry(kGap, kGap, innerWidth - 2 * kGap, 52);
  input_->setGeometry(kGap, 52 + 2 * kGap, innerWidth / 2, 24);
  y += kPaneHeight + kGap;

  strip_->setGeometry(kMargin, y, innerWidth, kStripHeight);
  // (336 - 40) / 4 = 74, which puts the buttons at x 8, 90, 172 and 254; the last ends at 328,
  // eight pixels before the strip's edge.
  const int stripButtonWidth = (innerWidth - 5 * kGap) / 4;
  for (std::size_t i = 0; i < stripButtons_.size(); ++i)
    stripButtons_[i]->setGeometry(kGap + static_cast<int>(i) * (stripButtonWidth + kGap),
                                  (kStripHeight - kSampleButtonHeight) / 2, stripButtonWidth,
                                  kSampleButtonHeight);
  y += kStripHeight + kMargin;

  // The metrics use a bold copy of the font because the buttons were set bold, so the measured
  // widths match what is drawn.
  QFont bold = apply_->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int buttonHeight = metrics.height() + kButtonExtraHeight;
  const int stripHeight = buttonHeight + kBottomStripExtra;
  bottomStrip_->setGeometry(0, y, kPanelWidth, stripHeight);
  int total = 0;
  for (PanelButton* button : {apply_, reset_, close_button_})
    total += metrics.horizontalAdvance(button->Caption()) + kButtonPadding;
  total += 2 * kButtonSpacing;
  // The row is centred; if it is wider than the panel, it starts at kGap instead of at a negative
  // x.
  int x = std::max(kGap, (kPanelWidth - total) / 2);
  for (PanelButton* button : {apply_, reset_, close_button_}) {
    const int width = metrics.horizontalAdvance(button->Caption()) + kButtonPadding;
    button->setGeometry(x, (stripHeight - buttonHeight) / 2, width, buttonHeight);
    x += width + kButtonSpacing;
  }
  // With the fixed rows, y is 228 here, so the panel's height is 228 plus the bottom strip's
  // height from the font.
  setFixedSize(kPanelWidth, y + stripHeight);
}

void ColoursPanel::SetSample(Sample sample, ColorRef colour) {
  samples_[Index(sample)] = colour;
  changed_ = true;
  PaintSamples();
}

void ColoursPanel::PickSample(Sample sample) {
  ColourRequest request{SampleColour(sample), customColours_};
  const std::optional<ColorRef> chosen = ui_.GetDialogs().ChooseColour(request);
  // The custom colours are copied back even when the dialog is cancelled, so edits to that list
  // survive.
  customColours_ = request.customColours;
  if (chosen)
    SetSample(sample, *chosen);
  else
    PaintSamples();
}

void ColoursPanel::ApplyColours() {
  WindowColours& scheme = document_.Preferences().windowColours;
  scheme.Set(colour_slot::kToolBar, SampleColour(Sample::kToolBar));
  scheme.Set(colour_slot::kToolButton, SampleColour(Sample::kToolButton));
  scheme.Set(colour_slot::kActiveTool, SampleColour(Sample::kActiveTool));
  scheme.Set(colour_slot::kPane, SampleColour(Sample::kPane));
  // The single strip sample feeds both the message strip and the strip slots.
  scheme.Set(colour_slot::kMessageStrip, SampleColour(Sample::kStrip));
  scheme.Set(colour_slot::kStrip, SampleColour(Sample::kStrip));
  scheme.Set(colour_slot::kHint, SampleColour(Sample::kHint));
  scheme.Set(colour_slot::kInput, SampleColour(Sample::kInput));
  scheme.Set(colour_slot::kBackground, SampleColour(Sample::kBackground));
  scheme.Set(colour_slot::kStripButton, SampleColour(Sample::kStripButtons));
  // ChangeTextSize is called with the unchanged size, so the interface goes through its text size
  // change with the new colours in place.
  ui_.ChangeTextSize(ui_.TextSize());
  ui_.WriteColourSettings();
  changed_ = false;
  // The scheme now holds the samples, so the bottom strip and buttons are recoloured to match.
  bottomStrip_->SetColour(scheme.Get(colour_slot::kStrip));
  for (PanelButton* button : {apply_, reset_, close_button_})
    button->SetFace(scheme.Get(colour_slot::kStripButton));
}

void ColoursPanel::CloseColours() {
  if (close_) close_();
}

void ColoursPanel::AfterSchemeChanged() {
  // ShowColoursPanel runs first so the panel and its cleared changed flag reflect the new scheme
  // before the scheme is written.
  ShowColoursPanel();
  ui_.WriteColourSettings();
  ui_.ChangeTextSize(ui_.TextSize());
}

void ColoursPanel::OpenColoursFile() {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::kOpen;
  request.filter = kColoursFileFilter;
  request.defaultExtension = kColoursFileExtension;
  request.options.hideReadOnly = true;
  const std::optional<FileDialogResult> chosen = ui_.GetDialogs().ChooseFile(request);
  if (!chosen) return;
  // On failure LoadColoursFile has changed no slot, so the panel and the settings are left alone.
  // On success, any unapplied samples are replaced.
  if (!LoadColoursFile(chosen->path, document_.Preferences().windowColours)) {
    ui_.GetDialogs().Error(ui_.Texts().LookupText(kTextOpenFailed));
    return;
  }
  AfterSchemeChanged();
}

void ColoursPanel::SaveColoursFile() {
  Dialogs& dialogs = ui_.GetDialogs();
  if (changed_) {
    const DialogAnswer answer = dialogs.Ask(MessageKind::kWarning, MessageButtons::kYesCancel,
                                            ui_.Texts().LookupText(kTextApplyTheColours));
    // Any answer but Yes abandons the save. Yes applies first, so the file holds what the panel
    // shows.
    if (answer != DialogAnswer::kYes) return;
    ApplyColours();
  }
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::kSave;
  request.filter = kColoursFileFilter;
  request.defaultExtension = kColoursFileExtension;
  request.options = {.overwritePrompt = true, .hideReadOnly = true, .resizable = true};
  const std::optional<FileDialogResult> chosen = dialogs.ChooseFile(request);
  if (!chosen) return;
  // The namespace qualification reaches the free function, which the member SaveColoursFile would
  // otherwise hide.
  if (!quelda::SaveColoursFile(chosen->path, document_.Preferences().windowColours))
    dialogs.Error(ui_.Texts().LookupText(kTextSaveFailed) + kMessageLineBreak +
                  Utf8ToWindows1252(chosen->path));
}

void ColoursPanel::DefaultColours() {
  WindowColours& scheme = document_.Preferences().windowColours;
  // The defaults are stored and written to the settings at once, without Apply.
  for (int slot : WindowColours::kSlots) scheme.Set(slot, DefaultWindowColour(slot, ui_.Edition()));
  AfterSchemeChanged();
}

void ColoursPanel::mouseMoveEvent(QMouseEvent* event) {
  looks_.ResetAll();
  HostedPanel::mouseMoveEvent(event);
}

void ColoursPanel::mousePressEvent(QMouseEvent* event) {
  // Only left presses delivered to the panel itself pick the background; other presses are not
  // passed on to HostedPanel.
  if (event->button() == Qt::LeftButton) PickSample(Sample::kBackground);
}

}  // namespace quelda

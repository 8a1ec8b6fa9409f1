/*
 * A panel for inserting a picture: a three-column splitter (preview, options, hint) above a strip
 * holding Insert and Cancel. The widgets only mirror an InsertPanelState. Each click or edit
 * changes the state first; ShowState then writes every control back from the state under guard_,
 * and Preview renders the state into the preview label. InitialisePanel has to run before use,
 * because it opens the state from the document's picture source. Insert writes the picture into
 * the document, selects it on the canvas when it goes in as a picture, and closes the panel
 * through close_. For a background it may then offer to make the text lines transparent.
 */
#include "editor/picture/insert_picture_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

#include "controllers/document_controller.h"
#include "document/card_document.h"
#include "editor/canvas/card_canvas.h"
#include "editor/picture/insert_preview.h"
#include "editor/picture/inserted_picture.h"
#include "editor/style/arrow_marks.h"
#include "imaging/rescale.h"
#include "panels/colour_strip.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "platform/dialogs.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kPreviewWidth = 350;
constexpr int kPanelHeight = 330;
constexpr int kOptionsWidth = 230;
constexpr int kHintWidth = 180;
// The hint column hides when it is narrower than this.
constexpr int kHintMinimumWidth = 32;
constexpr int kPercentageWidth = 65;
constexpr int kArrowSize = 26;
constexpr int kMargin = 8;
constexpr int kButtonPadding = 32;
constexpr int kButtonExtraHeight = 9;
constexpr int kButtonSpacing = 10;
constexpr int kBottomStripExtra = 16;

constexpr int kTextInsert = 1500;
constexpr int kTextAsPicture = 1501;
constexpr int kTextAsBackground = 1502;
constexpr int kTextClip = 1503;
constexpr int kTextAdjust = 1504;
constexpr int kTextCancel = 394;
constexpr int kTextScale = 2500;
constexpr int kTextResizeMethod = 2501;
constexpr int kTextFirstMethod = 2502;

constexpr int kTextTransparentLinesQuestion = 3612;

// QSignalBlocker keeps the box's signals from reaching the click handlers while it is set from the
// state, and unblocks them when it goes out of scope.
void SetCheckedQuietly(QCheckBox& box, bool checked) {
  const QSignalBlocker blocker(box);
  box.setChecked(checked);
}

}  // namespace

InsertPicturePanel::InsertPicturePanel(DocumentAccess& document, InterfaceContext& ui,
                                       PageSwitcher& pages, std::function<void()> close,
                                       QWidget* parent)
    : HostedPanel(parent), document_(document), ui_(ui), pages_(pages), close_(std::move(close)) {
  // Mouse tracking delivers mouseMoveEvent without a button held; that event resets the button
  // looks and shows the background hint.
  setMouseTracking(true);
  BuildWidgets();
  // The main window waits while a picture is being placed: an edit of the card under the panel
  // would leave the panel inserting into a card that changed.
  window()->setWindowModality(Qt::ApplicationModal);
}

InsertPicturePanel::~InsertPicturePanel() { CleanUp(); }

void InsertPicturePanel::CleanUp() {
  // The modality set on the hosting window in the constructor is taken back only when the panel is
  // not itself the top window.
  if (window() != this) window()->setWindowModality(Qt::NonModal);
}

void InsertPicturePanel::BuildWidgets() {
  const WindowColours& colours = document_.Preferences().windowColours;
  const TextTable& texts = ui_.Texts();
  PaintBackground(*this, colours.Get(colour_slot::kPane));

  splitter_ = new QSplitter(Qt::Horizontal, this);
  preview_ = new QLabel(splitter_);
  // The preview follows its column; the picture it shows never widens the column.
  preview_->setMinimumSize(1, 1);
  // The Ignored policy keeps the pixmap's size from driving the layout; with the 1 by 1 minimum,
  // the splitter can shrink the preview freely.
  preview_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  preview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The filter sees the preview's Resize events, and each one renders the preview again at the new
  // size.
  preview_->installEventFilter(this);

  options_ = new QWidget(splitter_);
  options_->setMouseTracking(true);
  auto* column = new QVBoxLayout(options_);
  column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  column->addWidget(BuildScaleArea(options_));
  asPicture_ = new QCheckBox(TextOf(texts, kTextAsPicture), options_);
  asBackground_ = new QCheckBox(TextOf(texts, kTextAsBackground), options_);
  clipGroup_ = new QWidget(options_);
  auto* clipColumn = new QVBoxLayout(clipGroup_);
  clipColumn->setContentsMargins(0, kMargin, 0, 0);
  clip_ = new QCheckBox(TextOf(texts, kTextClip), clipGroup_);
  adjust_ = new QCheckBox(TextOf(texts, kTextAdjust), clipGroup_);
  clipColumn->addWidget(clip_);
  clipColumn->addWidget(adjust_);
  for (QCheckBox* box : {asPicture_, asBackground_, clip_, adjust_})
    box->setFont(QApplication::font());
  column->addWidget(asPicture_);
  column->addWidget(asBackground_);
  column->addWidget(clipGroup_);
  column->addStretch();
  // clicked fires only on a user action. Each pair funnels into one handler, and the background
  // and adjust boxes pass the inverse, so each pair works as one exclusive choice.
  connect(asPicture_, &QCheckBox::clicked, this, [this](bool on) { PictureCheckClick(on); });
  connect(asBackground_, &QCheckBox::clicked, this, [this](bool on) { BackgroundCheckClick(on); });
  connect(clip_, &QCheckBox::clicked, this, [this](bool on) { ClipCheckClick(on); });
  connect(adjust_, &QCheckBox::clicked, this, [this](bool on) { AdjustCheckClick(on); });
  WatchHint(*asPicture_, insert_hint::kAsPicture);
  WatchHint(*asBackground_, insert_hint::kAsBackground);
  WatchHint(*clip_, insert_hint::kClip);
  WatchHint(*adjust_, insert_hint::kAdjust);
  // The options column itself is watched, so hovering over its empty space shows the hint for the
  // current placement.
  options_->installEventFilter(this);

  hint_ = new QLabel(splitter_);
  hint_->setWordWrap(true);
  hint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  hint_->setMargin(kMargin);
  hint_->setAutoFillBackground(true);
  QPalette hintColours = hint_->palette();
  hintColours.setColor(QPalette::Window, ToQColor(colours.Get(colour_slot::kHint)));
  hint_->setPalette(hintColours);
  // Starting widths of the preview, options and hint columns: 350, 230 and 180 pixels.
  splitter_->setSizes({kPreviewWidth, kOptionsWidth, kHintWidth});
  // A hint column dragged narrower than its minimum collapses out of sight.
  hint_->setMinimumWidth(kHintMinimumWidth);

  bottomStrip_ = new ColourStrip(colours.Get(colour_slot::kStrip), this);
  bottomStrip_->setMouseTracking(true);
  // The strip is watched, so the pointer on it outside the buttons shows the background hint.
  bottomStrip_->installEventFilter(this);
  insert_ = new PanelButton(colours.Get(colour_slot::kStripButton), bottomStrip_);
  cancel_ = new PanelButton(colours.Get(colour_slot::kStripButton), bottomStrip_);
  insert_->SetCaption(TextOf(texts, kTextInsert));
  cancel_->SetCaption(TextOf(texts, kTextCancel));
  for (PanelButton* button : {insert_, cancel_}) {
    button->SetBold(true);
    // looks_ collects the strip buttons so that ResetAll in mouseMoveEvent reaches them.
    looks_.Add(*button);
    // Both buttons share kButtons, which maps to the default hint text.
    WatchHint(*button, insert_hint::kButtons);
  }
  insert_->onClick = [this] { InsertClick(); };
  cancel_->onClick = [this] { CancelClick(); };
  LayoutButtons();
}

QWidget* InsertPicturePanel::BuildScaleArea(QWidget* parent) {
  const WindowColours& colours = document_.Preferences().windowColours;
  const TextTable& texts = ui_.Texts();
  scaleArea_ = new ColourStrip(colours.Get(colour_slot::kToolBar), parent);
  scaleArea_->setMouseTracking(true);
  scaleArea_->installEventFilter(this);
  auto* rows = new QVBoxLayout(scaleArea_);
  rows->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  rows->addWidget(new QLabel(TextOf(texts, kTextScale), scaleArea_));
  auto* line = new QHBoxLayout();
  percentage_ = new QLineEdit(scaleArea_);
  percentage_->setFixedWidth(kPercentageWidth);
  // The box is watched for the Escape key, which eventFilter turns into PercentageEscape.
  percentage_->installEventFilter(this);
  up_ = new PanelButton(colours.Get(colour_slot::kToolButton), scaleArea_);
  down_ = new PanelButton(colours.Get(colour_slot::kToolButton), scaleArea_);
  for (PanelButton* arrow : {up_, down_}) arrow->setFixedSize(kArrowSize, kArrowSize);
  up_->onClick = [this] { UpArrowClick(); };
  down_->onClick = [this] { DownArrowClick(); };
  line->addWidget(percentage_);
  line->addWidget(up_);
  line->addWidget(down_);
  line->addStretch();
  rows->addLayout(line);
  rows->addWidget(new QLabel(TextOf(texts, kTextResizeMethod), scaleArea_));
  methods_ = new QComboBox(scaleArea_);
  // The method texts sit at consecutive ids from kTextFirstMethod, so a list index equals its
  // method number.
  for (int method = 0; method < kRescaleMethodCount; ++method)
    methods_->addItem(TextOf(texts, kTextFirstMethod + method));
  QPalette listColours = methods_->palette();
  listColours.setColor(QPalette::Base, ToQColor(colours.Get(colour_slot::kHint)));
  listColours.setColor(QPalette::Button, ToQColor(colours.Get(colour_slot::kHint)));
  methods_->setPalette(listColours);
  rows->addWidget(methods_);
  connect(percentage_, &QLineEdit::textEdited, this,
          [this](const QString& t) { PercentageEdited(t); });
  connect(percentage_, &QLineEdit::returnPressed, this, [this] { PercentageEnter(); });
  // activated fires only on a user choice, so setCurrentIndex in ShowState does not reach
  // MethodChosen.
  connect(methods_, &QComboBox::activated, this, [this](int index) { MethodChosen(index); });
  WatchHint(*percentage_, insert_hint::kPercentage);
  WatchHint(*up_, insert_hint::kUpArrow);
  WatchHint(*down_, insert_hint::kDownArrow);
  return scaleArea_;
}

// The buttons are as wide as the wider caption in bold plus 32 pixels; the strip is 16 pixels
// higher than they are. The panel starts at its designed size and may grow (its window has a
// maximise button): the preview column takes the extra room, so a large photo shows more of itself.
void InsertPicturePanel::LayoutButtons() {
  QFont bold = insert_->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  // Example: bold captions 60 and 48 pixels wide give buttons 92 pixels wide; their height is the
  // bold font's height plus 9.
  buttonWidth_ = std::max(metrics.horizontalAdvance(insert_->Caption()),
                          metrics.horizontalAdvance(cancel_->Caption())) +
                 kButtonPadding;
  buttonHeight_ = metrics.height() + kButtonExtraHeight;
  // The starting width is the three column widths plus the splitter's two handles; the minimum
  // height adds the strip to the 330-pixel column area.
  const int panelWidth = kPreviewWidth + kOptionsWidth + kHintWidth + 2 * splitter_->handleWidth();
  // Only the preview column stretches when the panel grows; the options and hint columns keep
  // their widths.
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  splitter_->setStretchFactor(2, 0);
  setMinimumSize(panelWidth, kPanelHeight + buttonHeight_ + kBottomStripExtra);
  resize(minimumSize());
  PlaceParts();
}

void InsertPicturePanel::PlaceParts() {
  // The splitter fills everything above the bottom strip.
  const int stripHeight = buttonHeight_ + kBottomStripExtra;
  const int panelHeight = height() - stripHeight;
  splitter_->setGeometry(0, 0, width(), panelHeight);
  bottomStrip_->setGeometry(0, panelHeight, width(), stripHeight);
  // Example: 800 pixels wide with 92-pixel buttons, left is (800 - 184 - 10) / 2 = 303, so Insert
  // starts at 303 and Cancel at 405.
  const int left = (width() - 2 * buttonWidth_ - kButtonSpacing) / 2;
  const int top = (stripHeight - buttonHeight_) / 2;
  insert_->setGeometry(left, top, buttonWidth_, buttonHeight_);
  cancel_->setGeometry(left + buttonWidth_ + kButtonSpacing, top, buttonWidth_, buttonHeight_);
}

QSize InsertPicturePanel::sizeHint() const { return minimumSize(); }

void InsertPicturePanel::resizeEvent(QResizeEvent* event) {
  HostedPanel::resizeEvent(event);
  PlaceParts();
}

void InsertPicturePanel::InitialisePanel(PanelKind kind) {
  // After the base initialisation, the state is opened from the document's picture source and card
  // info, then the controls, preview and hint follow it. The hint text is set directly because
  // Open already recorded kButtons, so HoverHint would see no change.
  HostedPanel::InitialisePanel(kind);
  state_.Open(kind, document_.PictureSource(), document_.Info());
  ShowState();
  Preview();
  hint_->setText(ShownText(InsertHintText(ui_.Texts(), state_.HintCode())));
}

void InsertPicturePanel::ShowState() {
  // guard_ makes the handlers ignore whatever the writes below set off. This covers the line edit
  // and the list, whose signals are not blocked here.
  guard_ = true;
  SetCheckedQuietly(*asPicture_, state_.AsPicture());
  SetCheckedQuietly(*asBackground_, state_.AsBackground());
  SetCheckedQuietly(*clip_, state_.Clip());
  SetCheckedQuietly(*adjust_, state_.Adjust());
  clipGroup_->setVisible(state_.ClipGroupVisible());
  const PictureBarState& scale = state_.Scale();
  // While the person is typing, the box keeps their text instead of the scale state's.
  if (scale.CurrentMode() != PictureBarState::Mode::kEdit)
    percentage_->setText(QString::fromStdString(scale.BoxText()));
  methods_->setCurrentIndex(state_.Method());
  methods_->setVisible(scale.MethodListShown());
  // During resampling the box and the method list are disabled.
  const bool busy = scale.CurrentMode() == PictureBarState::Mode::kBusy;
  percentage_->setEnabled(!busy);
  methods_->setEnabled(!busy);
  const QPixmap upPicture = ArrowMarkPicture(scale.UpMark(), true);
  const QPixmap downPicture = ArrowMarkPicture(scale.DownMark(), false);
  up_->SetPictures(upPicture, upPicture, PanelButton::PictureSide::kLeft);
  down_->SetPictures(downPicture, downPicture, PanelButton::PictureSide::kLeft);
  guard_ = false;
}

void InsertPicturePanel::Preview() {
  // Before layout the label can report a zero size; the preview is always rendered at least 1 by
  // 1.
  const QSize size(std::max(1, preview_->width()), std::max(1, preview_->height()));
  preview_->setPixmap(QPixmap::fromImage(RenderInsertPreview(state_, size)));
}

QImage InsertPicturePanel::PreviewImage() const { return preview_->pixmap().toImage(); }

QString InsertPicturePanel::HintShown() const { return hint_->text(); }

QString InsertPicturePanel::PercentageText() const { return percentage_->text(); }

bool InsertPicturePanel::ClipGroupShown() const { return !clipGroup_->isHidden(); }

// The picture goes into the document, which every view of the card follows; a canvas that is not
// shown at the moment draws it when it is built again.
void InsertPicturePanel::InsertClick() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const PictureToInsert picture{state_.Source(), state_.Result(),
                                document_.Document().Reopen().Slot(0)};
  // insertedId_ is 0 when nothing was inserted; only a non-zero id marks the document changed and
  // selects the picture.
  insertedId_ = ApplyInsertedPicture(document_.Document(), picture, state_.Options());
  QApplication::restoreOverrideCursor();
  if (insertedId_ != 0) document_.SetDocumentState(true, true);
  // A new picture is selected on the canvas, with the picture bar ready to scale it.
  CardCanvas* canvas = FindCanvas(pages_);
  // Only a picture is selected on the canvas; a background is not.
  if (canvas && insertedId_ != 0 && state_.AsPicture()) {
    canvas->SelectCardObject(insertedId_);
    canvas->RefreshObject(insertedId_, true);
  }
  const bool background = insertedId_ != 0 && state_.AsBackground();
  // The references are copied into locals before close_, so they are still at hand after the panel
  // closes with its window.
  DocumentAccess& document = document_;
  InterfaceContext& ui = ui_;
  // The window goes first (and this panel with it): the question is not to open behind it.
  close_();
  if (background) OfferTransparentTextLines(document, ui);
}

// Text lines keep a box of the card colour, which hides the new background around every line, on
// screen and in the exported, served and printed card alike. Making them transparent is offered
// once, as a step of its own that Undo takes back.
void OfferTransparentTextLines(DocumentAccess& document, InterfaceContext& ui) {
  // Nothing is asked when no text line has an opaque box.
  if (!HasOpaqueTextLines(document.Info())) return;
  const DialogAnswer answer =
      ui.GetDialogs().Ask(MessageKind::kQuestion, MessageButtons::kYesNo,
                          ui.Texts().LookupText(kTextTransparentLinesQuestion));
  if (answer != DialogAnswer::kYes) return;
  // The document is marked changed only when at least one line was actually made transparent.
  if (MakeTextLinesTransparent(document.Document()) > 0) document.SetDocumentState(true, true);
}

void InsertPicturePanel::CancelClick() { close_(); }

void InsertPicturePanel::PictureCheckClick(bool checked) {
  // guard_ ignores clicks set off while ShowState writes the boxes.
  if (guard_) return;
  state_.SetAsPicture(checked);
  ShowState();
  Preview();
}

// Checking the background box means unchecking the picture box, and the other way round.
void InsertPicturePanel::BackgroundCheckClick(bool checked) { PictureCheckClick(!checked); }

void InsertPicturePanel::ClipCheckClick(bool checked) {
  if (guard_) return;
  // ShowState then writes all four boxes back and shows or hides the clip group for the new
  // placement.
  state_.SetClip(checked);
  ShowState();
  Preview();
}

void InsertPicturePanel::AdjustCheckClick(bool checked) { ClipCheckClick(!checked); }

// The scale state answers with a percentage to resample to, or nothing, in which case the controls
// are only refreshed.
void InsertPicturePanel::UpArrowClick() { ResampleTo(state_.Scale().UpPressed()); }

void InsertPicturePanel::DownArrowClick() { ResampleTo(state_.Scale().DownPressed()); }

void InsertPicturePanel::PercentageEdited(const QString& text) {
  if (guard_) return;
  // Typing only updates the scale state's text; the picture is resampled when Enter is pressed.
  state_.Scale().TextEdited(text.toStdString());
  ShowState();
}

void InsertPicturePanel::PercentageEnter() { ResampleTo(state_.Scale().EnterPressed()); }

void InsertPicturePanel::PercentageEscape() {
  // ShowState then shows whatever box text and mode the scale state holds after Escape.
  state_.Scale().EscapePressed();
  ShowState();
}

void InsertPicturePanel::MethodChosen(int method) {
  if (guard_) return;
  // An index outside the list, such as -1, falls back to method 0.
  state_.SetMethod(method >= 0 && method < kRescaleMethodCount ? method : 0);
  ResampleTo(state_.Scale().MethodChanged());
}

// One resampling with the wait cursor; the controls show the busy state meanwhile.
void InsertPicturePanel::ResampleTo(std::optional<int> percent) {
  if (percent) {
    // The busy state is shown before the resampling, which blocks, so the controls appear disabled
    // while it runs.
    state_.Scale().BeginBusy();
    ShowState();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool made = state_.Resample(*percent);
    QApplication::restoreOverrideCursor();
    // FinishBusy gets the percentage only when the picture was made; on failure it gets nothing,
    // and the result keeps the previous picture.
    state_.Scale().FinishBusy(made ? percent : std::nullopt);
  }
  // The controls and the preview are refreshed even without a percentage, since the scale state
  // may still have changed.
  ShowState();
  Preview();
}

void InsertPicturePanel::HoverHint(int code) {
  // Hints are ignored while guard_ is set, and when the code is already the one shown.
  if (guard_ || !state_.ShowHint(code)) return;
  hint_->setText(ShownText(InsertHintText(ui_.Texts(), code)));
}

void InsertPicturePanel::WatchHint(QWidget& control, int code) {
  // Each control's Enter and MouseMove events find its code in this map inside eventFilter.
  hintOf_[&control] = code;
  control.installEventFilter(this);
}

bool InsertPicturePanel::eventFilter(QObject* watched, QEvent* event) {
  // Escape in the percentage box is handled here and returns true, so the event goes no further.
  if (watched == percentage_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    PercentageEscape();
    return true;
  }
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
    // A watched control's own code wins; then the options column gives the placement hint, and the
    // scale area and bottom strip give the background hint.
    if (const auto found = hintOf_.find(watched); found != hintOf_.end())
      HoverHint(found->second);
    else if (watched == options_)
      HoverHint(state_.OptionsColumnHint());
    else if (watched == scaleArea_ || watched == bottomStrip_)
      HoverHint(insert_hint::kBackground);
  }
  // The preview is rendered again whenever its label changes size.
  if (watched == preview_ && event->type() == QEvent::Resize) Preview();
  // Every other event goes on to the base filter, and through it to the watched widget.
  return HostedPanel::eventFilter(watched, event);
}

void InsertPicturePanel::mouseMoveEvent(QMouseEvent* event) {
  // The pointer is on the panel's own area, outside its child widgets: every strip button's look
  // is reset and the background hint shown.
  looks_.ResetAll();
  HoverHint(insert_hint::kBackground);
  HostedPanel::mouseMoveEvent(event);
}

}  // namespace quelda

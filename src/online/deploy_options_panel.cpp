/*
 * A hosted pop-up panel sets a card's deploy options before upload. It offers a clickable preview
 * with highlighted areas, four click-permission boxes, search options with keywords, a highlight
 * colour list and a help area, with Deploy, Cancel, Learn more and a help picture in a strip
 * below. Each opening reads the options from the card and fills the controls with signals blocked
 * or initialising_ set. It then sizes the panel and renders the upload image and highlight images
 * into the account's deploy progress. Changes go into the document: permission and colour changes
 * rebuild the highlight images, while search options are only stored. Hovering selects a help
 * topic through topics_, and eventFilter turns moves and clicks on the preview into highlights and
 * opened links.
 */
#include "online/deploy_options_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "base/codepage.h"
#include "controllers/document_kind.h"
#include "document/card_document.h"
#include "document/click_links.h"
#include "document/deploy_option_objects.h"
#include "document/object_ids.h"
#include "imaging/qt/qimage_conversion.h"
#include "online/deployed_card_page.h"
#include "panels/colour_combo.h"
#include "panels/colour_strip.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "text/lang.h"
#include "text/message_texts.h"

namespace quelda {

namespace {

constexpr int kPreviewMargin = 10;
constexpr int kLeftColumnMaximum = 420;
constexpr int kOptionsWidth = 250;
constexpr int kHelpWidth = 180;
constexpr int kPanelHeight = 386;
// A preview taller than this makes the panel the button strip + 20 + 400 high.
constexpr int kTallPreview = 385;
constexpr int kTallPanelExtra = 420;
constexpr int kMargin = 8;
constexpr int kButtonPadding = 16;
constexpr int kButtonExtraHeight = 7;
constexpr int kButtonSpacing = 10;
constexpr int kBottomStripExtra = 16;
constexpr ColorRef kRedHighlight = 255;

constexpr int kTextPermissionGroup = 1781;
constexpr int kTextFirstPermission = 1782;  // 1782 .. 1785
constexpr int kTextSearchGroup = 3207;
constexpr int kTextShowCard = 3208;
constexpr int kTextIncludeText = 3209;
constexpr int kTextBannerIsOpen = 3649;
constexpr int kTextKeywords = 3210;
constexpr int kTextDeploy = 2080;
constexpr int kTextHighlightColour = 2081;
constexpr int kTextCancel = 394;
constexpr int kTextLearnMore = 2187;
constexpr int kTextNoStreetLocation = 2102;
constexpr int kTextCityAndStateNeeded = 2103;
constexpr const char* kLearnMorePage = "?page=1409#texttop";
// The help picture's face: a question mark, which needs no translation.
constexpr const char* kHelpPictureCaption = "?";

// The search boxes are connected through toggled, which setChecked also emits, so blocking signals
// keeps ShowOptions from storing the values it only shows.
void SetCheckedQuietly(QCheckBox& box, bool checked) {
  const QSignalBlocker blocker(box);
  box.setChecked(checked);
}

QString GroupCaption(const TextTable& texts, int id) {
  return QStringLiteral(" ") + TextOf(texts, id) + QStringLiteral(" ");
}

}  // namespace

DeployOptionsPanel::DeployOptionsPanel(DocumentAccess& document, InterfaceContext& ui,
                                       PageSwitcher& pages, AccountContext& account,
                                       HostActions host, QWidget* parent)
    : HostedPanel(parent),
      document_(document),
      ui_(ui),
      pages_(pages),
      account_(account),
      host_(std::move(host)),
      preview_(document.CardForDrawing()) {
  // Mouse tracking lets move events arrive without a pressed button, for the button looks and the
  // kTopicElsewhere help.
  setMouseTracking(true);
  BuildWidgets();
}

DeployOptionsPanel::~DeployOptionsPanel() { CleanUp(); }

// The colour dialog's custom colours are kept by the document holder as the dialog changes
// them, and saved with the settings; here only the deployed card's picture comes back.
void DeployOptionsPanel::CleanUp() { ShowDeployedCardPicture(pages_, true); }

void DeployOptionsPanel::BuildWidgets() {
  const WindowColours& colours = document_.Preferences().windowColours;
  const TextTable& texts = ui_.Texts();
  PaintBackground(*this, colours.Get(colour_slot::kPane));

  previewView_ = new QLabel(this);
  previewView_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  previewView_->setMouseTracking(true);
  // Its moves and presses go through eventFilter, which highlights the preview's click areas and
  // opens them.
  previewView_->installEventFilter(this);
  previewView_->setCursor(Qt::PointingHandCursor);
  WatchTopic(*previewView_, kTopicPreview);

  options_ = new QWidget(this);
  options_->setMouseTracking(true);
  // Filtered so that the pointer over the column's empty space shows the kTopicElsewhere help.
  options_->installEventFilter(this);
  auto* column = new QVBoxLayout(options_);
  column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  column->addWidget(BuildPermissions(options_));
  column->addWidget(BuildSearch(options_));
  colourLabel_ = new QLabel(TextOf(texts, kTextHighlightColour), options_);
  colours_ = new ColourCombo(texts, colours.Get(colour_slot::kHint), options_);
  // Takes focus only by a click, so tabbing skips the colour list.
  colours_->setFocusPolicy(Qt::ClickFocus);
  colours_->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  // activated is emitted only for a person's choice, so setting the index in LoadColourList stores
  // nothing.
  connect(colours_, &QComboBox::activated, this, [this](int item) { ColourChosen(item); });
  WatchTopic(*colourLabel_, kTopicColour);
  WatchTopic(*colours_, kTopicColour);
  column->addWidget(colourLabel_);
  column->addWidget(colours_);
  column->addStretch();

  help_ = MakeTopicHelpLabel(*this, colours.Get(colour_slot::kHint), kMargin);
  help_->installEventFilter(this);

  BuildButtons();
  // Applied once all controls exist, the groups' rows included.
  for (QWidget* control : findChildren<QWidget*>()) control->setFont(QApplication::font());
}

QGroupBox* DeployOptionsPanel::BuildPermissions(QWidget* parent) {
  const TextTable& texts = ui_.Texts();
  permissionGroup_ = new QGroupBox(GroupCaption(texts, kTextPermissionGroup), parent);
  auto* rows = new QVBoxLayout(permissionGroup_);
  // Box n goes to boxes_[n - 1] with text 1781 + n, so boxes 1 to 4 use texts 1782 to 1785.
  for (int box = 1; box <= 4; ++box) {
    QCheckBox* check = new QCheckBox(TextOf(texts, kTextFirstPermission + box - 1));
    boxes_[static_cast<std::size_t>(box - 1)] = check;
    rows->addWidget(check);
    // clicked comes only from a person's click; the box number travels with the lambda.
    connect(check, &QCheckBox::clicked, this, [this, box](bool on) { PermissionClick(box, on); });
    // Topics 1 to 4 belong to the boxes in order.
    WatchTopic(*check, box);
  }
  return permissionGroup_;
}

QGroupBox* DeployOptionsPanel::BuildSearch(QWidget* parent) {
  const TextTable& texts = ui_.Texts();
  searchGroup_ = new QGroupBox(GroupCaption(texts, kTextSearchGroup), parent);
  auto* rows = new QVBoxLayout(searchGroup_);
  // Slots 4 and 5 follow the four permission boxes, which is the order ShowOptions and CheckBox
  // use.
  boxes_[4] = new QCheckBox(TextOf(texts, kTextShowCard));
  boxes_[5] = new QCheckBox(TextOf(texts, kTextIncludeText));
  keywordsLabel_ = new QLabel(TextOf(texts, kTextKeywords));
  keywords_ = new QLineEdit();
  for (QWidget* control : {static_cast<QWidget*>(boxes_[4]), static_cast<QWidget*>(boxes_[5]),
                           static_cast<QWidget*>(keywordsLabel_), static_cast<QWidget*>(keywords_)})
    rows->addWidget(control);
  // toggled and textChanged also fire on changes the window makes itself; ShowOptions blocks these
  // and initialising_ guards them.
  connect(boxes_[4], &QCheckBox::toggled, this, [this](bool on) { ShowCardClick(on); });
  connect(boxes_[5], &QCheckBox::toggled, this, [this](bool on) { IncludeTextClick(on); });
  connect(keywords_, &QLineEdit::textChanged, this,
          [this](const QString& t) { KeywordsEdited(t); });
  WatchTopic(*boxes_[4], kTopicShowCard);
  WatchTopic(*boxes_[5], kTopicIncludeText);
  WatchTopic(*keywords_, kTopicKeywords);
  return searchGroup_;
}

void DeployOptionsPanel::BuildButtons() {
  const WindowColours& colours = document_.Preferences().windowColours;
  const TextTable& texts = ui_.Texts();
  bottomStrip_ = new ColourStrip(colours.Get(colour_slot::kStrip), this);
  bottomStrip_->setMouseTracking(true);
  bottomStrip_->installEventFilter(this);
  deploy_ = new PanelButton(colours.Get(colour_slot::kStripButton), bottomStrip_);
  cancel_ = new PanelButton(colours.Get(colour_slot::kStripButton), bottomStrip_);
  learnMore_ = new PanelButton(colours.Get(colour_slot::kStripButton), bottomStrip_);
  helpPicture_ = new PanelButton(colours.Get(colour_slot::kStripButton), bottomStrip_);
  deploy_->SetCaption(TextOf(texts, kTextDeploy));
  cancel_->SetCaption(TextOf(texts, kTextCancel));
  learnMore_->SetCaption(TextOf(texts, kTextLearnMore));
  helpPicture_->SetCaption(QString::fromLatin1(kHelpPictureCaption));
  for (PanelButton* button : {deploy_, cancel_, learnMore_, helpPicture_}) {
    button->SetBold(true);
    looks_.Add(*button);
  }
  deploy_->onClick = [this] { DeployClick(); };
  cancel_->onClick = [this] { CancelClick(); };
  learnMore_->onClick = [this] { LearnMoreClick(); };
  helpPicture_->onClick = [this] { HelpPictureClick(); };
  // Deploy and Cancel share the topic shown for the panel's empty space.
  WatchTopic(*deploy_, kTopicElsewhere);
  WatchTopic(*cancel_, kTopicElsewhere);
  WatchTopic(*learnMore_, kTopicLearnMore);
  WatchTopic(*helpPicture_, kTopicHelpPicture);
}

// Left the preview at (10, 10) in a column at most 420 wide, then the options and the help
// area; the button strip below. The panel is 386 high unless the preview is taller than 385.
void DeployOptionsPanel::LayOut() {
  const CardDocument& info = document_.Info();
  const int cardWidth = std::max(1, info.CardWidth()), cardHeight = std::max(1, info.CardHeight());
  // Example with a 300 x 200 card: the left column is 320 wide and the panel is 320 + 250 + 180 =
  // 750 wide.
  const int leftWidth = std::min(cardWidth + 2 * kPreviewMargin, kLeftColumnMaximum);

  QFont bold = deploy_->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  int buttonWidth = 0;
  // Deploy, Cancel and Learn more all take the width of the widest of their three captions plus
  // 16.
  for (PanelButton* button : {deploy_, cancel_, learnMore_})
    buttonWidth = std::max(buttonWidth, metrics.horizontalAdvance(button->Caption()));
  buttonWidth += kButtonPadding;
  const int buttonHeight = metrics.height() + kButtonExtraHeight;
  const int stripHeight = buttonHeight + kBottomStripExtra;
  // With a 23-high button the strip is 39. A 200-high card keeps the panel at 386, leaving a 347
  // area. A 500-high card gives 39 + 420 = 459 and a preview clipped to 459 - 39 - 10 = 410.
  const int panelHeight = cardHeight > kTallPreview ? stripHeight + kTallPanelExtra : kPanelHeight;
  const int areaHeight = panelHeight - stripHeight;
  const int panelWidth = leftWidth + kOptionsWidth + kHelpWidth;

  previewView_->setGeometry(kPreviewMargin, kPreviewMargin,
                            std::min(cardWidth, leftWidth - 2 * kPreviewMargin),
                            std::min(cardHeight, areaHeight - kPreviewMargin));
  // The options column starts at the top edge; its layout margins supply the inset.
  options_->setGeometry(leftWidth, 0, kOptionsWidth, areaHeight);
  help_->setGeometry(leftWidth + kOptionsWidth, kMargin, kHelpWidth - kMargin,
                     areaHeight - 2 * kMargin);
  // The strip spans the panel's full width below the area.
  bottomStrip_->setGeometry(0, areaHeight, panelWidth, stripHeight);
  int left = kMargin;
  const int top = (stripHeight - buttonHeight) / 2;
  // Buttons are laid out left to right, each starting 10 past the end of the last.
  for (PanelButton* button : {deploy_, cancel_, learnMore_}) {
    button->setGeometry(left, top, buttonWidth, buttonHeight);
    left += buttonWidth + kButtonSpacing;
  }
  // The help picture is a square as high as a button, flush with the right margin.
  helpPicture_->setGeometry(panelWidth - kMargin - buttonHeight, top, buttonHeight, buttonHeight);
  setFixedSize(panelWidth, panelHeight);
}

void DeployOptionsPanel::InitialisePanel(PanelKind kind) {
  HostedPanel::InitialisePanel(kind);
  // Every step up to the reset below runs with this set, so handlers that fire while the controls
  // are filled store nothing.
  initialising_ = true;
  // Cleared on every opening, so a reopened window can deploy again.
  deployStarted_ = false;
  // The boxes show what the card stores, not what an account change left in the options.
  document_.Document().ReadDeployOptionsFromCard();
  ShowOptions();
  LoadColourList();
  LayOut();
  RenderPreview();
  // The first keyword typed after opening starts a new undo step.
  typingKeywords_ = false;
  // Called with Red before BuildHighlights draws the highlight images.
  document_.Document().PrepareHighlightColour(kRedHighlight);
  BuildHighlights();
  // Cleared before HoverTopic, which ignores calls while it is set.
  initialising_ = false;
  HoverTopic(kTopicPreview);
  ShowDeployedCardPicture(pages_, false);
}

// The boxes and the keywords as the main window keeps them; the search box's dependants show
// only while the card is shown in search.
void DeployOptionsPanel::ShowOptions() {
  const DeployOptions& options = document_.Info().GetDeployOptions();
  // In the order of boxes_: the four permissions, then show-in-search and include-text.
  const std::array<bool, 6> checked = {options.allowEmailClick,  options.allowWebClick,
                                       options.allowStreetClick, options.allowVCard,
                                       options.showCardInSearch, options.includeCardTextInSearch};
  for (std::size_t i = 0; i < boxes_.size(); ++i) SetCheckedQuietly(*boxes_[i], checked[i]);
  {
    // Blocked so that textChanged does not reach KeywordsEdited, which would also set
    // typingKeywords_.
    const QSignalBlocker blocker(keywords_);
    keywords_->setText(ShownText(options.keywords));
  }
  for (QWidget* dependant :
       {static_cast<QWidget*>(boxes_[5]), static_cast<QWidget*>(keywordsLabel_),
        static_cast<QWidget*>(keywords_)})
    dependant->setVisible(options.showCardInSearch);
}

// The stored highlight colour is selected (as the extra colour when the list lacks it), else Red.
void DeployOptionsPanel::LoadColourList() {
  const CardDocument& info = document_.Info();
  colourList_.SetCustomColours(document_.Preferences().customColours);
  colourList_.ClearRemembered();
  const CardObject* stored = info.FindObject(object_id::kHighlightColour);
  // A missing object or a negative stored colour falls back to Red.
  const ColorRef colour = stored && stored->colour >= 0 ? stored->colour : kRedHighlight;
  // SelectColour returns the item index that the combo then shows.
  colourItem_ = colourList_.SelectColour(colour);
  colours_->ShowEntries(colourList_);
  colours_->setCurrentIndex(colourItem_);
}

void DeployOptionsPanel::RenderPreview() {
  // The rendered card is kept as uploadImage in the account's deploy progress.
  account_.Deploy().uploadImage = preview_.RenderPreview();
  ShowPreview();
}

void DeployOptionsPanel::BuildHighlights() {
  // Rebuilt from the current deploy options and kept as highlightImages in the account's deploy
  // progress, then shown.
  account_.Deploy().highlightImages = preview_.BuildHighlights(document_.Info().GetDeployOptions());
  ShowPreview();
}

void DeployOptionsPanel::ShowPreview() {
  previewView_->setPixmap(QPixmap::fromImage(ToQImage(preview_.Image())));
}

QImage DeployOptionsPanel::PreviewImage() const { return ToQImage(preview_.Image()); }

QString DeployOptionsPanel::HelpShown() const { return help_->text(); }

// Numbers 1 to 6 map to boxes_[0..5]; any other number gives null.
QCheckBox* DeployOptionsPanel::CheckBox(int number) const {
  return number >= 1 && number <= 6 ? boxes_[static_cast<std::size_t>(number - 1)] : nullptr;
}

// Uses isHidden rather than isVisible, so the answer holds even while the panel itself is not
// shown.
bool DeployOptionsPanel::KeywordsShown() const { return !keywords_->isHidden(); }

void DeployOptionsPanel::PermissionClick(int box, bool checked) {
  if (initialising_ || box < 1 || box > 4) return;
  // Example: box 3 sets allowStreetClick on a copy of the options, which SetClickOptions then
  // stores.
  DeployOptions options = document_.Info().GetDeployOptions();
  bool* const permissions[] = {&options.allowEmailClick, &options.allowWebClick,
                               &options.allowStreetClick, &options.allowVCard};
  *permissions[box - 1] = checked;
  typingKeywords_ = false;
  document_.Document().SetClickOptions(options);
  // Permissions decide which areas are highlighted, so the highlight images are built again.
  BuildHighlights();
  document_.SetDocumentState(true, true);
}

void DeployOptionsPanel::ShowCardClick(bool checked) {
  // The dependants follow the box even during opening; only the storing waits for initialising_ to
  // clear.
  for (QWidget* dependant :
       {static_cast<QWidget*>(boxes_[5]), static_cast<QWidget*>(keywordsLabel_),
        static_cast<QWidget*>(keywords_)})
    dependant->setVisible(checked);
  if (initialising_) return;
  typingKeywords_ = false;
  StoreSearchOptions([checked](DeployOptions& options) { options.showCardInSearch = checked; });
}

void DeployOptionsPanel::IncludeTextClick(bool checked) {
  if (initialising_) return;
  typingKeywords_ = false;
  StoreSearchOptions(
      [checked](DeployOptions& options) { options.includeCardTextInSearch = checked; });
}

void DeployOptionsPanel::KeywordsEdited(const QString& text) {
  if (initialising_) return;
  // Converted from UTF-8 to Windows-1252 and passed through StoredText before storing.
  const std::string keywords = StoredText(Utf8ToWindows1252(text.toUtf8().toStdString()));
  StoreSearchOptions([&keywords](DeployOptions& options) { options.keywords = keywords; });
  // Set after storing, so the first keystroke after any other action opens a new undo step and the
  // keystrokes after it join that step. The other option handlers clear it.
  typingKeywords_ = true;
}

// Search options travel with the card description; they change neither the images nor whether
// the document counts as modified.
void DeployOptionsPanel::StoreSearchOptions(const std::function<void(DeployOptions&)>& change) {
  DeployOptions options = document_.Info().GetDeployOptions();
  change(options);
  // Typing on in the keywords box stays one undo step.
  document_.Document().SetSearchOptions(options, typingKeywords_
                                                     ? DocumentController::UndoStep::kJoinPrevious
                                                     : DocumentController::UndoStep::kNew);
}

void DeployOptionsPanel::ColourChosen(int item) {
  if (initialising_) return;
  const CardDocument& info = document_.Info();
  typingKeywords_ = false;
  // The customise item opens the colour dialog with the current highlight colour and the saved
  // custom colours.
  if (item == ColourList::kCustomizeItem) {
    EditorPreferences& preferences = document_.Preferences();
    ColourRequest request{info.HighlightColour(), preferences.customColours};
    const std::optional<ColorRef> chosen = ui_.GetDialogs().ChooseColour(request);
    // Custom colours edited in the dialog are kept even when the dialog is cancelled.
    preferences.customColours = request.customColours;
    colourList_.SetCustomColours(preferences.customColours);
    // Cancel keeps the colour as it was, and nothing is made again.
    colourItem_ = colourList_.SelectColour(chosen ? *chosen : info.HighlightColour());
    colours_->ShowEntries(colourList_);
    // The list is rebuilt because the dialog may have changed the custom colours it shows.
    colours_->setCurrentIndex(colourItem_);
    if (chosen) ApplyHighlightColour(*chosen);
    return;
  }
  const std::optional<ColorRef> colour = colourList_.ColourOfItem(item);
  // An item without a colour changes nothing, colourItem_ included.
  if (!colour) return;
  colourItem_ = item;
  ApplyHighlightColour(*colour);
}

void DeployOptionsPanel::ApplyHighlightColour(ColorRef colour) {
  // A negative colour is replaced by Red, and every colour change rebuilds the highlights.
  document_.Document().SetHighlightColour(colour < 0 ? kRedHighlight : colour);
  BuildHighlights();
}

void DeployOptionsPanel::PreviewPointerMoved(int x, int y) {
  HoverTopic(kTopicPreview);
  const std::int32_t before = preview_.HighlightedIndex();
  preview_.PointerMoved(x, y);
  // The preview is redrawn only when the pointer enters a different area, not on every move.
  if (preview_.HighlightedIndex() != before) ShowPreview();
}

void DeployOptionsPanel::PreviewClicked() {
  const std::int32_t index = preview_.HighlightedIndex();
  // A click outside every area does nothing.
  if (index == click_area::kNone) return;
  const ClickLink link = LinkOfArea(document_.Info(), index, ui_.Addresses().streetMapRoot);
  if (link.kind == ClickLink::Kind::kAddress) {
    ui_.GetShell().Open(link.address);
  } else if (link.kind == ClickLink::Kind::kNoCityOrState) {
    const TextTable& texts = ui_.Texts();
    ui_.GetDialogs().Ask(MessageKind::kWarning, MessageButtons::kCancel,
                         texts.LookupText(kTextNoStreetLocation) + kMessageLineBreak +
                             texts.LookupText(kTextCityAndStateNeeded));
  }
}

// The card is drawn again from the document, so the upload matches the card even when it was
// edited while this window was open; a second click is ignored, so one deploy starts.
// The card deploy sends what page one shows as the account's card: with a banner open that would
// replace the person's card with the banner, so it is refused and the banner's own deploy named.
void DeployOptionsPanel::DeployClick() {
  if (deployStarted_) return;
  // The refusal leaves deployStarted_ clear, so a later click is checked again.
  if (document_.DocumentKind() == kBannerDocument) {
    ui_.GetDialogs().Ask(MessageKind::kWarning, MessageButtons::kCancel,
                         ui_.Texts().LookupText(kTextBannerIsOpen));
    return;
  }
  deployStarted_ = true;
  // The card as it is now goes up; a later edit makes it differ from the server's.
  account_.Deploy().preparedRevision = document_.Document().Revision();
  // The image and the highlights are rebuilt from the document before the host starts the upload.
  RenderPreview();
  BuildHighlights();
  ShowDeployedCardPicture(pages_, true);
  if (host_.startDeploy) host_.startDeploy();
}

// Puts the deployed card's picture back before the host closes the window.
void DeployOptionsPanel::CancelClick() {
  ShowDeployedCardPicture(pages_, true);
  if (host_.close) host_.close();
}

void DeployOptionsPanel::LearnMoreClick() {
  // The learn-more page is addressed below the server root.
  ui_.GetShell().Open(ui_.Addresses().serverRoot + kLearnMorePage);
}

void DeployOptionsPanel::HelpPictureClick() { ui_.GetShell().Open(ui_.Addresses().webSiteRoot); }

QString DeployOptionsPanel::TopicText(int topic) const {
  const TextTable& texts = ui_.Texts();
  auto text = [&texts](int id) { return texts.LookupText(id); };
  // Some topics have their own text ids, colour and preview join several texts, and any unlisted
  // topic gets the default text.
  switch (topic) {
    case kTopicEmailClick:
      return ShownText(text(1786));
    case kTopicWebClick:
      return ShownText(text(1788));
    case kTopicStreetClick:
      return ShownText(text(1790));
    case kTopicVCard:
      return ShownText(text(1792));
    case kTopicColour:
      return ShownText(text(2082) + " " + text(2083));
    case kTopicPreview:
      return ShownText(text(2084) + "\n" + text(2085) + " " + text(2086));
    case kTopicLearnMore:
      return ShownText(text(2188));
    case kTopicShowCard:
    case kTopicIncludeText:
    case kTopicKeywords:
    case kTopicHelpPicture:
      // For these topics, the topic number is itself the text id.
      return ShownText(text(topic));
    default:
      return ShownText(text(1794));
  }
}

// The help area is rewritten only when the topic changes, and not while the window opens.
void DeployOptionsPanel::HoverTopic(int topic) {
  if (initialising_ || topic == topic_) return;
  topic_ = topic;
  help_->setText(TopicText(topic));
}

void DeployOptionsPanel::WatchTopic(QWidget& control, int topic) {
  topics_.Watch(control, topic, *this);
}

bool DeployOptionsPanel::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == previewView_ && type == QEvent::MouseMove) {
    const QPointF at = static_cast<QMouseEvent*>(event)->position();
    // The position is floored to whole pixels in the label's coordinates.
    PreviewPointerMoved(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
  } else if (watched == previewView_ && type == QEvent::MouseButtonPress &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    PreviewClicked();
  } else if (type == QEvent::Enter || type == QEvent::MouseMove) {
    // Any other enter or move selects the control's topic. The options column and the strip, which
    // have no topic of their own, select kTopicElsewhere.
    if (const std::optional<int> topic = topics_.TopicOf(watched))
      HoverTopic(*topic);
    else if (watched == options_ || watched == bottomStrip_)
      HoverTopic(kTopicElsewhere);
  }
  // A resized help label gets its text set again; topic 0 means no topic has been shown yet.
  if (watched == help_ && type == QEvent::Resize && topic_ != 0) help_->setText(TopicText(topic_));
  return HostedPanel::eventFilter(watched, event);
}

void DeployOptionsPanel::mouseMoveEvent(QMouseEvent* event) {
  looks_.ResetAll();
  // The pointer over the panel's own area, outside every control, selects kTopicElsewhere after
  // the buttons' looks are reset.
  HoverTopic(kTopicElsewhere);
  HostedPanel::mouseMoveEvent(event);
}

// While this window is open the deployed-card page hides its card, which the window is about
// to replace; it comes back whenever the window goes (Deploy, Cancel, closing, disposal).
void DeployOptionsPanel::showEvent(QShowEvent* event) {
  HostedPanel::showEvent(event);
  ShowDeployedCardPicture(pages_, false);
}

void DeployOptionsPanel::hideEvent(QHideEvent* event) {
  HostedPanel::hideEvent(event);
  ShowDeployedCardPicture(pages_, true);
}

}  // namespace quelda

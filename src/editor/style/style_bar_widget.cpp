/*
 * Builds and drives the canvas's style bar: four style lists that restyle the selected text line
 * through editor_, and a picture bar whose decisions come from PictureBarState and whose
 * resampling goes through RescaledPicture and ApplyRescaledPicture. ShowStyleOf switches between
 * the two sets of controls after each selection change, and current_ follows what is shown or
 * chosen so that SetDefaultStyleFromCurrent can hand it to editor_. The widget listens to the
 * document and shows the selection again when the card is replaced or the shown picture is
 * removed; it stops listening in its destructor.
 */
#include "editor/style/style_bar_widget.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>

#include "controllers/document_controller.h"
#include "document/card_document.h"
#include "editor/style/arrow_marks.h"
#include "imaging/rescale.h"
#include "panels/colour_combo.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "platform/dialogs.h"

namespace quelda {

namespace {

// Window colour slots for each control; the hint slot colours both the method list and the
// percentage box while busy.
constexpr int kBarSlot = colour_slot::kToolBar;
constexpr int kStyleListSlot = colour_slot::kActiveTool;
constexpr int kMethodListSlot = colour_slot::kHint;
constexpr int kBusyBoxSlot = colour_slot::kHint;
constexpr int kInputSlot = colour_slot::kInput;
constexpr int kButtonSlot = colour_slot::kToolButton;
// PrepareList limits every list's pop-up to this many rows.
constexpr int kVisibleRows = 10;
constexpr int kFirstMethodText = 2502;
constexpr int kCopyText = 3240;
constexpr int kCopyGap = 16;
constexpr int kCopyPadding = 12;
constexpr int kArrowWidth = 28;

struct Placement {
  int left;
  int width;
};
// Left edge and width in pixels of each control; PlaceControls gives them all one top and height,
// and each set is hidden while the other shows.
constexpr Placement kFontNamePlace{8, 108};
constexpr Placement kFontSizePlace{118, 44};
constexpr Placement kColourPlace{164, 108};
constexpr Placement kStylePlace{274, 71};
constexpr Placement kPercentPlace{8, 65};
// The arrows follow the box with 4-pixel gaps: 8 + 65 + 4 = 77 and 77 + 28 + 4 = 109.
constexpr Placement kUpPlace{77, kArrowWidth};
constexpr Placement kDownPlace{109, kArrowWidth};
constexpr Placement kMethodPlace{150, 121};

// The families a card can name: those whose names fit Windows-1252.
std::vector<std::string> InstalledFamilies() {
  std::vector<std::string> names;
  // Private families are skipped and a name that does not fit Windows-1252 is left out, so every
  // installed entry can be stored in a card.
  for (const QString& family : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(family)) continue;
    std::string stored = StoredFamilyName(family.toUtf8().toStdString());
    if (!stored.empty()) names.push_back(std::move(stored));
  }
  return names;
}

void ColourWidget(QWidget& widget, ColorRef colour) {
  QPalette palette = widget.palette();
  // Base, Button and Window all take the colour, so the fill shows whichever of these roles the
  // widget's style paints with.
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
    palette.setColor(role, ToQColor(colour));
  widget.setPalette(palette);
}

void PrepareList(QComboBox& list, ColorRef colour) {
  // Click focus only: keyboard focus moves past the lists.
  list.setFocusPolicy(Qt::ClickFocus);
  list.setMaxVisibleItems(kVisibleRows);
  // Some styles show every item in one long pop-up unless told to scroll after ten rows.
  list.setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  ColourWidget(list, colour);
}

// The font names are longer than their list is wide: the pop-up shows them whole.
void WidenPopUpToItsNames(QComboBox& list) {
  constexpr int kScrollBarRoom = 40;
  // sizeHintForColumn(0) is the width of the widest name, so the pop-up may be wider than the list
  // but not narrower than its names.
  list.view()->setMinimumWidth(list.view()->sizeHintForColumn(0) + kScrollBarRoom);
}

void Place(QWidget& widget, Placement placement, int top, int height) {
  widget.setGeometry(placement.left, top, placement.width, height);
}

}  // namespace

StyleBarWidget::StyleBarWidget(DocumentAccess& document, InterfaceContext& ui, StyleBarHost& host,
                               QWidget* parent)
    : StyleBar(parent),
      document_(document),
      ui_(ui),
      host_(host),
      editor_(document.Document()),
      fontNameList_(InstalledFamilies()) {
  // The lists and picture bar controls must exist before PlaceControls sizes them, and the colour
  // list must hold its custom colours before colours_ shows its entries.
  const WindowColours& colours = document.Preferences().windowColours;
  PaintBackground(*this, colours.Get(kBarSlot));
  setMouseTracking(true);
  BuildStyleLists();
  BuildPictureBar();
  PlaceControls();
  colourList_.SetCustomColours(document.Preferences().customColours);
  colours_->ShowEntries(colourList_);
  // Starts with the style lists showing, cleared and disabled, until the canvas shows a selection.
  HidePictureBar();
  ClearStyleBar();
  // Registered once every control exists, since DocumentChanged shows the selection through them.
  document_.Document().AddListener(this);
}

StyleBarWidget::~StyleBarWidget() { document_.Document().RemoveListener(this); }

void StyleBarWidget::BuildStyleLists() {
  const WindowColours& colours = document_.Preferences().windowColours;
  const TextTable& texts = ui_.Texts();
  fontNames_ = new QComboBox(this);
  // Items follow fontNameList_'s entries one for one, so an item is also an entry index for
  // FontNameChosen.
  for (const std::string& name : fontNameList_.Entries()) fontNames_->addItem(ShownText(name));
  WidenPopUpToItsNames(*fontNames_);
  fontSizes_ = new QComboBox(this);
  // Items are in kFontSizes order, which SizeItemOf and FontSizeChosen rely on.
  for (int size : kFontSizes) fontSizes_->addItem(QString::number(size));
  colours_ = new ColourCombo(texts, colours.Get(kMethodListSlot), this);
  styles_ = new QComboBox(this);
  for (int i = 0; i < kStyleCount; ++i) styles_->addItem(TextOf(texts, kFirstStyleText + i));
  for (QComboBox* list : {fontNames_, fontSizes_, static_cast<QComboBox*>(colours_), styles_})
    PrepareList(*list, colours.Get(kStyleListSlot));

  connect(fontNames_, &QComboBox::activated, this, [this](int item) { FontNameChosen(item); });
  connect(fontSizes_, &QComboBox::activated, this, [this](int item) { FontSizeChosen(item); });
  connect(colours_, &QComboBox::activated, this, [this](int item) { ColourChosen(item); });
  connect(styles_, &QComboBox::activated, this, [this](int item) { StyleChosen(item); });
}

void StyleBarWidget::BuildPictureBar() {
  const WindowColours& colours = document_.Preferences().windowColours;
  percentBox_ = new QLineEdit(this);
  percentBox_->setFocusPolicy(Qt::ClickFocus);
  ColourWidget(*percentBox_, colours.Get(kInputSlot));
  // The filter sees the mouse entering the box and Escape before the line edit does.
  percentBox_->installEventFilter(this);
  // textEdited is not emitted for setText, so only typing moves the state to edit.
  connect(percentBox_, &QLineEdit::textEdited, this,
          [this](const QString& text) { PercentEdited(text); });
  connect(percentBox_, &QLineEdit::returnPressed, this, [this] { EnterPressed(); });

  upArrow_ = new PanelButton(colours.Get(kButtonSlot), this);
  downArrow_ = new PanelButton(colours.Get(kButtonSlot), this);
  copyButton_ = new PanelButton(colours.Get(kButtonSlot), this);
  copyButton_->SetCaption(TextOf(ui_.Texts(), kCopyText));
  for (PanelButton* button : {upArrow_, downArrow_, copyButton_}) looks_.Add(*button);
  // With onlyNormal the arrows' hints show only in normal mode; Copy's hint shows in every mode.
  const auto hoverHint = [this](PanelButton& button, int hint, bool onlyNormal) {
    looks_.Hovered(button);
    if (!onlyNormal || pictureBar_.CurrentMode() == PictureBarState::Mode::kNormal)
      host_.ShowHintText(hint);
  };
  upArrow_->onHover = [hoverHint](PanelButton& b) { hoverHint(b, kUpHint, true); };
  downArrow_->onHover = [hoverHint](PanelButton& b) { hoverHint(b, kDownHint, true); };
  copyButton_->onHover = [hoverHint](PanelButton& b) { hoverHint(b, kCopyHint, false); };
  upArrow_->onClick = [this] { UpArrowClicked(); };
  downArrow_->onClick = [this] { DownArrowClicked(); };
  copyButton_->onClick = [this] { CopyClicked(); };

  methods_ = new QComboBox(this);
  // Items are in method order, so an item is the method passed to RescaledPicture.
  for (int i = 0; i < kRescaleMethodCount; ++i)
    methods_->addItem(TextOf(ui_.Texts(), kFirstMethodText + i));
  PrepareList(*methods_, colours.Get(kMethodListSlot));
  connect(methods_, &QComboBox::activated, this, [this](int item) { MethodChosen(item); });
}

void StyleBarWidget::PlaceControls() {
  const int listHeight = fontNames_->sizeHint().height();
  // The bar is at least as high as its parent or a list plus 8, and controls centre within its
  // first 39 pixels: a 60-pixel parent with 22-pixel lists gives top (39 - 22) / 2 = 8.
  const int barHeight = std::max(parentWidget() ? parentWidget()->height() : 0, listHeight + 8);
  const int top = std::max(0, (std::min(barHeight, 39) - listHeight) / 2);
  Place(*fontNames_, kFontNamePlace, top, listHeight);
  Place(*fontSizes_, kFontSizePlace, top, listHeight);
  Place(*colours_, kColourPlace, top, listHeight);
  Place(*styles_, kStylePlace, top, listHeight);
  Place(*percentBox_, kPercentPlace, top, listHeight);
  Place(*upArrow_, kUpPlace, top, listHeight);
  Place(*downArrow_, kDownPlace, top, listHeight);
  Place(*methods_, kMethodPlace, top, listHeight);
  // Copy sits 16 pixels right of the method list (150 + 121 + 16 = 287) and is as wide as its
  // caption plus 12.
  const int copyWidth = copyButton_->CaptionWidth(copyButton_->Caption()) + kCopyPadding;
  Place(*copyButton_, {kMethodPlace.left + kMethodPlace.width + kCopyGap, copyWidth}, top,
        listHeight);
}

// Showing the selection.

void StyleBarWidget::ShowStyleOf(const CardObject* object) {
  // No selection: the style lists come back, cleared.
  if (!object) {
    HidePictureBar();
    ClearStyleBar();
    return;
  }
  // Only an inserted picture id with a picture gets the picture bar; any other object without a
  // font clears the lists.
  if (IsInsertedPictureId(object->id) && object->picture) {
    ClearStyleBar();
    ShowPictureBar(object->id);
    return;
  }
  HidePictureBar();
  if (!object->font) {
    ClearStyleBar();
    return;
  }
  const Font& font = *object->font;
  // styleShown_ lets SetDefaultStyleFromCurrent act only while a line with a font of its own is
  // shown.
  SetStyleListsEnabled(true);
  styleShown_ = true;
  host_.EnableCurrentStyleCommand(true);
  ShowFontName(font.face);
  // A size the list does not offer gives -1 and a blank size list, while current_.size keeps the
  // real size.
  fontSizes_->setCurrentIndex(SizeItemOf(font.Size()));
  current_.size = font.Size();
  ShowColour(font.colour);
  current_.style = StyleIndexOf(font);
  styles_->setCurrentIndex(current_.style);
}

void StyleBarWidget::ClearStyleBar() {
  for (QComboBox* list : {fontNames_, fontSizes_, static_cast<QComboBox*>(colours_), styles_})
    list->setCurrentIndex(-1);
  SetStyleListsEnabled(false);
  // Every remembered value goes back to none, so As the current style has nothing to take.
  current_ = CurrentStyle{};
  colourItem_ = -1;
  styleShown_ = false;
  host_.EnableCurrentStyleCommand(false);
}

void StyleBarWidget::SetStyleListsEnabled(bool enabled) {
  for (QComboBox* list : {fontNames_, fontSizes_, static_cast<QComboBox*>(colours_), styles_})
    list->setEnabled(enabled);
}

void StyleBarWidget::ShowFontName(const std::string& name) {
  // Show may add or replace the extra entry, so the list is brought in line with the entries
  // before the item is selected.
  const int item = fontNameList_.Show(name);
  // Only the extra entry of a font that is not installed comes and goes.
  const auto& entries = fontNameList_.Entries();
  const int installed = static_cast<int>(fontNameList_.InstalledCount());
  while (fontNames_->count() > installed) fontNames_->removeItem(fontNames_->count() - 1);
  if (entries.size() > fontNameList_.InstalledCount())
    fontNames_->addItem(ShownText(entries.back()));
  fontNames_->setCurrentIndex(item);
  // current_.name keeps the name as stored, so a name differing from its entry only in letter case
  // stays as it is.
  current_.name = name;
}

void StyleBarWidget::ShowColour(ColorRef colour) {
  // SelectColour may change the list's count or remembered colour; only then is the combo box
  // refilled before the item is selected.
  const int before = colourList_.Count();
  const std::optional<ColorRef> rememberedBefore = colourList_.Remembered();
  const int item = colourList_.SelectColour(colour);
  if (colourList_.Count() != before || colourList_.Remembered() != rememberedBefore)
    colours_->ShowEntries(colourList_);
  colours_->setCurrentIndex(item);
  colourItem_ = item;
  current_.colour = colour;
}

// Changing a style value.

std::int32_t StyleBarWidget::SelectedLineForStyle() {
  const std::int32_t id = host_.SelectedId();
  // An id whose object no longer exists counts as no selection.
  if (id == 0 || !document_.Info().FindObject(id)) return 0;
  if (IsInsertedPictureId(id)) {
    host_.DeselectCardObject();
    return 0;
  }
  return id;
}

void StyleBarWidget::ChangeSelectedLine(const std::function<void(Font&)>& change) {
  const std::int32_t id = SelectedLineForStyle();
  // The document is marked modified only when ChangeLineFont reports a change.
  if (id != 0 && editor_.ChangeLineFont(id, change)) MarkModified();
}

void StyleBarWidget::FontNameChosen(int item) {
  const auto& entries = fontNameList_.Entries();
  // Only items inside the entries are taken, which also turns away -1.
  if (item < 0 || item >= static_cast<int>(entries.size())) return;
  const std::string name = entries[static_cast<std::size_t>(item)];
  ChangeSelectedLine([&name](Font& font) { font.face = name; });
  // current_ follows the choice even when no line changed, so As the current style takes what the
  // bar shows.
  current_.name = name;
}

void StyleBarWidget::FontSizeChosen(int item) {
  if (item < 0 || item >= static_cast<int>(kFontSizes.size())) return;
  const int size = kFontSizes[static_cast<std::size_t>(item)];
  ChangeSelectedLine([size](Font& font) { font.SetSize(size); });
  current_.size = size;
}

void StyleBarWidget::StyleChosen(int item) {
  if (item < 0 || item >= kStyleCount) return;
  ChangeSelectedLine([item](Font& font) { ApplyStyleIndex(font, item); });
  current_.style = item;
}

void StyleBarWidget::ColourChosen(int item) {
  // The customize item opens the colour dialog instead of colouring the line; the custom colours
  // go back to the preferences whether or not a colour was chosen.
  if (item == ColourList::kCustomizeItem) {
    EditorPreferences& preferences = document_.Preferences();
    // With no colour shown, the dialog starts from colour value 0.
    ColourRequest request{current_.colour >= 0 ? current_.colour : 0, preferences.customColours};
    const std::optional<ColorRef> chosen = ui_.GetDialogs().ChooseColour(request);
    preferences.customColours = request.customColours;
    colourList_.SetCustomColours(preferences.customColours);
    colours_->ShowEntries(colourList_);
    if (chosen) {
      // A chosen colour is only selected in the list; the line keeps its colour until the person
      // picks that item.
      colourItem_ = colourList_.SelectColour(*chosen);
      colours_->ShowEntries(colourList_);
    }
    // Restores the selection: the chosen colour's item, or the item shown before.
    colours_->setCurrentIndex(colourItem_);
    return;
  }
  colourItem_ = item;
  const std::optional<ColorRef> colour = colourList_.ColourOfItem(item);
  // An item that ColourOfItem gives no colour for leaves the line as it is.
  if (!colour) return;
  ChangeSelectedLine([&colour](Font& font) { font.colour = *colour; });
  current_.colour = *colour;
}

void StyleBarWidget::SetDefaultStyleFromCurrent() {
  // styleShown_ is true only between ShowStyleOf for a line with a font and the next
  // ClearStyleBar.
  if (!styleShown_) return;
  editor_.SetDefaultStyle(current_);
  MarkModified();
}

// The picture bar.

void StyleBarWidget::ShowPictureBar(std::int32_t pictureId) {
  // A stale id, or an object without a picture, falls back to the style lists.
  const CardObject* picture = document_.Info().FindObject(pictureId);
  if (!picture || !picture->picture) {
    HidePictureBar();
    return;
  }
  for (QComboBox* list : {fontNames_, fontSizes_, static_cast<QComboBox*>(colours_), styles_})
    list->hide();
  pictureId_ = pictureId;
  // origin_ is read once here, so each resampling scales the full-size source rather than the
  // picture as shown.
  origin_ = ReadPictureOrigin(document_.Info(), pictureId);
  method_ = origin_.method;
  // Refusals are measured against the source's size, the same size RescaledPicture scales from.
  pictureBar_.Show({origin_.source.Width(), origin_.source.Height()}, origin_.percent);
  percentBox_->setText(QString::fromStdString(pictureBar_.BoxText()));
  // method_ comes from the full-size copy, or is 0 without one.
  methods_->setCurrentIndex(method_);
  // The method list is left out here; ShowPictureBarState decides whether it shows.
  for (QWidget* control : {static_cast<QWidget*>(percentBox_), static_cast<QWidget*>(upArrow_),
                           static_cast<QWidget*>(downArrow_), static_cast<QWidget*>(copyButton_)})
    control->show();
  ShowPictureBarState();
}

void StyleBarWidget::HidePictureBar() {
  for (QWidget* control : {static_cast<QWidget*>(percentBox_), static_cast<QWidget*>(upArrow_),
                           static_cast<QWidget*>(downArrow_), static_cast<QWidget*>(methods_),
                           static_cast<QWidget*>(copyButton_)})
    control->hide();
  for (QComboBox* list : {fontNames_, fontSizes_, static_cast<QComboBox*>(colours_), styles_})
    list->show();
  // pictureId_ 0 makes Resample do nothing and keeps the method list hidden.
  pictureId_ = 0;
  origin_ = PictureOrigin{};
}

void StyleBarWidget::ShowPictureBarState() {
  const bool busy = pictureBar_.CurrentMode() == PictureBarState::Mode::kBusy;
  const ArrowMark up = pictureBar_.UpMark();
  const ArrowMark down = pictureBar_.DownMark();
  // Each arrow gets its mark for the current mode and the dimmed mark for its disabled look; the
  // second argument is true for the up arrow's pictures and false for the down arrow's.
  upArrow_->SetPictures(ArrowMarkPicture(up, true), ArrowMarkPicture(ArrowMark::kDimmed, true),
                        PanelButton::PictureSide::kLeft);
  downArrow_->SetPictures(ArrowMarkPicture(down, false),
                          ArrowMarkPicture(ArrowMark::kDimmed, false),
                          PanelButton::PictureSide::kLeft);
  // While busy the arrows, box and method list are disabled and the box takes the hint colour, so
  // no second resampling can start.
  upArrow_->SetDimmed(busy);
  downArrow_->SetDimmed(busy);
  const WindowColours& colours = document_.Preferences().windowColours;
  percentBox_->setEnabled(!busy);
  ColourWidget(*percentBox_, colours.Get(busy ? kBusyBoxSlot : kInputSlot));
  methods_->setEnabled(!busy);
  // The method list hides while typed text waits and stays hidden when no picture is shown.
  methods_->setVisible(pictureId_ != 0 && pictureBar_.MethodListShown());
}

void StyleBarWidget::PercentEdited(const QString& text) {
  // The text goes to the state as UTF-8, and the marks then follow its validity.
  pictureBar_.TextEdited(text.toStdString());
  ShowPictureBarState();
}

void StyleBarWidget::UpArrowClicked() {
  // A percentage means a resample, which shows the bar's state itself; otherwise the marks are
  // refreshed here, e.g. to show a refusal.
  if (const std::optional<int> percent = pictureBar_.UpPressed()) {
    Resample(*percent);
    return;
  }
  ShowPictureBarState();
}

void StyleBarWidget::DownArrowClicked() {
  // Read before the press, since DownPressed in edit mode returns to normal and the box must then
  // get its percentage back.
  const bool editing = pictureBar_.CurrentMode() == PictureBarState::Mode::kEdit;
  if (const std::optional<int> percent = pictureBar_.DownPressed()) {
    Resample(*percent);
    return;
  }
  // After a cancel the typed text gives way to the current percentage.
  if (editing) percentBox_->setText(QString::fromStdString(pictureBar_.BoxText()));
  ShowPictureBarState();
}

void StyleBarWidget::EnterPressed() {
  // An invalid text does nothing: no resample and no change of marks.
  if (const std::optional<int> percent = pictureBar_.EnterPressed()) Resample(*percent);
}

void StyleBarWidget::EscapePressed() {
  pictureBar_.EscapePressed();
  // Escape with an invalid text stays in edit mode, so the typed text is kept.
  if (pictureBar_.CurrentMode() == PictureBarState::Mode::kNormal)
    percentBox_->setText(QString::fromStdString(pictureBar_.BoxText()));
  ShowPictureBarState();
}

void StyleBarWidget::MethodChosen(int item) {
  // method_ changes even when MethodChanged returns nothing, so the next resample uses the new
  // method.
  if (item < 0 || item >= kRescaleMethodCount) return;
  method_ = item;
  if (const std::optional<int> percent = pictureBar_.MethodChanged()) Resample(*percent);
}

// Resampling runs at once, without handing control back to the event loop: the bar shows its
// busy state and the wait cursor while it lasts.
void StyleBarWidget::Resample(int percent) {
  // The id, origin and method are copied before the edit, and origin_ is only touched afterwards
  // if the same picture is still shown.
  const std::int32_t pictureId = pictureId_;
  if (pictureId == 0 || !document_.Info().FindObject(pictureId)) return;
  pictureBar_.BeginBusy();
  ShowPictureBarState();
  // repaint draws the busy state at once, since control does not return to the event loop before
  // resampling ends.
  repaint();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const PictureOrigin origin = origin_;
  const int method = method_;
  // An empty result makes ApplyRescaledPicture return false, and the bar returns to normal at its
  // old percentage.
  const Bitmap result = RescaledPicture(origin.source, percent, method);
  const bool applied =
      ApplyRescaledPicture(document_.Document(), pictureId, origin, result, percent, method);
  QApplication::restoreOverrideCursor();
  if (applied) MarkModified();
  // After a successful apply the full-size copy exists, so origin_ records it without reading the
  // card again.
  if (applied && pictureId_ == pictureId) origin_.hasCompanion = true;
  pictureBar_.FinishBusy(applied ? std::optional<int>(percent) : std::nullopt);
  // The box shows the applied percentage, or the old one when nothing was applied.
  percentBox_->setText(QString::fromStdString(pictureBar_.BoxText()));
  ShowPictureBarState();
}

// As every edit of the card does: the file commands follow the modified document.
void StyleBarWidget::MarkModified() { document_.SetDocumentState(true, true); }

void StyleBarWidget::CopyClicked() {
  // Copy hands over the picture as shown less its padding, not the full-size source.
  const CardObject* picture = document_.Info().FindObject(pictureId_);
  if (!picture || !picture->picture) return;
  host_.OpenPictureCopy(WithoutPadding(picture->picture->bitmap), picture->text);
}

// Events.

void StyleBarWidget::mouseMoveEvent(QMouseEvent* event) {
  // A move that a control passed on is not a move over the bar's background.
  if (childAt(event->position().toPoint())) return;
  // Over the bar's own background every button loses its hover look, and the picture bar's hint
  // replaces a button's hint.
  looks_.ResetAll();
  if (PictureBarShown()) host_.ShowHintText(kPictureBarHint);
  StyleBar::mouseMoveEvent(event);
}

bool StyleBarWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == percentBox_) {
    // Entering the box shows its hint; the event still goes on to the box.
    if (event->type() == QEvent::Enter) host_.ShowHintText(kPercentHint);
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      EscapePressed();
      // Escape is consumed so the line edit and its parents do not act on it as well.
      return true;
    }
  }
  return StyleBar::eventFilter(watched, event);
}

// The selection is looked up again, so an object gone after undo shows as no selection.
void StyleBarWidget::DocumentChanged(const DocumentChange& change) {
  // Undo, redo and a newly opened card replace the objects the bar shows.
  if (change.kind == DocumentChangeKind::kDocumentReplaced ||
      (change.kind == DocumentChangeKind::kObjectRemoved && change.id == pictureId_ &&
       pictureId_ != 0))
    ShowStyleOf(document_.Info().FindObject(host_.SelectedId()));
}

StyleBar* BuildStyleBar(DocumentAccess& document, InterfaceContext& ui, StyleBarHost& host,
                        QWidget* parent) {
  return new StyleBarWidget(document, ui, host, parent);
}

}  // namespace quelda

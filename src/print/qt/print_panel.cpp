/*
 * Builds the print settings window and keeps its controls and the shared PrintSettings in step.
 * Each control writes its change straight into the settings; guard_ is raised whenever the code
 * itself sets a control, so that the change does not come back as an edit. The constructor only
 * creates and connects the widgets, and InitialisePanel must then supply colours, texts and the
 * current state. ShowSet refreshes the ten fields and the layout list from the unit set in use and
 * is called again after a unit or layout change. FieldEdited keeps an accepted value or puts the
 * last accepted text back.
 */
#include "print/qt/print_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>
#include <system_error>

#include "base/codepage.h"
#include "controllers/print_settings.h"
#include "document/card_document.h"
#include "panels/colour_strip.h"
#include "panels/hint_pane.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "print/qt/sheet_printing.h"
#include "print/sheet_layouts.h"
#include "print/sheet_values.h"
#include "text/lang.h"

namespace quelda {

namespace {

// Ids of captions and help texts in the interface's text table.
constexpr int kTextPrint = 1700;
constexpr int kTextCancel = 1701;
constexpr int kTextOutlines = 1710;
constexpr int kTextGraphics = 1711;
constexpr int kTextCropMarks = 1712;
constexpr int kTextSingleCard = 1714;
constexpr int kTextText = 1715;
constexpr int kTextCustomSize = 1719;
constexpr int kHelpGeneral = 1720;
constexpr int kHelpOutlines = 1721;
constexpr int kHelpGraphics = 1722;
constexpr int kHelpCropMarks = 1724;
constexpr int kHelpSingleCard = 1725;
constexpr int kHelpSeparatePasses = 1726;
constexpr int kHelpText = 1727;
constexpr int kTextInches = 1742;
constexpr int kTextMillimetres = 1743;
constexpr int kTextJobTitle = 1750;
constexpr int kTextExportFailed = 1546;
constexpr int kTextPdfSaved = 3542;
// Paper width to top margin, then rows to column gap.
constexpr int kFieldLabels[10] = {1744, 1745, 1746, 1747, 1748, 1749, 1753, 1754, 1755, 1756};

constexpr const char* kSavePdfCaption = "Save as PDF...";
constexpr const char* kPdfFilter = "PDF files (*.pdf)|*.pdf";
constexpr const char* kPdfName = "cards.pdf";

constexpr int kMargin = 12;
constexpr int kControlsWidth = 320;
constexpr int kHelpWidth = 220;
// 3 * 12 + 320 + 220 gives a panel 576 pixels wide.
constexpr int kPanelWidth = 3 * kMargin + kControlsWidth + kHelpWidth;
constexpr int kRowHeight = 24;
constexpr int kLabelWidth = 140;
constexpr int kFieldWidth = 90;
constexpr int kGap = 6;

}  // namespace

PrintPanel::PrintPanel(DocumentAccess& document, InterfaceContext& ui, PrintSettings& settings,
                       Actions actions, QWidget* parent)
    : HostedPanel(parent),
      document_(document),
      ui_(ui),
      settings_(settings),
      actions_(std::move(actions)) {
  setMouseTracking(true);
  BuildWidgets();
}

void PrintPanel::BuildWidgets() {
  // Each box writes its checked state into one PrintSettings member through a member pointer,
  // except while guard_ is up.
  const auto box = [this](bool PrintSettings::*flag) {
    auto* check = new QCheckBox(this);
    connect(check, &QCheckBox::toggled, this, [this, flag](bool on) {
      if (!guard_) settings_.*flag = on;
    });
    return check;
  };
  outlines_ = box(&PrintSettings::cardOutlines);
  graphics_ = box(&PrintSettings::printGraphics);
  cropMarks_ = box(&PrintSettings::cropMarks);
  singleCard_ = box(&PrintSettings::singleCard);
  text_ = box(&PrintSettings::printText);
  inches_ = new QRadioButton(this);
  millimetres_ = new QRadioButton(this);
  // Only the millimetre button is connected: the two radio buttons share a parent and exclude each
  // other, so this one toggles whichever is chosen, and toggling off means inches.
  connect(millimetres_, &QRadioButton::toggled, this, [this](bool on) {
    if (!guard_) UnitsChosen(on);
  });
  layouts_ = new QComboBox(this);
  // activated fires only on a choice made with the mouse or keyboard, so the setCurrentIndex calls
  // in ShowSet and FieldEdited never apply a layout.
  connect(layouts_, &QComboBox::activated, this, [this](int index) { LayoutChosen(index); });
  for (int slot = 0; slot < sheet_slot::kCount; ++slot) {
    labels_[static_cast<std::size_t>(slot)] = new QLabel(this);
    auto* field = new QLineEdit(this);
    fields_[static_cast<std::size_t>(slot)] = field;
    // The slot is captured by value, so each field reports its own index.
    connect(field, &QLineEdit::textChanged, this, [this, slot] {
      if (!guard_) FieldEdited(slot);
    });
  }
  help_ = new HintPane(
      0, [this](int id) { return HelpText(id); }, this);
  help_->Attach(*outlines_, kHelpOutlines);
  help_->Attach(*graphics_, kHelpGraphics);
  help_->Attach(*cropMarks_, kHelpCropMarks);
  help_->Attach(*singleCard_, kHelpSingleCard);
  help_->Attach(*text_, kHelpText);
  // Everything else shows the window's general help.
  for (QWidget* other : {static_cast<QWidget*>(inches_), static_cast<QWidget*>(millimetres_),
                         static_cast<QWidget*>(layouts_)})
    help_->Attach(*other, kHelpGeneral);
  for (QLineEdit* field : fields_) help_->Attach(*field, kHelpGeneral);

  strip_ = new ColourStrip(0, this);
  print_ = new PanelButton(0, strip_);
  savePdf_ = new PanelButton(0, strip_);
  cancel_ = new PanelButton(0, strip_);
  for (PanelButton* button : {print_, savePdf_, cancel_}) {
    button->SetBold(true);
    looks_.Add(*button);
  }
  // An action left empty makes its button do nothing.
  print_->onClick = [this] {
    if (actions_.print) actions_.print();
  };
  savePdf_->onClick = [this] { SaveAsPdf(); };
  cancel_->onClick = [this] {
    if (actions_.close) actions_.close();
  };
}

QString PrintPanel::HelpText(int textId) const {
  const TextTable& texts = ui_.Texts();
  // The graphics and text passes share a note about printing them on separate runs.
  if (textId == kHelpGraphics || textId == kHelpText)
    return TextOf(texts, textId) + QStringLiteral("\n\n") + TextOf(texts, kHelpSeparatePasses);
  return TextOf(texts, textId);
}

void PrintPanel::InitialisePanel(PanelKind kind) {
  HostedPanel::InitialisePanel(kind);
  const TextTable& texts = ui_.Texts();
  const WindowColours& colours = document_.Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  help_->SetColour(colours.Get(colour_slot::kHint));
  strip_->SetColour(colours.Get(colour_slot::kStrip));
  for (PanelButton* button : {print_, savePdf_, cancel_})
    button->SetFace(colours.Get(colour_slot::kStripButton));
  for (QLineEdit* field : fields_) PaintBackground(*field, colours.Get(colour_slot::kInput));

  outlines_->setText(TextOf(texts, kTextOutlines));
  graphics_->setText(TextOf(texts, kTextGraphics));
  cropMarks_->setText(TextOf(texts, kTextCropMarks));
  singleCard_->setText(TextOf(texts, kTextSingleCard));
  text_->setText(TextOf(texts, kTextText));
  inches_->setText(TextOf(texts, kTextInches));
  millimetres_->setText(TextOf(texts, kTextMillimetres));
  for (int slot = 0; slot < sheet_slot::kCount; ++slot)
    labels_[static_cast<std::size_t>(slot)]->setText(TextOf(texts, kFieldLabels[slot]));
  print_->SetCaption(TextOf(texts, kTextPrint));
  savePdf_->SetCaption(QString::fromLatin1(kSavePdfCaption));
  cancel_->SetCaption(TextOf(texts, kTextCancel));

  // setChecked emits toggled; with guard_ up the handlers neither write back into the settings nor
  // call UnitsChosen.
  guard_ = true;
  outlines_->setChecked(settings_.cardOutlines);
  graphics_->setChecked(settings_.printGraphics);
  cropMarks_->setChecked(settings_.cropMarks);
  singleCard_->setChecked(settings_.singleCard);
  text_->setChecked(settings_.printText);
  (settings_.millimetres ? millimetres_ : inches_)->setChecked(true);
  guard_ = false;
  // ShowSet raises and lowers guard_ itself, so it runs after the guard is down.
  ShowSet();
  help_->ShowText(kHelpGeneral);
  LayoutWidgets();
}

void PrintPanel::ShowSet() {
  guard_ = true;
  const auto& set = CurrentSet(settings_);
  for (int slot = 0; slot < sheet_slot::kCount; ++slot)
    fields_[static_cast<std::size_t>(slot)]->setText(
        ShownText(set[static_cast<std::size_t>(slot)]));
  layouts_->clear();
  layouts_->addItem(TextOf(ui_.Texts(), kTextCustomSize));
  for (const SheetLayout& layout : CommonSheetLayouts())
    layouts_->addItem(QString::fromStdString(layout.name));
  // The list's first entry is the custom size, so layout k of CommonSheetLayouts sits at index k +
  // 1.
  layouts_->setCurrentIndex(MatchingSheetLayout(settings_) + 1);
  guard_ = false;
}

void PrintPanel::FieldEdited(int slot) {
  QLineEdit& field = *fields_[static_cast<std::size_t>(slot)];
  // The field holds UTF-8, while the stored values and the check are in Windows-1252.
  const std::string typed = Utf8ToWindows1252(field.text().toStdString());
  std::string& stored = CurrentSet(settings_)[static_cast<std::size_t>(slot)];
  // An accepted value may now match a common layout or stop matching one, so the list's selection
  // is set again under the guard.
  if (AcceptsSlotText(slot, typed)) {
    stored = typed;
    guard_ = true;
    layouts_->setCurrentIndex(MatchingSheetLayout(settings_) + 1);
    guard_ = false;
    return;
  }
  // The rejected text is replaced by the stored one; the guard keeps this setText from calling
  // FieldEdited again.
  guard_ = true;
  field.setText(ShownText(stored));
  guard_ = false;
}

void PrintPanel::UnitsChosen(bool millimetres) {
  // Each unit has its own set of values, so switching only redisplays the other set.
  settings_.millimetres = millimetres;
  ShowSet();
}

void PrintPanel::LayoutChosen(int index) {
  const auto& layouts = CommonSheetLayouts();
  // The first entry stands for the values as they are.
  if (index < 1 || index > static_cast<int>(layouts.size())) return;
  // Applying a layout can change the unit, so the matching radio button is checked under the
  // guard, which keeps UnitsChosen from running, before ShowSet shows the new set.
  ApplySheetLayout(layouts[static_cast<std::size_t>(index - 1)], settings_);
  guard_ = true;
  (settings_.millimetres ? millimetres_ : inches_)->setChecked(true);
  guard_ = false;
  ShowSet();
}

void PrintPanel::SaveAsPdf() {
  const CardDocument& info = document_.Info();
  Dialogs& dialogs = ui_.GetDialogs();
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::kSave;
  request.filter = kPdfFilter;
  request.defaultExtension = "pdf";
  request.fileName = kPdfName;
  std::error_code error;
  const std::filesystem::path folder = HostPath(document_.Preferences().documentFolder);
  // The error_code form of is_directory does not throw; a folder that is missing or unreadable
  // leaves the dialog's starting folder unset.
  if (std::filesystem::is_directory(folder, error)) request.initialFolder = folder.string();
  request.options = {.overwritePrompt = true, .hideReadOnly = true, .resizable = true};
  // This window stays on top: its dialogs are its children, or they open behind it.
  const DialogOwnerScope owner(dialogs, window());
  const std::optional<FileDialogResult> chosen = dialogs.ChooseFile(request);
  // An empty result means the dialog was cancelled, and nothing is written.
  if (!chosen) return;
  const TextTable& texts = ui_.Texts();
  // The chosen path is UTF-8; WriteSheetPdf gets it as it is, and the messages get it in
  // Windows-1252.
  const std::string shownPath = Utf8ToWindows1252(chosen->path);
  // No resolution is passed, so the file is written at kPdfResolution.
  if (!WriteSheetPdf(chosen->path, info, settings_, texts.LookupText(kTextJobTitle))) {
    dialogs.Error(texts.LookupText(kTextExportFailed) + " " + shownPath);
    return;
  }
  dialogs.Ask(MessageKind::kInformation, MessageButtons::kOk,
              texts.LookupText(kTextPdfSaved) + " " + shownPath);
}

void PrintPanel::LayoutWidgets() {
  // The rows are stacked downwards: five check boxes end at 12 + 5 * 24 = 132, the unit buttons
  // sit at 138, the layout list at 168 and the ten fields from 198 to 438, and the margin makes
  // 450.
  int y = kMargin;
  for (QCheckBox* check : {outlines_, graphics_, cropMarks_, singleCard_, text_}) {
    check->setGeometry(kMargin, y, kControlsWidth, kRowHeight);
    y += kRowHeight;
  }
  y += kGap;
  inches_->setGeometry(kMargin, y, kControlsWidth / 2, kRowHeight);
  millimetres_->setGeometry(kMargin + kControlsWidth / 2, y, kControlsWidth / 2, kRowHeight);
  y += kRowHeight + kGap;
  layouts_->setGeometry(kMargin, y, kControlsWidth, kRowHeight);
  y += kRowHeight + kGap;
  for (int slot = 0; slot < sheet_slot::kCount; ++slot) {
    labels_[static_cast<std::size_t>(slot)]->setGeometry(kMargin, y, kLabelWidth, kRowHeight);
    fields_[static_cast<std::size_t>(slot)]->setGeometry(kMargin + kLabelWidth, y, kFieldWidth,
                                                         kRowHeight - 2);
    y += kRowHeight;
  }
  y += kMargin;
  // The help pane stands right of the controls at x = 2 * 12 + 320 = 344 and is as tall as the
  // controls, 450 - 24 = 426 pixels.
  help_->setGeometry(2 * kMargin + kControlsWidth, kMargin, kHelpWidth, y - 2 * kMargin);

  // The button strip goes below everything else, and its height completes the panel's fixed
  // height.
  const int stripHeight = PlaceButtonStrip(*strip_, {print_, savePdf_, cancel_}, kPanelWidth, y);
  setFixedSize(kPanelWidth, y + stripHeight);
}

void PrintPanel::mouseMoveEvent(QMouseEvent* event) {
  // A move over the panel's own background, between its controls, takes the buttons back to their
  // normal look and the help back to the general text.
  looks_.ResetAll();
  help_->ShowText(kHelpGeneral);
  HostedPanel::mouseMoveEvent(event);
}

}  // namespace quelda

/*
 * Runs the modify-settings window shown before a mail program set-up. It holds three locked check
 * boxes, choices for replies and for showing the card or an icon, and the name to sign with;
 * Outlook adds a signature description and EarthLink an identity list. The check boxes and the
 * name write straight into the shared SignatureSettings as they change, while guard_ keeps changes
 * made by the code from feeding back. The description is applied only when Modify is pressed.
 * ModifyClick runs the set-up, saves the name and card choice, marks the e-mail program page on
 * success, and then opens the notes window by timer or closes.
 */
#include "online/modify_settings_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "base/codepage.h"
#include "base/trim.h"
#include "controllers/panel_kind.h"
#include "document/card_document.h"
#include "mailsetup/earthlink_lookups.h"
#include "mailsetup/signature_settings.h"
#include "online/email_program_page.h"
#include "online/mail_services.h"
#include "online/mail_setup_run.h"
#include "online/popup_host.h"
#include "online/stored_text.h"
#include "panels/colour_strip.h"
#include "panels/hint_pane.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "text/credential.h"
#include "text/lang.h"
#include "text/settings_store.h"

namespace quelda {

namespace {

constexpr int kTextModify = 311;
constexpr int kTextCancel = 394;
constexpr int kTextPreviewCard = 1598;
constexpr int kTextPreviewIcon = 1599;
constexpr int kTextFirstFixedBox = 1005;
constexpr int kTextReplies = 1008;
constexpr int kTextShowCard = 1555;
constexpr int kTextShowIcon = 1556;
constexpr int kTextName = 2100;
constexpr int kTextDescription = 1009;
constexpr int kTextIdentity = 3201;
constexpr int kTextGeneralHelp = 1010;
constexpr int kTextMustStaySelected = 1011;
constexpr int kTextFirstFixedHelp = 1015;
constexpr int kTextRepliesHelp = 1018;
constexpr int kTextDescriptionHelp = 1019;
constexpr int kTextShowCardHelp = 1557;
constexpr int kTextShowIconHelp = 1558;
constexpr int kTextNameHelp = 2101;
constexpr int kTextPreviewCardHelp = 1596;
constexpr int kTextPreviewIconHelp = 1597;

// The window uses the short height unless a second field row shows: for Outlook always, for
// EarthLink only when identities are found. LayOut may still grow it to fit the rows.
constexpr int kShortHeight = 256;
constexpr int kTallHeight = 306;
constexpr int kWidth = 540;
constexpr int kMargin = 10;
constexpr int kColumnWidth = 320;
constexpr int kRowGap = 2;
constexpr int kButtonPadding = 24;
constexpr int kButtonExtraHeight = 9;
constexpr int kButtonGap = 10;
constexpr int kStripExtra = 16;

// Characters that cannot stand in a signature's file name.
constexpr std::string_view kNotInDescription = "\\/:*.";

}  // namespace

ModifySettingsPanel::ModifySettingsPanel(MailServices& mail, QWidget* parent)
    : HostedPanel(parent),
      mail_(mail),
      replies_(new QCheckBox(this)),
      showCard_(new QCheckBox(this)),
      showIcon_(new QCheckBox(this)),
      nameLabel_(new QLabel(this)),
      name_(new QLineEdit(this)),
      secondLabel_(new QLabel(this)),
      description_(new QLineEdit(this)),
      identities_(new QComboBox(this)),
      help_(nullptr),
      strip_(new ColourStrip(0, this)),
      modify_(new PanelButton(0, strip_)),
      preview_(new PanelButton(0, strip_)),
      cancel_(new PanelButton(0, strip_)) {
  const TextTable& texts = mail_.Interface().Texts();
  help_ = new HintPane(
      0, [&texts](int id) { return TextOf(texts, id); }, this);
  setMouseTracking(true);
  // Each fixed box reports its own toggles, so FixedBoxChanged can put that one box back.
  for (std::size_t i = 0; i < fixed_.size(); ++i) {
    QCheckBox* box = new QCheckBox(this);
    fixed_[i] = box;
    connect(box, &QCheckBox::toggled, this, [this, box] { FixedBoxChanged(*box); });
  }
  // Toggles made with guard_ set, by InitialisePanel or ShowCardChanged, are ignored here, so
  // loading the window never writes back into the settings.
  connect(replies_, &QCheckBox::toggled, this, [this](bool checked) {
    if (!guard_) mail_.Signature().AddToReplies = checked;
  });
  connect(showCard_, &QCheckBox::toggled, this, [this](bool checked) {
    if (!guard_) ShowCardChanged(checked);
  });
  // The icon box is the card box's opposite: ticking the icon means not showing the card, so a
  // checked icon gives ShowCardChanged(false).
  connect(showIcon_, &QCheckBox::toggled, this, [this](bool checked) {
    if (!guard_) ShowCardChanged(!checked);
  });
  // textEdited fires for the person's typing but not for setText, which is why InitialisePanel
  // stores the name it sets itself.
  connect(name_, &QLineEdit::textEdited, this,
          [this] { mail_.Signature().DisplayName = StoredText(*name_); });
  // Only a flag is set here; ApplyDescription reads the field when Modify is pressed.
  connect(description_, &QLineEdit::textEdited, this, [this] { descriptionEdited_ = true; });
  modify_->SetBold(true);
  for (PanelButton* button : {modify_, preview_, cancel_}) looks_.Add(*button);
  modify_->onClick = [this] { ModifyClick(); };
  preview_->onClick = [this] { PreviewClick(); };
  cancel_->onClick = [this] { CancelClick(); };
}

void ModifySettingsPanel::InitialisePanel(PanelKind kind) {
  HostedPanel::InitialisePanel(kind);
  const TextTable& texts = mail_.Interface().Texts();
  const WindowColours& colours = mail_.Document().Preferences().windowColours;
  SignatureSettings& signature = mail_.Signature();
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  help_->SetColour(colours.Get(colour_slot::kHint));
  strip_->SetColour(colours.Get(colour_slot::kStrip));
  for (PanelButton* button : {modify_, preview_, cancel_})
    button->SetFace(colours.Get(colour_slot::kStripButton));
  modify_->SetCaption(TextOf(texts, kTextModify));
  cancel_->SetCaption(TextOf(texts, kTextCancel));

  // Outlook names its signature; TotalAccess may have identities to choose from.
  int height = kShortHeight;
  // Each initialisation starts with all second-row widgets hidden, then shows only those its kind
  // needs.
  secondLabel_->hide();
  description_->hide();
  identities_->hide();
  if (kind == PanelKind::kOutlookSettings) {
    height = kTallHeight;
    secondLabel_->setText(TextOf(texts, kTextDescription));
    std::string base = signature.OutlookSignaturePath;
    // Keeps what follows the last slash or backslash; with neither, npos plus one is zero and the
    // whole path stays. For example, C:\Sig\Card_1.html gives Card_1 once the next line cuts at
    // the last dot, and a name with no dot is kept whole.
    base = base.substr(base.find_last_of("\\/") + 1);
    description_->setText(ShownText(base.substr(0, base.rfind('.'))));
    secondLabel_->show();
    description_->show();
    help_->Attach(*description_, kTextDescriptionHelp);
  } else if (kind == PanelKind::kEarthLinkSettings) {
    Registry& registry = mail_.GetRegistry();
    // Identities come from the registry for the EarthLink version found. With none, the window
    // stays short and ModifyClick sends an empty identity.
    const EarthLinkIdentities found =
        ListEarthLinkIdentities(registry, FindEarthLinkVersion(registry));
    if (!found.names.empty()) {
      height = kTallHeight;
      secondLabel_->setText(TextOf(texts, kTextIdentity));
      for (const std::string& name : found.names) identities_->addItem(ShownText(name));
      identities_->setCurrentIndex(static_cast<int>(found.defaultIndex));
      secondLabel_->show();
      identities_->show();
    }
  }

  // guard_ is set while the boxes are loaded, so their handlers neither store anything nor raise
  // the must-stay-selected warning.
  guard_ = true;
  for (std::size_t i = 0; i < fixed_.size(); ++i) {
    // Caption and hint ids run in step: box i uses kTextFirstFixedBox + i and kTextFirstFixedHelp
    // + i, so box 2 uses 1007 and 1017.
    fixed_[i]->setText(TextOf(texts, kTextFirstFixedBox + static_cast<int>(i)));
    fixed_[i]->setChecked(true);
    // The fixed changes are not a choice: their captions are grey.
    QPalette palette = fixed_[i]->palette();
    palette.setColor(QPalette::WindowText, Qt::gray);
    fixed_[i]->setPalette(palette);
    help_->Attach(*fixed_[i], kTextFirstFixedHelp + static_cast<int>(i));
  }
  replies_->setText(TextOf(texts, kTextReplies));
  showCard_->setText(TextOf(texts, kTextShowCard));
  showIcon_->setText(TextOf(texts, kTextShowIcon));
  replies_->setChecked(signature.AddToReplies);
  // The banner's set-up always shows the card, whatever the person chose before.
  if (signature.Origin == SetupOrigin::kBannerMenu) {
    // The icon box is disabled for the banner; the stored ShowCard is not changed here.
    showCard_->setChecked(true);
    showIcon_->setChecked(false);
    showIcon_->setEnabled(false);
  } else {
    showCard_->setChecked(signature.ShowCard);
    showIcon_->setChecked(!signature.ShowCard);
    showIcon_->setEnabled(true);
  }
  guard_ = false;
  help_->Attach(*replies_, kTextRepliesHelp);
  help_->Attach(*showCard_, kTextShowCardHelp);
  help_->Attach(*showIcon_, kTextShowIconHelp);

  nameLabel_->setText(TextOf(texts, kTextName));
  std::string name;
  // The name comes from card object 1's trimmed text when there is one, falling back to the stored
  // signature name when that object is missing or its text is blank.
  if (const CardObject* line = mail_.Document().Info().FindObject(1))
    name = std::string(Trim(line->text));
  if (name.empty()) name = mail_.Settings().ReadSignatureName();
  name_->setText(ShownText(name));
  // Stored explicitly because setText does not raise textEdited.
  signature.DisplayName = StoredText(*name_);
  help_->Attach(*name_, kTextNameHelp);
  help_->Attach(*nameLabel_, kTextNameHelp);
  // SetPreviewCaption may lay out with the panel's current height; LayOut(height) right after sets
  // the size for this kind.
  SetPreviewCaption();
  help_->ShowText(kTextGeneralHelp);
  LayOut(height);
}

void ModifySettingsPanel::LayOut(int height) {
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics boldMetrics(bold);
  // The buttons are the bold font's line height plus 9 tall and the strip is 16 taller, which
  // leaves 8 pixels above and below each button.
  const int buttonHeight = boldMetrics.height() + kButtonExtraHeight;
  const int stripHeight = buttonHeight + kStripExtra;
  int y = kMargin;
  const int rowHeight = fixed_[0]->sizeHint().height();
  // Six rows are stacked, each as tall as the first fixed box; with 20-pixel rows, y reaches 10 +
  // 6 * 22 = 142.
  for (QCheckBox* box : {fixed_[0], fixed_[1], fixed_[2], replies_, showCard_, showIcon_}) {
    box->setGeometry(kMargin, y, kColumnWidth, rowHeight);
    y += rowHeight + kRowGap;
  }
  const int editHeight = name_->sizeHint().height();
  // The fields start after the longer of their labels.
  int labelWidth = nameLabel_->sizeHint().width();
  if (!secondLabel_->isHidden())
    labelWidth = std::max(labelWidth, secondLabel_->sizeHint().width());
  // The label column is capped at half of the 320 column, 160, so each field keeps at least 160
  // pixels.
  labelWidth = std::min(labelWidth + kRowGap * 3, kColumnWidth / 2);
  y += kMargin;
  nameLabel_->setGeometry(kMargin, y, labelWidth, editHeight);
  name_->setGeometry(kMargin + labelWidth, y, kColumnWidth - labelWidth, editHeight);
  y += editHeight + kRowGap;
  if (!secondLabel_->isHidden()) {
    secondLabel_->setGeometry(kMargin, y, labelWidth, editHeight);
    // Only one of description and identities is ever shown, so a hidden description means the
    // identity list.
    QWidget* field = description_->isHidden() ? static_cast<QWidget*>(identities_) : description_;
    field->setGeometry(kMargin + labelWidth, y, kColumnWidth - labelWidth, editHeight);
    y += editHeight + kRowGap;
  }
  // The strip sits at the bottom of the requested height unless the rows reach further down, in
  // which case the window grows; for example, height 256 with a 32-pixel strip puts the strip at y
  // 224.
  const int top = std::max(height - stripHeight, y + kMargin);
  help_->setGeometry(2 * kMargin + kColumnWidth, kMargin, kWidth - 3 * kMargin - kColumnWidth,
                     top - 2 * kMargin);
  strip_->setGeometry(0, top, kWidth, stripHeight);
  int left = kMargin;
  const int buttonTop = (stripHeight - buttonHeight) / 2;
  int total = 0;
  for (PanelButton* button : {modify_, preview_, cancel_})
    total += boldMetrics.horizontalAdvance(button->Caption()) + kButtonPadding + kButtonGap;
  // The buttons are centred across the 540 width. The total counts a gap after every button, and
  // adding one gap back leaves only the gaps between them; the buttons never start left of the
  // margin.
  left = std::max(kMargin, (kWidth - total + kButtonGap) / 2);
  for (PanelButton* button : {modify_, preview_, cancel_}) {
    const int width = boldMetrics.horizontalAdvance(button->Caption()) + kButtonPadding;
    button->setGeometry(left, buttonTop, width, buttonHeight);
    left += width + kButtonGap;
  }
  setFixedSize(kWidth, top + stripHeight);
}

// The three fixed changes are what makes the card work; clearing one is refused.
void ModifySettingsPanel::FixedBoxChanged(QCheckBox& box) {
  // Only a clear made by the person reaches the warning: guard_ filters out loading and the
  // re-check below.
  if (guard_ || box.isChecked()) return;
  mail_.Interface().GetDialogs().Ask(MessageKind::kWarning, MessageButtons::kOk,
                                     mail_.Interface().Texts().LookupText(kTextMustStaySelected));
  guard_ = true;
  // The box is re-checked under guard_ so this handler does not run again for it.
  box.setChecked(true);
  guard_ = false;
}

// Both boxes are set together so that exactly one is ticked; then the choice is stored and the
// preview caption updated.
void ModifySettingsPanel::ShowCardChanged(bool showCard) {
  guard_ = true;
  showCard_->setChecked(showCard);
  showIcon_->setChecked(!showCard);
  guard_ = false;
  mail_.Signature().ShowCard = showCard;
  SetPreviewCaption();
}

void ModifySettingsPanel::SetPreviewCaption() {
  const bool card = showCard_->isChecked();
  preview_->SetCaption(
      TextOf(mail_.Interface().Texts(), card ? kTextPreviewCard : kTextPreviewIcon));
  help_->Attach(*preview_, card ? kTextPreviewCardHelp : kTextPreviewIconHelp);
  // The layout is redone because the new caption changes the button widths and their centring.
  if (isVisible() || height() > 0) LayOut(height());
}

void ModifySettingsPanel::PreviewClick() {
  // Opens the server root with ?card= or ?icon=, following the box ticked now, followed by the
  // normalised account name.
  mail_.Interface().GetShell().Open(mail_.Interface().Addresses().serverRoot +
                                    (showCard_->isChecked() ? "?card=" : "?icon=") +
                                    NormaliseUserName(mail_.Account().AccountName()));
}

void ModifySettingsPanel::CancelClick() { mail_.Popup().ClosePanel(false, PanelKind::kNone); }

void ModifySettingsPanel::ApplyDescription() {
  // An untouched description leaves OutlookSignaturePath alone. A blank one, or one containing a
  // backslash, slash, colon, asterisk or dot, is ignored without a message.
  if (!descriptionEdited_) return;
  const std::string description(Trim(StoredText(*description_)));
  if (description.empty() || description.find_first_of(kNotInDescription) != std::string::npos)
    return;
  std::string& path = mail_.Signature().OutlookSignaturePath;
  const std::size_t slash = path.find_last_of("\\/");
  // For example, path C:\Sig\Card_1.html with description Home gives C:\Sig\Home.html. A dot
  // counts as an extension only after the last slash, so a dotted folder holding an extensionless
  // file gets no extension.
  const std::size_t folderEnd = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  const std::string extension =
      dot != std::string::npos && dot >= folderEnd ? path.substr(dot) : std::string();
  path = path.substr(0, folderEnd) + description + extension;
}

void ModifySettingsPanel::ModifyClick() {
  const PanelKind kind = Kind();
  // The description is applied before RunMailSetup, which passes these signature settings to the
  // Outlook set-up.
  if (kind == PanelKind::kOutlookSettings) ApplyDescription();
  std::string identity;
  if (!identities_->isHidden() && identities_->currentIndex() >= 0)
    identity = Utf8ToWindows1252(identities_->currentText().toUtf8().toStdString());
  const MailSetupRun run = RunMailSetup(mail_, kind, replies_->isChecked(), identity);
  // A decline leaves the window open and saves nothing, so the person can change their choices and
  // try again.
  if (run.end == MailSetupEnd::kDeclined) return;
  const SignatureSettings& signature = mail_.Signature();
  // The name and card choice are saved after every run that was not declined, failures included.
  mail_.Settings().WriteSignatureSettings(signature.DisplayName, signature.ShowCard);
  if (run.end == MailSetupEnd::kSucceeded) {
    mail_.SetSettingsModified(true);
    // The modified flag is set on the services and, while page two shows the e-mail program page,
    // on that page as well.
    if (EmailProgramPage* page = FindEmailProgramPage(mail_.Pages())) page->MarkSettingsModified();
  }
  // The notes window opens through the action timer; a failed run has no notes, so the window just
  // closes.
  if (run.notesKind != PanelKind::kNone)
    mail_.Popup().StartActionTimer(run.notesKind);
  else
    mail_.Popup().ClosePanel(false, PanelKind::kNone);
}

void ModifySettingsPanel::mouseMoveEvent(QMouseEvent* event) {
  looks_.ResetAll();
  // A move over the panel's own background resets the buttons and returns the hint pane to the
  // general text.
  help_->ShowText(kTextGeneralHelp);
  HostedPanel::mouseMoveEvent(event);
}

}  // namespace quelda

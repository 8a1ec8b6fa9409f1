/*
 * Builds the e-mail program page: a radio button for each program that ListMailPrograms reports,
 * then three fixed-size buttons, beside a hint-coloured description label. Choosing a program
 * through CheckProgram stores it in the signature settings, fills the description, shows the
 * template button only for the two programs HasTemplate accepts, and resets the Modify button.
 * ModifyClick and StartModifySettings either run a Linux set-up at once or open the panel kind
 * from kModifyKinds; a successful set-up goes through MarkSettingsModified, which sinks the Modify
 * button until another choice is made. guard_ keeps the radio buttons' toggled signal from calling
 * CheckProgram while the page checks buttons itself.
 */
#include "online/email_program_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controllers/panel_kind.h"
#include "document/card_document.h"
#include "mailsetup/linux_mail_setup.h"
#include "mailsetup/mail_program_listing.h"
#include "mailsetup/signature_page.h"
#include "mailsetup/signature_settings.h"
#include "mailsetup/web_mail_signature.h"
#include "online/mail_services.h"
#include "online/mail_setup_run.h"
#include "online/step_three_frame.h"
#include "panels/frame_registry.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "platform/clipboard.h"
#include "text/credential.h"
#include "text/lang.h"

namespace quelda {

namespace {

// Text ids; the program captions that CaptionTextOf builds are counted on from kTextFirstProgram.
constexpr int kTextModify = 311;
constexpr int kTextModified = 312;
constexpr int kTextFirstProgram = 321;
constexpr int kTextEditTemplate = 331;
constexpr int kTextCopyForWebMail = 3302;
constexpr int kTextCopyHelp = 3303;
constexpr int kTextCopied = 3304;
constexpr int kTextThunderbirdDescription = 3518;
constexpr int kTextEvolutionDescription = 3519;
constexpr int kMargin = 8;
constexpr int kButtonGap = 6;
constexpr int kButtonExtraHeight = 7;
constexpr int kButtonPadding = 16;
constexpr int kDescriptionWidth = 260;

// The windows that the choices open, by choice number; Thunderbird and Evolution are set up at
// once, with nothing to ask.
constexpr std::array<PanelKind, EmailProgramPage::kPrograms> kModifyKinds = {
    PanelKind::kOutlookExpressSettings,
    PanelKind::kOutlookSettings,
    PanelKind::kEarthLinkSettings,
    PanelKind::kOtherProgramNotes,
    PanelKind::kHotmailSettings,
    PanelKind::kYahooSettings,
    PanelKind::kNone,
    PanelKind::kNone};

// Choices are 1-based: choice 1 uses text kTextFirstProgram and choice 3 uses kTextFirstProgram +
// 2, while the two Linux programs have named texts of their own.
int CaptionTextOf(int choice) {
  if (choice == static_cast<int>(MailProgram::kThunderbird)) return kThunderbirdNameText;
  if (choice == static_cast<int>(MailProgram::kEvolution)) return kEvolutionNameText;
  return kTextFirstProgram + choice - 1;
}

// Choice 0 means nothing is chosen; anything outside 1..kPrograms is refused as well.
bool ValidChoice(int choice) { return choice >= 1 && choice <= EmailProgramPage::kPrograms; }

// Only these two choices have a signature template to edit, so only they show the Edit template
// button.
bool HasTemplate(int choice) {
  return choice == static_cast<int>(MailProgram::kOutlookExpress) ||
         choice == static_cast<int>(MailProgram::kOutlook);
}

}  // namespace

EmailProgramPage::EmailProgramPage(MailServices& mail, QWidget* parent)
    : QWidget(parent), mail_(mail) {
  const WindowColours& colours = mail_.Document().Preferences().windowColours;
  const TextTable& texts = mail_.Interface().Texts();
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  setMouseTracking(true);

  // The page is two columns: the choices and buttons on the left, the description stretching to
  // the right.
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->setSpacing(2 * kMargin);
  auto* column = new QVBoxLayout;
  column->setSpacing(kButtonGap);
  // What is installed comes first; a Windows program says that it works only in the C tree.
  for (const MailProgramListing& listing : ListMailPrograms(mail_.GetRegistry())) {
    const int choice = static_cast<int>(listing.program);
    std::string caption = texts.LookupText(CaptionTextOf(choice));
    if (listing.windowsOnly) caption += " " + texts.LookupText(kWindowsOnlyMarkText);
    auto* button = new QRadioButton(ShownText(caption), this);
    // programs_ is indexed by choice - 1, while listed_ keeps the order the programs were listed
    // in.
    programs_[choice - 1] = button;
    listed_.push_back(choice);
    button->installEventFilter(this);
    connect(button, &QRadioButton::toggled, this, [this, choice](bool checked) {
      // guard_ is set while the page checks buttons itself, so only a person's click reaches
      // CheckProgram here; unchecking is ignored.
      if (checked && !guard_) CheckProgram(choice);
    });
    column->addWidget(button);
  }
  column->addSpacing(kMargin);
  editTemplate_ = new PanelButton(colours.Get(colour_slot::kToolButton), this);
  modify_ = new PanelButton(colours.Get(colour_slot::kToolButton), this);
  copy_ = new PanelButton(colours.Get(colour_slot::kToolButton), this);
  const std::pair<PanelButton*, int> buttons[] = {
      {editTemplate_, kTextEditTemplate}, {modify_, kTextModify}, {copy_, kTextCopyForWebMail}};
  int widest = 0;
  for (const auto& [button, text] : buttons) {
    button->SetCaption(TextOf(texts, text));
    button->SetBold(true);
    looks_.Add(*button);
    widest = std::max(widest, button->CaptionWidth(TextOf(texts, text)));
  }
  // The width also covers the longer modified caption, so swapping captions in ShowModifiedLook
  // never needs a resize.
  widest = std::max(widest, modify_->CaptionWidth(TextOf(texts, kTextModified)));
  for (const auto& [button, text] : buttons) {
    // All three buttons share one size: the widest caption plus 16, and one caption height plus 7.
    button->setFixedSize(widest + kButtonPadding, modify_->CaptionHeight() + kButtonExtraHeight);
    column->addWidget(button);
  }
  column->addStretch(1);
  editTemplate_->onClick = [this] { EditTemplateClick(); };
  modify_->onClick = [this] { ModifyClick(); };
  copy_->onClick = [this] { CopyForWebMailClick(); };
  // Only the copy button among the three is filtered, for its help text on Enter.
  copy_->installEventFilter(this);
  layout->addLayout(column);

  description_ = new QLabel(this);
  description_->setWordWrap(true);
  description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  description_->setMinimumWidth(kDescriptionWidth);
  description_->setMargin(kMargin);
  PaintBackground(*description_, colours.Get(colour_slot::kHint));
  // As high as the choices beside it, not the whole page.
  description_->setMinimumHeight(column->sizeHint().height());
  layout->addWidget(description_, 1, Qt::AlignTop);
  BuildPage();
}

void EmailProgramPage::BuildPage() {
  const int choice = static_cast<int>(mail_.Signature().Program);
  // Auto-exclusive radio buttons cannot be unchecked by setChecked(false), so each is made
  // non-exclusive while it is cleared; guard_ keeps these changes from reaching CheckProgram.
  guard_ = true;
  for (QRadioButton* button : programs_) {
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
  }
  if (ValidChoice(choice)) programs_[choice - 1]->setChecked(true);
  guard_ = false;
  // modified_ is cleared here too, as the no-choice branch below does not go through CheckProgram.
  modified_ = false;
  if (ValidChoice(choice)) {
    CheckProgram(choice);
  } else {
    description_->clear();
    editTemplate_->hide();
    modify_->SetCaption(TextOf(mail_.Interface().Texts(), kTextModify));
    modify_->SetDimmed(true);
  }
}

// The first checked button wins; 0 comes back when none is checked.
int EmailProgramPage::CheckedProgram() const {
  for (int choice = 1; choice <= kPrograms; ++choice)
    if (programs_[choice - 1]->isChecked()) return choice;
  return 0;
}

QString EmailProgramPage::DescriptionOf(int choice) const {
  const TextTable& texts = mail_.Interface().Texts();
  // The texts are joined with single spaces; a space is skipped only while the text built so far
  // is empty.
  auto join = [&texts](std::initializer_list<int> ids) {
    std::string text;
    for (const int id : ids) text += (text.empty() ? "" : " ") + texts.LookupText(id);
    return ShownText(text);
  };
  switch (choice) {
    case 1:
      return join({340, 341, 342, kWindowsOnlyNoteText});
    case 2:
      return join({350, 351, 352, kWindowsOnlyNoteText});
    case 3:
      return join({1298, 352, kWindowsOnlyNoteText});
    case 5:
      return join({1420, 1421});
    case 6:
      return join({2420, 2421});
    case 7:
      return join({kTextThunderbirdDescription});
    case 8:
      return join({kTextEvolutionDescription});
    // Choice 4 and any other choice without a case get an empty description.
    default:
      return {};
  }
}

QString EmailProgramPage::Description() const { return description_->text(); }

void EmailProgramPage::CheckProgram(int choice) {
  if (!ValidChoice(choice)) return;
  // Checking under guard_ lets callers other than the radio button use this without the toggled
  // signal calling it a second time.
  if (!programs_[choice - 1]->isChecked()) {
    guard_ = true;
    programs_[choice - 1]->setChecked(true);
    guard_ = false;
  }
  description_->setText(DescriptionOf(choice));
  mail_.Signature().Program = static_cast<MailProgram>(choice);
  editTemplate_->setVisible(HasTemplate(choice));
  // A new choice always brings the Modify button back to its active look, even after a successful
  // set-up.
  modified_ = false;
  ShowModifyActive();
}

void EmailProgramPage::HoverProgram(int choice) {
  // Hovering previews a description only while nothing is checked, so a chosen program's
  // description is never overwritten.
  if (CheckedProgram() == 0 && ValidChoice(choice)) description_->setText(DescriptionOf(choice));
}

void EmailProgramPage::ShowModifyActive() {
  const WindowColours& colours = mail_.Document().Preferences().windowColours;
  modify_->SetCaption(TextOf(mail_.Interface().Texts(), kTextModify));
  modify_->SetFace(colours.Get(colour_slot::kToolButton));
  modify_->SetDimmed(false);
  modify_->SetLook(PanelButton::Look::kNormal);
}

void EmailProgramPage::ShowModifiedLook() {
  modified_ = true;
  modify_->SetCaption(TextOf(mail_.Interface().Texts(), kTextModified));
  modify_->SetFace(mail_.Document().Preferences().windowColours.Get(colour_slot::kActiveTool));
  modify_->SetDimmed(false);
  modify_->SetLook(PanelButton::Look::kSunk);
}

void EmailProgramPage::ModifyClick() {
  // A sunk Modify button (modified_) ignores clicks until CheckProgram or BuildPage clears it.
  if (CheckedProgram() == 0 || modified_) return;
  StartModifySettings();
}

void EmailProgramPage::StartModifySettings() {
  const int choice = CheckedProgram();
  if (!ValidChoice(choice)) return;
  // The origin is recorded before either path, so the set-up knows it was started from this page.
  mail_.Signature().Origin = SetupOrigin::kAccountMenu;
  const MailProgram program = static_cast<MailProgram>(choice);
  if (IsLinuxMailProgram(program)) {
    // Only a succeeded run marks the settings modified; any other end leaves the button active.
    if (RunLinuxMailSetup(mail_, program) == MailSetupEnd::kSucceeded) MarkSettingsModified();
    return;
  }
  // Example: choice 2 reads index 1 of kModifyKinds; programs that IsLinuxMailProgram accepts
  // return above, before the table is read.
  mail_.Panels().ShowPanel(kModifyKinds[static_cast<std::size_t>(choice - 1)]);
}

void EmailProgramPage::EditTemplateClick() {
  const int choice = CheckedProgram();
  // A dimmed button means the template panel is already open; it stays dimmed until
  // EnableEditTemplate runs.
  if (!HasTemplate(choice) || editTemplate_->IsDimmed()) return;
  editTemplate_->SetDimmed(true);
  mail_.Panels().ShowPanel(choice == static_cast<int>(MailProgram::kOutlookExpress)
                               ? PanelKind::kSignatureExpress
                               : PanelKind::kSignatureOutlook);
}

void EmailProgramPage::EnableEditTemplate() { editTemplate_->SetDimmed(false); }

void EmailProgramPage::MarkSettingsModified() {
  mail_.SetSettingsModified(true);
  ShowModifiedLook();
  // Step three is told too when the frames hold one; otherwise only this page changes.
  if (StepThreeFrame* step = FindStepThree(mail_.Pages())) step->ShowSettingsModified();
}

// The signature as a web mail's signature settings take it: the signature's table for a rich-text
// editor (its picture is the live card on the server), and the card's address as plain text; the
// same as `quelda-card signature` prints.
void EmailProgramPage::CopyForWebMailClick() {
  // Nothing is copied and the description is left unchanged when SignatureRootAccepted refuses.
  if (!SignatureRootAccepted(mail_)) return;
  const WebMailSignature signature = MakeWebMailSignature(
      mail_.Signature(),
      MakeSignatureSource(mail_.Interface().Texts(), mail_.Interface().Addresses().serverRoot,
                          mail_.Account().AccountName()));
  // The clipboard gets both forms, so a rich-text editor can take the HTML and a plain one the
  // text.
  mail_.GetClipboard().SetHtml(QString::fromStdString(signature.html),
                               QString::fromStdString(signature.text));
  description_->setText(TextOf(mail_.Interface().Texts(), kTextCopied));
}

bool EmailProgramPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter) {
    for (int choice = 1; choice <= kPrograms; ++choice)
      if (watched == programs_[choice - 1]) HoverProgram(choice);
    // The copy help shows only while nothing is checked, like the hover previews.
    if (watched == copy_ && CheckedProgram() == 0)
      description_->setText(TextOf(mail_.Interface().Texts(), kTextCopyHelp));
  }
  return QWidget::eventFilter(watched, event);
}

QWidget* BuildEmailProgramPage(MailServices& mail, QWidget* parent) {
  auto* page = new EmailProgramPage(mail, parent);
  // Adding the page to the frames registers it with page two.
  mail.Pages().Frames().Add(page);
  return page;
}

}  // namespace quelda

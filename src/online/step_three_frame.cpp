/*
 * Shows Step 3 under a coloured header whose button leads to the e-mail program set-up. The
 * constructor builds the header with the shared step-header helpers. When the mail settings are
 * already modified, it switches the button to its done look. LayOut reruns on each resize and
 * after that switch, since the check mark widens the button. ButtonClick picks one of three
 * routes, by the settings state and by the program checked on the e-mail program page, and
 * refreshes navigation after any of them.
 */
#include "online/step_three_frame.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "document/card_document.h"
#include "online/email_program_page.h"
#include "online/mail_services.h"
#include "online/step_header.h"
#include "panels/check_mark.h"
#include "panels/colour_strip.h"
#include "panels/main_window_services.h"
#include "panels/panel_button.h"
#include "panels/ui_colours.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextStep3 = 317;
constexpr int kTextModify = 311;
constexpr int kTextModified = 312;
constexpr int kTextHelp = 380;
constexpr int kMargin = 4;
constexpr int kHelpLines = 4;

}  // namespace

StepThreeFrame::StepThreeFrame(MailServices& mail, QWidget* parent) : QWidget(parent), mail_(mail) {
  const WindowColours& colours = mail_.Document().Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  header_ = new ColourStrip(colours.Get(colour_slot::kPane), this);
  header_->onPress = [this] { ButtonClick(); };
  caption_ = NewStepCaption(TextOf(mail_.Interface().Texts(), kTextStep3), *header_);
  button_ = new PanelButton(colours.Get(colour_slot::kToolButton), header_);
  button_->SetCaption(TextOf(mail_.Interface().Texts(), kTextModify));
  button_->onClick = [this] { ButtonClick(); };
  help_ = new QLabel(TextOf(mail_.Interface().Texts(), kTextHelp), this);
  help_->setWordWrap(true);
  help_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // ShowSettingsModified lays out as well, so the check mark's width is counted either way.
  if (mail_.SettingsModified()) ShowSettingsModified();
  LayOut();
}

void StepThreeFrame::ShowSettingsModified() {
  button_->SetCaption(TextOf(mail_.Interface().Texts(), kTextModified));
  button_->SetFace(mail_.Document().Preferences().windowColours.Get(colour_slot::kActiveTool));
  const QPixmap mark = CheckMarkPicture(kStepCheckMarkSize);
  button_->SetPictures(mark, mark, PanelButton::PictureSide::kLeft);
  button_->SetLook(PanelButton::Look::kSunk);
  LayOut();
}

// Once the e-mail program is set up the button shows the page with its result; before, it starts
// the set-up of the program chosen there, or shows the page to choose one.
void StepThreeFrame::ButtonClick() {
  const WindowColours& colours = mail_.Document().Preferences().windowColours;
  // Already set up: show the result page, colour the other headers and mark the page's settings as
  // modified.
  if (mail_.SettingsModified()) {
    if (showEmailPage) showEmailPage();
    if (colourOtherHeaders) colourOtherHeaders(colours.Get(colour_slot::kPane));
    header_->SetColour(colours.Get(colour_slot::kToolBar));
    mail_.Document().Preferences().navigation.page = kFinishedPage;
    if (EmailProgramPage* page = FindEmailProgramPage(mail_.Pages())) page->MarkSettingsModified();
  } else if (EmailProgramPage* page = FindEmailProgramPage(mail_.Pages());
             page && page->CheckedProgram() != 0) {
    page->StartModifySettings();
    mail_.Document().Preferences().navigation.page = kFinishedPage;
  } else {
    if (showEmailPage) showEmailPage();
    if (colourOtherHeaders) colourOtherHeaders(colours.Get(colour_slot::kPane));
    header_->SetColour(colours.Get(colour_slot::kToolBar));
    mail_.Document().Preferences().navigation.page = kModificationPage;
  }
  mail_.Pages().RefreshNavigation();
}

QString StepThreeFrame::HelpShown() const { return help_->text(); }

void StepThreeFrame::LayOut() {
  int leastWidth = 0;
  const int headerHeight = LayOutStepHeader(*header_, *caption_, *button_, width(),
                                            !button_->Picture().isNull(), leastWidth);
  help_->setGeometry(kMargin, headerHeight + kMargin, std::max(0, width() - 2 * kMargin),
                     std::max(0, height() - headerHeight - 2 * kMargin));
  setMinimumWidth(leastWidth);
}

QSize StepThreeFrame::sizeHint() const {
  // Fits the header and four lines of help. For example, a header of 50 and a font height of 15
  // give 50 + 60 + 8 = 118.
  return {minimumWidth(),
          header_->height() + QFontMetrics(help_->font()).height() * kHelpLines + 2 * kMargin};
}

void StepThreeFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

}  // namespace quelda

#include "shell/mail_wiring.h"

#include "editor/page_two.h"
#include "mailsetup/program_files.h"
#include "mailsetup/signature_settings.h"
#include "online/deploy_step_frame.h"
#include "online/email_program_page.h"
#include "online/modify_note_panel.h"
#include "online/modify_settings_panel.h"
#include "online/popup_host.h"
#include "online/signature_template_panel.h"
#include "online/step_one_frame.h"
#include "online/step_three_frame.h"
#include "panels/colour_strip.h"
#include "panels/panel_kind_ids.h"
#include "platform/clipboard.h"
#include "shell/main_window.h"

namespace quelda {

MailWiring::MailWiring(MainWindow& window, PopupHost& popup, Clipboard* clipboard)
    : window_(window), popup_(popup), clipboard_(clipboard) {
  if (!clipboard_) {
    ownClipboard_ = std::make_unique<SystemClipboard>();
    clipboard_ = ownClipboard_.get();
  }
  RegisterPanels();
}

MailWiring::~MailWiring() = default;

MainWindowServices& MailWiring::Main() { return window_.Services(); }

SignatureSettings& MailWiring::Signature() { return window_.Signature(); }

Registry& MailWiring::GetRegistry() { return *window_.Environment().registry; }

SettingsStore& MailWiring::Settings() { return window_.Settings(); }

bool MailWiring::SettingsModified() const { return window_.Deploy().emailSettingsModified; }

void MailWiring::SetSettingsModified(bool modified) {
  window_.Deploy().emailSettingsModified = modified;
}

void MailWiring::RegisterPanels() {
  for (const int kind : {panel_kind::kOutlookExpressSettings, panel_kind::kOutlookSettings,
                         panel_kind::kEarthLinkSettings})
    popup_.RegisterPanel(kind, [this](int, QWidget* host) -> HostedPanel* {
      return new ModifySettingsPanel(*this, host);
    });
  for (const int kind :
       {panel_kind::kExpressNotes, panel_kind::kOutlookNotes, panel_kind::kOtherProgramNotes,
        panel_kind::kEarthLinkNotes, panel_kind::kHotmailSettings, panel_kind::kYahooSettings,
        panel_kind::kOtherComputer, panel_kind::kBannerHelp})
    popup_.RegisterPanel(kind, [this](int, QWidget* host) -> HostedPanel* {
      return new ModifyNotePanel(*this, host);
    });
  for (const int kind : {panel_kind::kSignatureExpress, panel_kind::kSignatureOutlook})
    popup_.RegisterPanel(kind, [this](int, QWidget* host) -> HostedPanel* {
      return new SignatureTemplatePanel(*this, host);
    });
  // The template editor is captioned with its signature file's name.
  popup_.signatureCaption = [this](int kind) {
    const SignatureSettings& signature = window_.Signature();
    return std::string(FileNameOf(kind == panel_kind::kSignatureExpress
                                      ? signature.ExpressSignaturePath
                                      : signature.OutlookSignaturePath));
  };
}

QWidget* MailWiring::BuildEmailProgramPage(QWidget* parent) {
  return quelda::BuildEmailProgramPage(*this, parent);
}

// Step 3 shows the e-mail program page on the right of page two and takes the highlight from
// Steps 1 and 2.
QWidget* MailWiring::BuildStepThree(QWidget* parent) {
  auto* step = new StepThreeFrame(*this, parent);
  step->showEmailPage = [this] {
    if (PageTwo* page = window_.CurrentPageTwo()) page->ShowStepPage(PageTwo::Step::kEmailProgram);
  };
  step->colourOtherHeaders = [this](ColorRef colour) {
    PageTwo* page = window_.CurrentPageTwo();
    auto* step1 = page ? dynamic_cast<StepOneFrame*>(page->StepsFrame()) : nullptr;
    if (!step1) return;
    step1->Header().SetColour(colour);
    if (auto* step2 = dynamic_cast<DeployStepFrame*>(step1->Step2()))
      step2->Header().SetColour(colour);
  };
  return step;
}

}  // namespace quelda

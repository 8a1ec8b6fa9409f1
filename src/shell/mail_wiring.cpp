/*
 * Implements MailServices by forwarding to the main window: the document, interface, page, panel
 * and account contexts are all the window's services object, while signature, settings and
 * registry come from the window and its environment. The settings-modified flag is kept in the
 * window's deploy state, not here. The clipboard is the one given or a SystemClipboard the wiring
 * owns. It also builds the e-mail program page and the Step 3 frame, whose callbacks look up page
 * two each time they run.
 */
#include "shell/mail_wiring.h"

#include "controllers/panel_kind.h"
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
#include "panels/frame_registry.h"
#include "panels/main_window_services.h"
#include "platform/clipboard.h"
#include "shell/main_window.h"

namespace quelda {

MailWiring::MailWiring(MainWindow& window, PopupHost& popup, Clipboard* clipboard)
    : window_(window), popup_(popup), clipboard_(clipboard) {
  // With no clipboard given, clipboard_ points into ownClipboard_, so the two live and die
  // together.
  if (!clipboard_) {
    ownClipboard_ = std::make_unique<SystemClipboard>();
    clipboard_ = ownClipboard_.get();
  }
}

// Defaulted here, where SystemClipboard is complete, because the header only declares it and the
// unique_ptr's deleter needs the full type.
MailWiring::~MailWiring() = default;

DocumentAccess& MailWiring::Document() { return window_.Services(); }

InterfaceContext& MailWiring::Interface() { return window_.Services(); }

PageSwitcher& MailWiring::Pages() { return window_.Services(); }

PanelHost& MailWiring::Panels() { return window_.Services(); }

AccountContext& MailWiring::Account() { return window_.Services(); }

SignatureSettings& MailWiring::Signature() { return window_.Signature(); }

// The environment's registry pointer is dereferenced as it is, so it has to be set before this is
// called.
Registry& MailWiring::GetRegistry() { return *window_.Environment().registry; }

SettingsStore& MailWiring::Settings() { return window_.Settings(); }

// Reading and writing the window's deploy state means every user of the same window sees the same
// flag.
bool MailWiring::SettingsModified() const { return window_.Deploy().emailSettingsModified; }

void MailWiring::SetSettingsModified(bool modified) {
  window_.Deploy().emailSettingsModified = modified;
}

QWidget* MailWiring::BuildEmailProgramPage(QWidget* parent) {
  // The qualified name calls the free function of the same name, not this member.
  return quelda::BuildEmailProgramPage(*this, parent);
}

// Step 3 shows the e-mail program page on the right of page two and takes the highlight from
// Steps 1 and 2.
QWidget* MailWiring::BuildStepThree(QWidget* parent) {
  auto* step = new StepThreeFrame(*this, parent);
  // The frame is added to the window's frame registry.
  window_.Services().Frames().Add(step);
  // Both callbacks capture this and find the current page two when they run; with no page two they
  // do nothing.
  step->showEmailPage = [this] {
    if (PageTwo* page = window_.CurrentPageTwo()) page->ShowStepPage(PageTwo::Step::kEmailProgram);
  };
  step->colourOtherHeaders = [this](ColorRef colour) {
    PageTwo* page = window_.CurrentPageTwo();
    // When the steps frame is not a StepOneFrame nothing is coloured; Step 2's header changes only
    // when Step2() is a DeployStepFrame.
    auto* step1 = page ? dynamic_cast<StepOneFrame*>(page->StepsFrame()) : nullptr;
    if (!step1) return;
    step1->Header().SetColour(colour);
    if (auto* step2 = dynamic_cast<DeployStepFrame*>(step1->Step2()))
      step2->Header().SetColour(colour);
  };
  return step;
}

}  // namespace quelda

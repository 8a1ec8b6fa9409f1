/*
 * Renders the signature page from the current signature settings, texts, server root and account
 * name. It also finds the e-mail program page or Step 3 among page two's frames by type, returning
 * whatever Find gives.
 */
#include "online/mail_services.h"

#include "mailsetup/signature_page.h"
#include "online/email_program_page.h"
#include "online/step_three_frame.h"
#include "panels/frame_registry.h"
#include "panels/main_window_services.h"

namespace quelda {

std::string RenderCurrentSignature(MailServices& mail) {
  return RenderSignatureHtml(
      mail.Signature(),
      MakeSignatureSource(mail.Interface().Texts(), mail.Interface().Addresses().serverRoot,
                          mail.Account().AccountName()));
}

EmailProgramPage* FindEmailProgramPage(PageSwitcher& pages) {
  return pages.Frames().Find<EmailProgramPage>();
}

StepThreeFrame* FindStepThree(PageSwitcher& pages) { return pages.Frames().Find<StepThreeFrame>(); }

}  // namespace quelda

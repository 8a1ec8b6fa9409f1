#include "online/mail_services.h"

#include "mailsetup/signature_page.h"
#include "online/email_program_page.h"
#include "online/step_three_frame.h"
#include "panels/frame_registry.h"
#include "panels/main_window_services.h"

namespace quelda {

std::string RenderCurrentSignature(MailServices& mail) {
  MainWindowServices& main = mail.Main();
  return RenderSignatureHtml(
      mail.Signature(),
      MakeSignatureSource(main.Texts(), main.Addresses().serverRoot, main.AccountName()));
}

EmailProgramPage* FindEmailProgramPage(MainWindowServices& services) {
  return services.Frames().Find<EmailProgramPage>();
}

StepThreeFrame* FindStepThree(MainWindowServices& services) {
  return services.Frames().Find<StepThreeFrame>();
}

}  // namespace quelda

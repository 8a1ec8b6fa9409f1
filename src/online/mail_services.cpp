#include "online/mail_services.h"

#include <QWidget>

#include "mailsetup/signature_page.h"
#include "online/email_program_page.h"
#include "online/step_three_frame.h"
#include "panels/main_window_services.h"

namespace quelda {

namespace {

template <typename Frame>
Frame* FindFrame(MainWindowServices& services) {
  QWidget* main = services.MainWidget();
  if (!main) return nullptr;
  for (QWidget* child : main->findChildren<QWidget*>())
    if (auto* frame = dynamic_cast<Frame*>(child)) return frame;
  return nullptr;
}

}  // namespace

std::string RenderCurrentSignature(MailServices& mail) {
  MainWindowServices& main = mail.Main();
  return RenderSignatureHtml(
      mail.Signature(),
      MakeSignatureSource(main.Texts(), main.Addresses().serverRoot, main.AccountName()));
}

EmailProgramPage* FindEmailProgramPage(MainWindowServices& services) {
  return FindFrame<EmailProgramPage>(services);
}

StepThreeFrame* FindStepThree(MainWindowServices& services) {
  return FindFrame<StepThreeFrame>(services);
}

}  // namespace quelda

#pragma once

#include <string>

namespace quelda {

class Clipboard;
class AccountContext;
class DocumentAccess;
class InterfaceContext;
class PageSwitcher;
class PanelHost;
class Registry;
class SettingsStore;
class PopupHost;
class EmailProgramPage;
class StepThreeFrame;
struct SignatureSettings;

// What the e-mail set-up windows reach: of the main window's services the document (the
// colours, the card's deploy options), the texts, dialogs and addresses, page two's frames, the
// pop-up windows and the account name; and the signature state the main window holds, the
// registry store the mail programs' settings live in, the settings store, the clipboard and the
// pop-up host.
class MailServices {
 public:
  virtual ~MailServices() = default;
  virtual DocumentAccess& Document() = 0;
  virtual InterfaceContext& Interface() = 0;
  virtual PageSwitcher& Pages() = 0;
  virtual PanelHost& Panels() = 0;
  virtual AccountContext& Account() = 0;
  virtual PopupHost& Popup() = 0;
  virtual SignatureSettings& Signature() = 0;
  virtual Registry& GetRegistry() = 0;
  virtual SettingsStore& Settings() = 0;
  virtual Clipboard& GetClipboard() = 0;
  // Set once a set-up from the modify-settings window succeeded; cleared with the account state.
  virtual bool SettingsModified() const = 0;
  virtual void SetSettingsModified(bool modified) = 0;
};

// The signature page of the signed-in account as the signature settings stand now.
std::string RenderCurrentSignature(MailServices& mail);

// The e-mail program page while page two shows it, and Step 3 while Step 2 holds it; else null.
EmailProgramPage* FindEmailProgramPage(PageSwitcher& pages);
StepThreeFrame* FindStepThree(PageSwitcher& pages);

}  // namespace quelda

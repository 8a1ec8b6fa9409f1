#pragma once

#include <memory>

#include "online/mail_services.h"

class QWidget;

namespace quelda {

class SystemClipboard;
class MainWindow;

// Joins the e-mail set-up windows to the program: the signature state and the registry store of
// the main window, the pop-up host's panels (modify settings, notes, signature template), the
// e-mail program page of page two and Step 3 inside Step 2.
class MailWiring final : public MailServices {
 public:
  // A null clipboard means the desktop's.
  MailWiring(MainWindow& window, PopupHost& popup, Clipboard* clipboard);
  ~MailWiring() override;

  DocumentAccess& Document() override;
  InterfaceContext& Interface() override;
  PageSwitcher& Pages() override;
  PanelHost& Panels() override;
  AccountContext& Account() override;
  PopupHost& Popup() override { return popup_; }
  SignatureSettings& Signature() override;
  Registry& GetRegistry() override;
  SettingsStore& Settings() override;
  Clipboard& GetClipboard() override { return *clipboard_; }
  bool SettingsModified() const override;
  void SetSettingsModified(bool modified) override;

  QWidget* BuildEmailProgramPage(QWidget* parent);
  QWidget* BuildStepThree(QWidget* parent);

 private:
  MainWindow& window_;
  PopupHost& popup_;
  std::unique_ptr<SystemClipboard> ownClipboard_;
  Clipboard* clipboard_;
};

}  // namespace quelda

#pragma once

#include <string>
#include <string_view>

#include "panels/hosted_panel.h"
#include "panels/panel_button.h"

class QPlainTextEdit;

namespace quelda {

class ColourStrip;
class MailServices;

// Whether a signature page still shows the account's card from the service server: a link to
// the card, its picture or its icon at the configured root, for the account's name.
bool SignatureShowsCard(std::string_view page, std::string_view serverRoot,
                        std::string_view accountName);

// The signature template editor of Outlook Express (kind 11) or Outlook (kind 12): the signature
// page as plain text; Save keeps the edited text and writes it to the signature file, Save as...
// writes Outlook Express's page to a file the person chooses.
class SignatureTemplatePanel final : public HostedPanel {
 public:
  SignatureTemplatePanel(MailServices& mail, QWidget* parent = nullptr);

  void InitialisePanel(PanelKind kind) override;
  void CleanUp() override;
  void SaveClick();
  void SaveAsClick();
  void CancelClick();

  QPlainTextEdit& Pane() const { return *pane_; }
  PanelButton& SaveAsButton() const { return *saveAs_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  bool Express() const;
  std::string PaneText() const;
  void KeepPaneText();
  // Writes the page of the kind with the pane's text; a failure is shown.
  void WriteSignature(bool ours);
  void ShowAgain();

  MailServices& mail_;
  QPlainTextEdit* pane_;
  ColourStrip* strip_;
  PanelButton* save_;
  PanelButton* saveAs_;
  PanelButton* cancel_;
  ButtonLooks looks_;
};

}  // namespace quelda

#pragma once

#include <string>

#include "panels/hosted_panel.h"
#include "panels/panel_button.h"

class QPlainTextEdit;

namespace quelda {

class ColourStrip;
class MailServices;
class TextTable;

// What a note shows besides its texts.
struct NoteParts {
  std::string signaturePage;  // the signature page, for the notes that show it
  std::string serverRoot;
  std::string accountName;  // as the person typed it
};

// The text of a notes kind (51 to 53, 55, 56, 76, 84, 87); empty for any other kind.
std::string BuildNoteText(PanelKind kind, const TextTable& texts, const NoteParts& parts);

// The program a notes kind speaks of, which also titles its print job; empty when none.
std::string NoteProgramName(PanelKind kind, const TextTable& texts);

// The notes window: what the set-up did, or what to do by hand for another program, Hotmail or
// Yahoo, or help for another computer and for the banner; web mail notes put the signature on
// the clipboard, and the longer notes can be printed.
class ModifyNotePanel final : public HostedPanel {
 public:
  ModifyNotePanel(MailServices& mail, QWidget* parent = nullptr);

  void InitialisePanel(PanelKind kind) override;
  void CloseClick();
  void PrintClick();

  QPlainTextEdit& Pane() const { return *pane_; }
  PanelButton& CloseButton() const { return *close_; }
  PanelButton& PrintButton() const { return *print_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  MailServices& mail_;
  QPlainTextEdit* pane_;
  ColourStrip* strip_;
  PanelButton* close_;
  PanelButton* print_;
  ButtonLooks looks_;
};

}  // namespace quelda

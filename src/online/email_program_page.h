#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "panels/panel_button.h"

class QLabel;
class QRadioButton;

namespace quelda {

class MailServices;

// The e-mail program page on the right of page two: the person chooses the e-mail program
// (Outlook Express, Outlook, EarthLink TotalAccess, another program, Hotmail or Yahoo), reads
// what will be done, and starts the set-up; for Outlook Express and Outlook the signature
// template can be edited first, and for web mail the signature can be copied to the clipboard.
class EmailProgramPage final : public QWidget {
 public:
  // Outlook Express, Outlook, EarthLink TotalAccess, Other, Hotmail, Yahoo, Thunderbird, Evolution.
  static constexpr int kPrograms = 8;

  EmailProgramPage(MailServices& mail, QWidget* parent = nullptr);

  // Checks the program of the signature settings (nothing for none) and shows its description.
  void BuildPage();
  // A click on the radio button of a choice (1 to 6).
  void CheckProgram(int choice);
  // The pointer over a radio button while nothing is checked.
  void HoverProgram(int choice);
  void ModifyClick();
  // Opens the modify-settings window (or the notes) of the checked program.
  void StartModifySettings();
  void EditTemplateClick();
  // The template editor's panel is gone: "Edit template..." works again.
  void EnableEditTemplate();
  // A set-up succeeded: "Modify settings" shows "Settings modified" and rests until another
  // program is chosen; Step 3 shows it too.
  void MarkSettingsModified();
  void CopyForWebMailClick();

  int CheckedProgram() const;
  QRadioButton& ProgramButton(int choice) const { return *programs_[choice - 1]; }
  // The choices from the top of the page down.
  const std::vector<int>& ListedChoices() const { return listed_; }
  PanelButton& ModifyButton() const { return *modify_; }
  PanelButton& EditTemplateButton() const { return *editTemplate_; }
  PanelButton& CopyButton() const { return *copy_; }
  QString Description() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString DescriptionOf(int choice) const;
  void ShowModifyActive();
  void ShowModifiedLook();

  MailServices& mail_;
  std::array<QRadioButton*, kPrograms> programs_{};
  std::vector<int> listed_;
  PanelButton* editTemplate_ = nullptr;
  PanelButton* modify_ = nullptr;
  PanelButton* copy_ = nullptr;
  QLabel* description_ = nullptr;
  ButtonLooks looks_;
  bool guard_ = false;
  bool modified_ = false;
};

// Builds the page for page two's step pane.
QWidget* BuildEmailProgramPage(MailServices& mail, QWidget* parent);

}  // namespace quelda

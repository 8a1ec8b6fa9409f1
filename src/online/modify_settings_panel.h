#pragma once

#include <array>

#include "panels/hosted_panel.h"
#include "panels/panel_button.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace quelda {

class ColourStrip;
class HintPane;
class MailServices;

// The modify-settings window of Outlook Express, Outlook or EarthLink TotalAccess: the changes
// that will be made (three of them fixed), the replies choice, card or icon, the name shown with
// it, Outlook's signature name or the TotalAccess identity; "Modify settings" runs the set-up and
// opens the notes of what was done.
class ModifySettingsPanel final : public HostedPanel {
 public:
  static constexpr int kFixedBoxes = 3;

  ModifySettingsPanel(MailServices& mail, QWidget* parent = nullptr);

  void InitialisePanel(PanelKind kind) override;
  void ModifyClick();
  void CancelClick();
  void PreviewClick();

  QCheckBox& FixedBox(int index) const { return *fixed_[static_cast<std::size_t>(index)]; }
  QCheckBox& RepliesBox() const { return *replies_; }
  QCheckBox& ShowCardBox() const { return *showCard_; }
  QCheckBox& ShowIconBox() const { return *showIcon_; }
  QLineEdit& NameEdit() const { return *name_; }
  QLineEdit& DescriptionEdit() const { return *description_; }
  QComboBox& IdentityList() const { return *identities_; }
  PanelButton& PreviewButton() const { return *preview_; }
  HintPane& Help() const { return *help_; }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void FixedBoxChanged(QCheckBox& box);
  void ShowCardChanged(bool showCard);
  void SetPreviewCaption();
  void LayOut(int height);
  // Outlook's page takes an edited description as its file name.
  void ApplyDescription();

  MailServices& mail_;
  std::array<QCheckBox*, kFixedBoxes> fixed_{};
  QCheckBox* replies_;
  QCheckBox* showCard_;
  QCheckBox* showIcon_;
  QLabel* nameLabel_;
  QLineEdit* name_;
  QLabel* secondLabel_;
  QLineEdit* description_;
  QComboBox* identities_;
  HintPane* help_;
  ColourStrip* strip_;
  PanelButton* modify_;
  PanelButton* preview_;
  PanelButton* cancel_;
  ButtonLooks looks_;
  bool guard_ = false;
  bool descriptionEdited_ = false;
};

}  // namespace quelda

#pragma once

#include <QImage>
#include <functional>
#include <map>

#include "document/deploy_preview.h"
#include "panels/hosted_panel.h"
#include "panels/hover_topics.h"
#include "panels/panel_button.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace quelda {

class ColourStrip;
class DocumentAccess;
class InterfaceContext;
class PageSwitcher;
class AccountContext;

// The deploy banner window (kind 85): the banner as it will be sent, where a click on it leads
// (protocol and address), whether e-mails show it, trying the address in the browser, sending
// only the settings (Apply), and the button that deploys picture and settings. The settings are
// the banner document's items 907 to 909; each change goes through the document, so Save
// follows it.
class DeployBannerPanel final : public HostedPanel {
 public:
  // What the window asks of the pop-up host and the request engine.
  struct HostActions {
    // Hides the host and starts the banner chain (next panel kind 86 through ActionTimer).
    std::function<void()> startDeploy;
    // Sends the banner description alone, without a new picture.
    std::function<void()> apply;
    // Cancel: the host closes the window and disposes it.
    std::function<void()> close;
  };

  // Help topics: the text shown for each.
  enum Topic {
    kTopicDeploy = 3004,
    kTopicUse = 3011,
    kTopicTest = 3014,
    kTopicApply = 3015,
    kTopicProtocol = 3016,
    kTopicAddress = 3017,
  };

  DeployBannerPanel(DocumentAccess& document, InterfaceContext& ui, PageSwitcher& pages,
                    AccountContext& account, HostActions host, QWidget* parent = nullptr);
  ~DeployBannerPanel() override;

  void InitialisePanel(PanelKind kind) override;
  void CleanUp() override;

  // The controls, as a person's clicks and typing reach them.
  void AddressEdited(const QString& text);
  void UseClick(bool checked);
  void ProtocolChosen(int index);
  void TestClick();
  void ApplyClick();
  void DeployClick();
  void CancelClick();
  void HoverTopic(int topic);

  QImage PreviewImage() const;
  int HelpTopic() const { return topic_; }
  QString HelpShown() const;
  bool DeployStarted() const { return deployStarted_; }
  QLineEdit* AddressEdit() const { return address_; }
  QCheckBox* UseBox() const { return use_; }
  QComboBox* ProtocolList() const { return protocol_; }
  PanelButton& DeployButton() const { return *deploy_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildWidgets();
  QGroupBox* BuildDestination();
  void BuildButtons();
  void LayOut();
  void ShowUseState(bool used);
  void RenderPreview();
  void StoreSetting(int item, const std::string& text);
  void WatchTopic(QWidget& control, int topic);

  DocumentAccess& document_;
  InterfaceContext& ui_;
  PageSwitcher& pages_;
  AccountContext& account_;
  HostActions host_;
  DeployPreview preview_;
  bool initialising_ = false;
  bool deployStarted_ = false;
  int topic_ = 0;
  HoverTopics topics_;

  QLabel* previewView_ = nullptr;
  QGroupBox* destination_ = nullptr;
  QComboBox* protocol_ = nullptr;
  QLineEdit* address_ = nullptr;
  QCheckBox* use_ = nullptr;
  PanelButton* apply_ = nullptr;
  PanelButton* test_ = nullptr;
  QLabel* help_ = nullptr;
  ColourStrip* bottomStrip_ = nullptr;
  PanelButton* deploy_ = nullptr;
  PanelButton* cancel_ = nullptr;
  ButtonLooks looks_;
};

}  // namespace quelda

#pragma once

#include <QImage>
#include <array>
#include <functional>
#include <map>

#include "document/deploy_preview.h"
#include "panels/colour_list.h"
#include "panels/hosted_panel.h"
#include "panels/hover_topics.h"
#include "panels/panel_button.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace quelda {

class ColourCombo;
class ColourStrip;
class DocumentAccess;
class InterfaceContext;
class PageSwitcher;
class AccountContext;

// The deploy options window (kind 67): the card as it will be sent, which parts of it
// correspondents may click, the highlight colour, the search options, trying the clickable
// areas on the preview, and the button that starts the deploy. Every choice is stored as it is
// made; the card image and the highlight images are made again after each one, so that Deploy
// uploads what the preview shows.
class DeployOptionsPanel final : public HostedPanel {
 public:
  // What the window asks of the pop-up host.
  struct HostActions {
    // Hides the host and starts the card deploy chain (next panel kind 68 through ActionTimer).
    std::function<void()> startDeploy;
    // Cancel: the host closes the window and disposes it.
    std::function<void()> close;
  };

  // Help topics of the help area.
  enum Topic {
    kTopicEmailClick = 1,
    kTopicWebClick = 2,
    kTopicStreetClick = 3,
    kTopicVCard = 4,
    kTopicColour = 5,
    kTopicPreview = 6,
    kTopicLearnMore = 7,
    kTopicElsewhere = 10,
    kTopicShowCard = 3218,
    kTopicIncludeText = 3219,
    kTopicKeywords = 3220,
    kTopicHelpPicture = 3221,
  };

  DeployOptionsPanel(DocumentAccess& document, InterfaceContext& ui, PageSwitcher& pages,
                     AccountContext& account, HostActions host, QWidget* parent = nullptr);
  ~DeployOptionsPanel() override;

  void InitialisePanel(PanelKind kind) override;
  void CleanUp() override;

  // The controls, as a person's clicks reach them. Permission boxes are 1..4.
  void PermissionClick(int box, bool checked);
  void ShowCardClick(bool checked);
  void IncludeTextClick(bool checked);
  void KeywordsEdited(const QString& text);
  void ColourChosen(int item);
  // The pointer over the preview, in card pixels.
  void PreviewPointerMoved(int x, int y);
  void PreviewClicked();
  void DeployClick();
  void CancelClick();
  void LearnMoreClick();
  void HelpPictureClick();
  void HoverTopic(int topic);

  QImage PreviewImage() const;
  const DeployPreview& Preview() const { return preview_; }
  int HelpTopic() const { return topic_; }
  QString HelpShown() const;
  bool DeployStarted() const { return deployStarted_; }
  // The check boxes 1..6 (four permissions, show the card, include its text).
  QCheckBox* CheckBox(int number) const;
  QLineEdit* KeywordsEdit() const { return keywords_; }
  ColourCombo* ColourBox() const { return colours_; }
  bool KeywordsShown() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void BuildWidgets();
  QGroupBox* BuildPermissions(QWidget* parent);
  QGroupBox* BuildSearch(QWidget* parent);
  void BuildButtons();
  void LayOut();
  void ShowOptions();
  void LoadColourList();
  void RenderPreview();
  void BuildHighlights();
  void ShowPreview();
  void ApplyHighlightColour(ColorRef colour);
  void StoreSearchOptions(const std::function<void(DeployOptions&)>& change);
  void WatchTopic(QWidget& control, int topic);
  QString TopicText(int topic) const;

  DocumentAccess& document_;
  InterfaceContext& ui_;
  PageSwitcher& pages_;
  AccountContext& account_;
  // The last change was typed into the keywords box.
  bool typingKeywords_ = false;
  HostActions host_;
  DeployPreview preview_;
  ColourList colourList_;
  int colourItem_ = -1;
  bool initialising_ = false;
  bool deployStarted_ = false;
  int topic_ = 0;
  HoverTopics topics_;

  QLabel* previewView_ = nullptr;
  QWidget* options_ = nullptr;
  QGroupBox* permissionGroup_ = nullptr;
  QGroupBox* searchGroup_ = nullptr;
  std::array<QCheckBox*, 6> boxes_{};
  QLabel* keywordsLabel_ = nullptr;
  QLineEdit* keywords_ = nullptr;
  QLabel* colourLabel_ = nullptr;
  ColourCombo* colours_ = nullptr;
  QLabel* help_ = nullptr;
  ColourStrip* bottomStrip_ = nullptr;
  PanelButton* deploy_ = nullptr;
  PanelButton* cancel_ = nullptr;
  PanelButton* learnMore_ = nullptr;
  PanelButton* helpPicture_ = nullptr;
  ButtonLooks looks_;
};

}  // namespace quelda

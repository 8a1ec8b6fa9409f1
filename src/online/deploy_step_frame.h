#pragma once

#include <QWidget>
#include <functional>

#include "imaging/bitmap.h"
#include "online/deploy_frame_services.h"
#include "panels/deploy_step.h"

class QLabel;

namespace quelda {

class ColourStrip;
class PanelButton;

// Step 2 of page two, below Step 1 once the person is signed in: a "Step 2" header with the
// deploy button, and below it a help area, or Step 3 once the card is deployed.
class DeployStepFrame final : public QWidget, public DeployStep {
 public:
  enum Topic { kTopicStep = 1, kTopicDeployButton = 2 };

  explicit DeployStepFrame(DeployFrameServices services, QWidget* parent = nullptr);

  // What page two does around this step; each may be unset while the program lacks it.
  // The deployed-card page on the right of page two.
  std::function<void()> showDeployedPage;
  // The modify-settings page on the right of page two.
  std::function<void()> showEmailPage;
  // Step 3, built in the lower area in place of the help area.
  std::function<QWidget*(QWidget* parent)> createStepThree;
  // The header colours of Step 1 and Step 3 when this step takes or gives up the highlight.
  std::function<void(ColorRef colour)> colourOtherHeaders;

  // Step 2's initialisation.
  void CreateStep2();
  void DeployButtonClick();
  void HeaderClick();
  void PressDeployButton() override { DeployButtonClick(); }
  // The card deploy chain ended with every answer confirmed.
  void MarkCardDeployed();
  // "Card deployed" while the server holds the card on screen; after a deploy that ended early
  // the deploy button again.
  void ShowDeployState();
  // The server holds the card as it is on screen.
  bool ServerCardCurrent() const;
  void HoverTopic(int topic);

  ColourStrip& Header() const { return *header_; }
  PanelButton& Button() const { return *button_; }
  QWidget* StepThree() const { return stepThree_; }
  QString HelpShown() const;
  // The header with its button above a help area of a few lines.
  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayOut();
  void ShowDeployedButton();
  void ShowDeployButton();
  void CreateStepThree();

  DeployFrameServices services_;
  ColourStrip* header_ = nullptr;
  QLabel* caption_ = nullptr;
  PanelButton* button_ = nullptr;
  QWidget* lower_ = nullptr;
  QLabel* help_ = nullptr;
  QWidget* stepThree_ = nullptr;
  int topic_ = 0;
};

// The end of the card deploy chain: marks the card deployed, on Step 2 when page two shows it.
void MarkCardDeployed(PageSwitcher& pages, AccountContext& account);
// Step 2 on page two, if page two shows it.
DeployStepFrame* FindDeployStepFrame(PageSwitcher& pages);
// A card deploy ended early: Step 2 and the deployed-card page show what the server holds now.
void ShowDeployState(PageSwitcher& pages);

}  // namespace quelda

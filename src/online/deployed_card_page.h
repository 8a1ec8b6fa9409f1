#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "online/deploy_frame_services.h"
#include "online/view_counts_answer.h"
#include "panels/hover_topics.h"
#include "panels/panel_button.h"

class QLabel;

namespace quelda {

class MainWindowServices;
class ViewChartWidget;

// The deployed-card page on the right of page two: Re-deploy, Test the card in a browser and
// Show personal Web page beside a help area, below them the card as it was last prepared for
// upload, and under the card how often it was seen in the last 90 days.
class DeployedCardPage final : public QWidget {
 public:
  enum Topic { kTopicRedeploy = 1, kTopicTest = 2, kTopicPersonalPage = 3 };

  explicit DeployedCardPage(DeployFrameServices services, QWidget* parent = nullptr);

  void RedeployClick();
  void TestClick();
  void ShowPersonalPageClick();
  void HoverTopic(int topic);

  // The deploy options window hides the card while it is open.
  void ShowCardPicture(bool shown);
  bool CardPictureShown() const;
  // After a re-deploy the button looks normal again.
  void ResetRedeployLook();
  // Says what the server holds: the card on screen, nothing yet, a card that has changed since,
  // or a mix left by a deploy that ended early.
  void ShowDeployState();
  QString DeployStateShown() const;
  PanelButton& RedeployButton() const { return *redeploy_; }
  QString HelpShown() const;
  // The card shown below the buttons (empty when there is no upload image).
  QPixmap CardPicture() const;
  QWidget& CardArea() const { return *cardArea_; }
  // The chart of the account's counts under the card, with the line on what the counts miss.
  // Nothing (a server that is gone, a refusal, an answer that is not a list of days) hides both
  // and says nothing more.
  void ShowViewCounts(const std::optional<std::vector<DayViews>>& days);
  bool ViewChartShown() const;
  ViewChartWidget& Chart() const { return *chart_; }
  QLabel& CountsNote() const { return *countsNote_; }

  // The random part of the test address, 0 .. 99998 (tests fix it).
  std::function<int()> random;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayOut();
  void PlaceCard();
  std::string AccountName() const;
  QString TopicText(int topic) const;

  DeployFrameServices services_;
  PanelButton* redeploy_ = nullptr;
  PanelButton* test_ = nullptr;
  PanelButton* personalPage_ = nullptr;
  QLabel* help_ = nullptr;
  QLabel* state_ = nullptr;
  QWidget* cardArea_ = nullptr;
  QLabel* card_ = nullptr;
  ViewChartWidget* chart_ = nullptr;
  QLabel* countsNote_ = nullptr;
  ButtonLooks looks_;
  HoverTopics topics_;
  int topic_ = 0;
};

// The deployed-card page that page two shows, if it shows one.
DeployedCardPage* FindDeployedCardPage(PageSwitcher& pages);

// Hides or shows the card picture of that page, if there is one: a deploy window hides it while
// it is open, as the window is about to replace that card.
void ShowDeployedCardPicture(PageSwitcher& pages, bool shown);

// Builds the page for page two's step pane (the deploy page).
DeployedCardPage* BuildDeployedCardPage(MainWindowServices& services, QWidget* parent);

}  // namespace quelda

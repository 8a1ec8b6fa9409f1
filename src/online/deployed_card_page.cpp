/*
 * Runs the deploy page: three buttons at the top left open the deploy options panel or a browser
 * address, a help label beside them follows the button under the pointer, a state label says how
 * the server's card relates to the open document, and the lower area shows the decoded deployed
 * card image and, when given, a chart of daily counts. Widgets are placed by hand rather than by a
 * Qt layout. Resizes reach eventFilter, which runs LayOut for the page and PlaceCard for the card
 * area, so LayOut resizing the card area in turn re-centres the card. Deploy state, texts and
 * addresses are read from DeployFrameServices each time they are shown; the page itself keeps only
 * its widgets and the last help topic.
 */
#include "online/deployed_card_page.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <random>

#include "codecs/gif_decoder.h"
#include "controllers/deploy_progress.h"
#include "controllers/document_controller.h"
#include "controllers/panel_kind.h"
#include "document/card_document.h"
#include "imaging/qt/qimage_conversion.h"
#include "online/view_chart_widget.h"
#include "panels/frame_registry.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"
#include "platform/shell.h"
#include "text/credential.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kButtonGap = 8;
constexpr int kButtonPadding = 16;
constexpr int kButtonExtraHeight = 7;
constexpr int kMargin = 8;
constexpr int kHelpHeight = 110;
constexpr int kRandomLimit = 99999;  // random numbers from 0 to 99998

constexpr int kTextRedeploy = 318;
constexpr int kTextTest = 305;
constexpr int kTextPersonalPage = 306;
constexpr int kTextDeployed = 3204;
constexpr int kTextNotDeployed = 3205;
constexpr int kTextChangedSinceDeploy = 3274;
constexpr int kTextDeployBroken = 3275;
constexpr int kTextBannerOpenCardDeployed = 3650;
// The state label is given room for this many lines of its own font, whatever the text's length.
constexpr int kStateLines = 3;
constexpr int kTextCardFetches = 3570;
constexpr int kTextPageVisits = 3571;
constexpr int kTextBannerClicks = 3572;
constexpr int kTextCountsNote = 3573;

// One generator, seeded once from the system's random device, is shared by every call; each call
// draws uniformly over the inclusive range 0 to kRandomLimit - 1.
int SystemRandom() {
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, kRandomLimit - 1)(generator);
}

}  // namespace

DeployedCardPage::DeployedCardPage(DeployFrameServices services, QWidget* parent)
    : QWidget(parent), random(SystemRandom), services_(services) {
  const WindowColours& colours = services_.document.Preferences().windowColours;
  const TextTable& texts = services_.ui.Texts();
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  setMouseTracking(true);
  redeploy_ = new PanelButton(colours.Get(colour_slot::kToolButton), this);
  test_ = new PanelButton(colours.Get(colour_slot::kToolButton), this);
  personalPage_ = new PanelButton(colours.Get(colour_slot::kToolButton), this);
  redeploy_->SetCaption(TextOf(texts, kTextRedeploy));
  test_->SetCaption(TextOf(texts, kTextTest));
  personalPage_->SetCaption(TextOf(texts, kTextPersonalPage));
  const std::pair<PanelButton*, int> buttons[] = {
      {redeploy_, kTopicRedeploy}, {test_, kTopicTest}, {personalPage_, kTopicPersonalPage}};
  for (const auto& [button, topic] : buttons) {
    button->SetBold(true);
    looks_.Add(*button);
    topics_.Watch(*button, topic, *this);
  }
  redeploy_->onClick = [this] { RedeployClick(); };
  test_->onClick = [this] { TestClick(); };
  personalPage_->onClick = [this] { ShowPersonalPageClick(); };

  help_ = new QLabel(this);
  help_->setWordWrap(true);
  help_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  state_ = new QLabel(this);
  state_->setWordWrap(true);
  state_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  cardArea_ = new QWidget(this);
  // The card area is filtered so that its own resizes, which LayOut causes, re-centre the card
  // through PlaceCard.
  cardArea_->installEventFilter(this);
  card_ = new QLabel(cardArea_);
  chart_ = new ViewChartWidget(this);
  chart_->hide();
  countsNote_ = new QLabel(TextOf(texts, kTextCountsNote), this);
  countsNote_->hide();
  // The picture is set before any layout; PlaceCard runs again once the resize events arrive.
  ShowCardPicture(true);
  ShowDeployState();
  // Filtering the page itself is what brings its Resize events to LayOut.
  installEventFilter(this);
  // topic_ starts at 0, so in the full edition this always writes the re-deploy help; in other
  // editions the help label stays empty.
  HoverTopic(kTopicRedeploy);
}

// Three buttons as wide as the widest bold caption + 16, stacked 8 apart at the left; the help
// area beside them; the card below.
void DeployedCardPage::LayOut() {
  // Example: widest bold caption 100 px and font height 15 give buttons 116 by 22 at tops 8, 38
  // and 68, leaving top at 98.
  QFont bold = redeploy_->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  int buttonWidth = 0;
  for (PanelButton* button : {redeploy_, test_, personalPage_})
    buttonWidth = std::max(buttonWidth, metrics.horizontalAdvance(button->Caption()));
  buttonWidth += kButtonPadding;
  const int buttonHeight = metrics.height() + kButtonExtraHeight;
  int top = kMargin;
  for (PanelButton* button : {redeploy_, test_, personalPage_}) {
    button->setGeometry(kMargin, top, buttonWidth, buttonHeight);
    top += buttonHeight + kButtonGap;
  }
  const int helpLeft = kMargin + buttonWidth + kMargin;
  // The upper band is at least kHelpHeight: with top 98 it is max(98, 110) = 110, so the state
  // label starts at 110.
  const int upperHeight = std::max(top, kHelpHeight);
  help_->setGeometry(helpLeft, kMargin, std::max(0, width() - helpLeft - kMargin),
                     upperHeight - kMargin);
  // With a 15 px line the state label is 45 px high and the card area starts at 110 + 45 = 155.
  const int stateHeight = QFontMetrics(state_->font()).height() * kStateLines;
  state_->setGeometry(kMargin, upperHeight, std::max(0, width() - 2 * kMargin), stateHeight);
  const int cardTop = upperHeight + stateHeight;
  // The chart and its note take the bottom of the page while there are counts to show.
  int countsTop = height();
  if (ViewChartShown()) {
    const int noteHeight = QFontMetrics(countsNote_->font()).height();
    // The chart sits as low as the note and bottom margin allow but never above cardTop, so on a
    // short page it can overlap the note's space rather than the state label.
    countsTop = std::max(cardTop, height() - kMargin - noteHeight - ViewChartWidget::kChartHeight);
    chart_->setGeometry(kMargin, countsTop, std::max(0, width() - 2 * kMargin),
                        ViewChartWidget::kChartHeight);
    countsNote_->setGeometry(kMargin, countsTop + ViewChartWidget::kChartHeight,
                             std::max(0, width() - 2 * kMargin), noteHeight);
  }
  // Without the chart countsTop stays at height(), so the card area runs to the page's bottom; the
  // max keeps the height from going negative.
  cardArea_->setGeometry(0, cardTop, width(), std::max(0, countsTop - cardTop));
}

// The card at its own size, centred in the lower area but never above or left of it.
void DeployedCardPage::PlaceCard() {
  // Example: a 200 by 100 pixmap in a 400 by 300 area goes to (100, 100); a 500 px wide one gives
  // max(0, -50) = 0, pinning it to the left edge.
  const QSize size = card_->pixmap().size();
  card_->setGeometry(std::max(0, (cardArea_->width() - size.width()) / 2),
                     std::max(0, (cardArea_->height() - size.height()) / 2), size.width(),
                     size.height());
}

void DeployedCardPage::ShowCardPicture(bool shown) {
  const std::vector<std::uint8_t>& card = services_.account.Deploy().deployedCardImage;
  // An empty stored image skips the decoder; an empty or failed decode leaves an empty pixmap, so
  // CardPicture returns an empty one too.
  const GifDecodeResult decoded = card.empty() ? GifDecodeResult{} : DecodeGif(card);
  card_->setPixmap(decoded ? QPixmap::fromImage(ToQImage(*decoded.bitmap)) : QPixmap());
  // The card is visible only when asked for and the decode succeeded, so a broken image stays
  // hidden even when shown is true.
  card_->setVisible(shown && decoded);
  PlaceCard();
}

void DeployedCardPage::ShowViewCounts(const std::optional<std::vector<DayViews>>& days) {
  // Both an absent answer and an empty list of days hide the chart and its note; old days already
  // given to the chart are kept but not shown.
  const bool shown = days && !days->empty();
  if (shown) {
    const TextTable& texts = services_.ui.Texts();
    chart_->SetDays(*days, {texts.LookupText(kTextCardFetches), texts.LookupText(kTextPageVisits),
                            texts.LookupText(kTextBannerClicks)});
  }
  chart_->setVisible(shown);
  countsNote_->setVisible(shown);
  // LayOut runs at once because showing or hiding the chart moves the bottom of the card area.
  LayOut();
}

// isHidden, not isVisible, so this reports the page's own choice even while the page is not on
// screen.
bool DeployedCardPage::ViewChartShown() const { return !chart_->isHidden(); }

bool DeployedCardPage::CardPictureShown() const { return !card_->isHidden(); }

QPixmap DeployedCardPage::CardPicture() const { return card_->pixmap(); }

void DeployedCardPage::ResetRedeployLook() { redeploy_->SetLook(PanelButton::Look::kNormal); }

void DeployedCardPage::ShowDeployState() {
  int text = kTextNotDeployed;
  // The server's state is judged against the open document's revision, so editing the document can
  // turn kCurrent into kChanged.
  const DeployProgress::ServerCard state =
      services_.account.Deploy().ServerCardFor(services_.document.Document().Revision());
  switch (state) {
    case DeployProgress::ServerCard::kCurrent:
      text = kTextDeployed;
      break;
    case DeployProgress::ServerCard::kChanged:
      text = kTextChangedSinceDeploy;
      break;
    case DeployProgress::ServerCard::kBroken:
      text = kTextDeployBroken;
      break;
    case DeployProgress::ServerCard::kNotDeployed:
      break;
  }
  // A banner on the screen is not the card: the server's card is neither it nor changed by it.
  const bool cardOnServer = text == kTextDeployed || text == kTextChangedSinceDeploy;
  if (cardOnServer && services_.document.DocumentKind() == kBannerDocument)
    text = kTextBannerOpenCardDeployed;
  state_->setText(TextOf(services_.ui.Texts(), text));
}

QString DeployedCardPage::DeployStateShown() const { return state_->text(); }

QString DeployedCardPage::HelpShown() const { return help_->text(); }

std::string DeployedCardPage::AccountName() const {
  // The account name is normalised before it is put into the browser addresses below.
  return NormaliseUserName(services_.account.AccountName());
}

void DeployedCardPage::RedeployClick() {
  // The button's look is reset before the options panel opens, so it does not stay pressed behind
  // it.
  redeploy_->SetLook(PanelButton::Look::kNormal);
  services_.account.Deploy().PrepareRedeploy();
  services_.panels.ShowPanel(PanelKind::kDeployOptions);
}

// The full edition shows the card on the service server, made fresh by a random number; the
// short-title edition shows it on the product web site.
void DeployedCardPage::TestClick() {
  const ServiceAddresses& addresses = services_.ui.Addresses();
  // In the short-title edition no random part is added; in the other editions the refresh number
  // makes each test address differ, e.g. refresh=4711 then refresh=208.
  if (services_.ui.Edition() == kShortTitleEdition)
    services_.ui.GetShell().Open(addresses.webSiteRoot + "?dispcard=" + AccountName());
  else
    services_.ui.GetShell().Open(addresses.serverRoot + "?card=" + AccountName() +
                                 "&refresh=" + std::to_string(random()));
}

void DeployedCardPage::ShowPersonalPageClick() {
  const ServiceAddresses& addresses = services_.ui.Addresses();
  // Both editions use the same info query; only the root address differs.
  const std::string& root =
      services_.ui.Edition() == kShortTitleEdition ? addresses.webSiteRoot : addresses.serverRoot;
  services_.ui.GetShell().Open(root + "?info=" + AccountName());
}

QString DeployedCardPage::TopicText(int topic) const {
  const TextTable& texts = services_.ui.Texts();
  // Each case joins its looked-up texts with single spaces; kTopicRedeploy and any unknown topic
  // fall to the default pair.
  auto text = [&texts](int id) { return texts.LookupText(id); };
  switch (topic) {
    case kTopicTest:
      return ShownText(text(503) + " " + text(504) + " " + text(1592));
    case kTopicPersonalPage:
      return ShownText(text(1590) + " " + text(1591) + " " + text(1592));
    default:
      return ShownText(text(501) + " " + text(502));
  }
}

// Help topics belong to the full edition; a topic is rewritten only when it changes.
void DeployedCardPage::HoverTopic(int topic) {
  // Outside the full edition no help is ever written; a repeated topic is skipped so mouse moves
  // within one button do not reset the label.
  if (services_.ui.Edition() != kFullEdition || topic == topic_) return;
  topic_ = topic;
  help_->setText(TopicText(topic));
}

bool DeployedCardPage::eventFilter(QObject* watched, QEvent* event) {
  // Only objects that topics_ watches yield a topic; others, such as the card area, give nothing
  // here.
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
    if (const std::optional<int> topic = topics_.TopicOf(watched)) HoverTopic(*topic);
  }
  if (event->type() == QEvent::Resize) {
    if (watched == this) LayOut();
    if (watched == cardArea_) PlaceCard();
  }
  // Events are always passed on, never consumed, so the watched widgets still get their own
  // handling.
  return QWidget::eventFilter(watched, event);
}

DeployedCardPage* FindDeployedCardPage(PageSwitcher& pages) {
  // The page is found through the frame registry, which BuildDeployedCardPage fills.
  return pages.Frames().Find<DeployedCardPage>();
}

void ShowDeployedCardPicture(PageSwitcher& pages, bool shown) {
  if (DeployedCardPage* page = FindDeployedCardPage(pages)) page->ShowCardPicture(shown);
}

DeployedCardPage* BuildDeployedCardPage(MainWindowServices& services, QWidget* parent) {
  // The same MainWindowServices object fills all five parts of DeployFrameServices.
  auto* page = new DeployedCardPage({services, services, services, services, services}, parent);
  // Adding the page to the frames is what lets FindDeployedCardPage and ShowDeployedCardPicture
  // reach it later.
  services.Frames().Add(page);
  return page;
}

}  // namespace quelda

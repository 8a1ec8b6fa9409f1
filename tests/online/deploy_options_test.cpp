// The deploy options window: the highlight images it prepares, the options it writes into the
// card, trying the clickable areas on the preview, and starting one deploy.
#include <QCheckBox>
#include <QLineEdit>

#include "controllers/document_kind.h"
#include "controllers/panel_kind.h"
#include "document/object_ids.h"
#include "online/deploy_options_panel.h"
#include "panels/colour_combo.h"
#include "qt_support/main_window_fixture.h"
#include "shell/document_commands.h"
#include "shell/menu_commands.h"
#include "text/lang.h"

namespace quelda {
namespace {

constexpr ColorRef kRed = 255;

int FilledSlots(const DeployProgress& progress) {
  int count = 0;
  for (const auto& image : progress.highlightImages) count += !image.empty();
  return count;
}

// A main window with a card of known lines, and the deploy options window built on it with a
// host that counts what the window asks for.
class DeployOptionsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ::setenv("QUELDA_STREETMAP_ROOT", "http://maps.test/", 1);
    Start();
    ::unsetenv("QUELDA_STREETMAP_ROOT");
    CardDocument& info = form_->Info();
    info.ClearObjects();
    info.SetObject(object_id::kCardGeometry, "12,10,336,192");
    Line(1, "Jo Smith", 10, 10);
  }
  void TearDown() override {
    panel_.reset();
    MainWindowTest::TearDown();
  }
  CardObject* Line(std::int32_t id, const char* text, int left, int top) {
    CardObject* line = form_->Info().SetObject(id, text);
    line->left = left;
    line->top = top;
    return line;
  }
  DeployOptionsPanel& Open() {
    DeployOptionsPanel::HostActions actions;
    actions.startDeploy = [this] { ++deploysStarted_; };
    actions.close = [this] { ++closes_; };
    panel_ = std::make_unique<DeployOptionsPanel>(form_->Services(), form_->Services(),
                                                  form_->Services(), form_->Services(),
                                                  std::move(actions));
    panel_->InitialisePanel(PanelKind::kDeployOptions);
    return *panel_;
  }
  std::string Text(int id) const { return form_->Texts().LookupText(id); }

  std::unique_ptr<DeployOptionsPanel> panel_;
  int deploysStarted_ = 0;
  int closes_ = 0;
};

TEST_F(DeployOptionsTest, OpeningPreparesTheCardAndOneHighlightForAWebAddressOnLine76) {
  Line(76, "www.example.com", 10, 60);
  DeployOptionsPanel& window = Open();
  const DeployProgress& progress = form_->Deploy();
  EXPECT_FALSE(progress.uploadImage.empty());
  EXPECT_EQ(FilledSlots(progress), 1);
  EXPECT_FALSE(progress.highlightImages[1].empty());
  EXPECT_EQ(form_->Info().FindObject(76)->colour, 2);
  // The highlight colour is created red, and the list shows Red.
  ASSERT_NE(form_->Info().FindObject(object_id::kHighlightColour), nullptr);
  EXPECT_EQ(form_->Info().FindObject(object_id::kHighlightColour)->colour, kRed);
  EXPECT_EQ(window.ColourBox()->currentIndex(), 9);
  EXPECT_EQ(window.HelpTopic(), DeployOptionsPanel::kTopicPreview);
  EXPECT_FALSE(form_->Document().Modified());

  window.CheckBox(2)->click();  // Click on my Web site address
  EXPECT_FALSE(form_->Info().GetDeployOptions().allowWebClick);
  EXPECT_EQ(FilledSlots(progress), 0);
  EXPECT_EQ(form_->Info().FindObject(object_id::kClickOptions)->top, 1);
  EXPECT_TRUE(form_->Document().Modified());
}

TEST_F(DeployOptionsTest, AtSignInAWebSlotFollowsTheEmailBox) {
  Line(150, "jo@example.com", 10, 60);  // slot 8, a Web position
  DeployOptionsPanel& window = Open();
  EXPECT_FALSE(form_->Deploy().highlightImages[7].empty());
  window.CheckBox(2)->click();  // Web clicks off: the address is still clickable
  EXPECT_FALSE(form_->Deploy().highlightImages[7].empty());
  window.CheckBox(1)->click();  // e-mail clicks off
  EXPECT_TRUE(form_->Deploy().highlightImages[7].empty());
  EXPECT_EQ(form_->Info().FindObject(object_id::kClickOptions)->left, 1);
}

TEST_F(DeployOptionsTest, TryingTheStreetAddressOpensTheMapWithEscapedValues) {
  CardDocument& info = form_->Info();
  info.SetInfo(15, "A&B+C 5%");
  info.SetInfo(18, "Leeds");
  Line(15, "A&B+C 5%", 10, 100);
  DeployOptionsPanel& window = Open();

  window.PreviewPointerMoved(12, 103);
  EXPECT_EQ(window.Preview().HighlightedIndex(), 1001);
  window.PreviewClicked();  // no state: a warning, nothing opened
  EXPECT_TRUE(shell_.requests.empty());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::kWarning);
  EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::kCancel);
  EXPECT_EQ(dialogs_.messages[0].text, Text(2102) + "\n\r" + Text(2103));

  info.SetInfo(20, "West Yorkshire");
  window.PreviewClicked();
  ASSERT_EQ(shell_.requests.size(), 1u);
  EXPECT_EQ(shell_.requests[0],
            "open http://maps.test/maps/map.adp?city=Leeds&state=West+Yorkshire"
            "&address=A%26B%2BC+5%25&zoom=8");

  // Away from the area the highlight goes and a click opens nothing.
  window.PreviewPointerMoved(300, 180);
  EXPECT_EQ(window.Preview().HighlightedIndex(), 0);
  window.PreviewClicked();
  EXPECT_EQ(shell_.requests.size(), 1u);
}

TEST_F(DeployOptionsTest, TryingAMailAddressWritesToIt) {
  Line(73, "jo@example.com", 10, 60);
  DeployOptionsPanel& window = Open();
  const QImage before = window.PreviewImage();
  window.PreviewPointerMoved(12, 63);
  EXPECT_NE(window.PreviewImage(), before) << "the address is drawn highlighted";
  window.PreviewClicked();
  ASSERT_EQ(shell_.requests.size(), 1u);
  EXPECT_EQ(shell_.requests[0], "open mailto:jo@example.com");
}

TEST_F(DeployOptionsTest, DeployTwiceStartsOneDeploy) {
  Line(76, "www.example.com", 10, 60);
  DeployOptionsPanel& window = Open();
  window.DeployClick();
  window.DeployClick();
  EXPECT_EQ(deploysStarted_, 1);
  EXPECT_TRUE(window.DeployStarted());
  EXPECT_FALSE(form_->Deploy().highlightImages[1].empty());
  window.CancelClick();
  EXPECT_EQ(closes_, 1);
}

// With a banner open the card deploy would put the banner up as the person's card: Deploy says
// where a banner is deployed and sends nothing, however the window was reached.
TEST_F(DeployOptionsTest, DeployWithABannerOpenSendsNothingAndNamesTheBannersDeploy) {
  form_->Documents().NewDocument(kBannerDocument);
  ASSERT_EQ(form_->Services().DocumentKind(), kBannerDocument);
  const auto revision = form_->Deploy().preparedRevision;
  DeployOptionsPanel& window = Open();
  window.DeployClick();
  EXPECT_EQ(deploysStarted_, 0);
  EXPECT_FALSE(window.DeployStarted());
  EXPECT_EQ(form_->Deploy().preparedRevision, revision);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::kWarning);
  EXPECT_EQ(dialogs_.messages[0].text, Text(3649));

  form_->ShowPanel(PanelKind::kDeployOptions);
  auto* hosted = dynamic_cast<DeployOptionsPanel*>(popup_->CurrentPanel());
  ASSERT_NE(hosted, nullptr);
  hosted->DeployClick();
  EXPECT_NE(popup_->NextPanelKind(), PanelKind::kUploadCardImage);
  EXPECT_FALSE(popup_->ActionTimerRunning());
}

// Through the pop-up host: Deploy hands over to the card image upload (kind 68) by ActionTimer.
TEST_F(DeployOptionsTest, DeployHandsOverToTheUploadThroughThePopUpHost) {
  form_->ShowPanel(PanelKind::kDeployOptions);
  auto* window = dynamic_cast<DeployOptionsPanel*>(popup_->CurrentPanel());
  ASSERT_NE(window, nullptr);
  window->DeployClick();
  window->DeployClick();
  EXPECT_EQ(popup_->NextPanelKind(), PanelKind::kUploadCardImage);
  EXPECT_TRUE(popup_->ActionTimerRunning());
  EXPECT_FALSE(popup_->isVisible());
}

TEST_F(DeployOptionsTest, CustomizeChoosesAColourOrCancelsWithoutChangingAnything) {
  Line(76, "www.example.com", 10, 60);
  DeployOptionsPanel& window = Open();
  const std::vector<std::uint8_t> redHighlight = form_->Deploy().highlightImages[1];

  dialogs_.QueueColour(std::nullopt);
  window.ColourChosen(ColourList::kCustomizeItem);
  EXPECT_EQ(form_->Info().HighlightColour(), kRed);
  EXPECT_EQ(window.ColourBox()->currentIndex(), 9);
  EXPECT_EQ(form_->Deploy().highlightImages[1], redHighlight);

  constexpr ColorRef kOwnColour = 0x336699;
  dialogs_.QueueColour(kOwnColour);
  window.ColourChosen(ColourList::kCustomizeItem);
  EXPECT_EQ(form_->Info().HighlightColour(), kOwnColour);
  EXPECT_EQ(form_->Info().FindObject(object_id::kHighlightColour)->colour, kOwnColour);
  EXPECT_NE(form_->Deploy().highlightImages[1], redHighlight);
  EXPECT_NE(window.ColourBox()->currentIndex(), ColourList::kCustomizeItem);

  window.ColourChosen(12);  // Blue
  EXPECT_EQ(form_->Info().HighlightColour(), 0xFF0000);
}

TEST_F(DeployOptionsTest, SearchOptionsAreStoredWithoutMarkingTheDocument) {
  DeployOptionsPanel& window = Open();
  EXPECT_TRUE(window.KeywordsShown());
  window.KeywordsEdit()->setText(QStringLiteral("plumber Leeds"));
  window.CheckBox(5)->click();  // Show the card: off
  EXPECT_FALSE(window.KeywordsShown());
  const CardObject* search = form_->Info().FindObject(object_id::kSearchOptions);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->text, "plumber Leeds");
  EXPECT_EQ(search->left, 1);
  EXPECT_EQ(search->top, 0);
  EXPECT_FALSE(form_->Info().GetDeployOptions().showCardInSearch);
  EXPECT_FALSE(form_->Document().Modified());
}

TEST_F(DeployOptionsTest, TheWindowShowsTheChoicesTheCardStoresAfterAnAccountChange) {
  DeployOptions stored;
  stored.allowEmailClick = false;
  stored.showCardInSearch = false;
  form_->Document().SetClickOptions(stored);
  form_->Document().SetSearchOptions(stored, DocumentController::UndoStep::kNew);
  // Signing out sets the window's options back to everything allowed; the card keeps its own.
  form_->Commands().ResetAccountState();
  DeployOptionsPanel& window = Open();
  EXPECT_FALSE(window.CheckBox(1)->isChecked());  // Click on my e-mail address
  EXPECT_TRUE(window.CheckBox(2)->isChecked());   // Click on my Web site address
  EXPECT_FALSE(window.KeywordsShown());
  EXPECT_FALSE(form_->Info().GetDeployOptions().allowEmailClick);
}

}  // namespace
}  // namespace quelda

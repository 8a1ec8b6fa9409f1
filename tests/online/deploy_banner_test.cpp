// The deploy banner window on the program's pop-up host, request engine and menus, with a
// scripted browser and hand-driven timers: the banner settings it stores, Test the URL, Apply,
// Deploy, and the Banner Ad menu.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

#include "controllers/banner_settings.h"
#include "controllers/document_kind.h"
#include "controllers/panel_kind.h"
#include "document/object_ids.h"
#include "online/deploy_banner_panel.h"
#include "online/popup_host.h"
#include "online/request_engine.h"
#include "platform/manual_timers.h"
#include "platform/scripted_web_browser.h"
#include "qt_support/main_window_fixture.h"
#include "qt_support/request_engine_rig.h"
#include "shell/main_menu_bar.h"
#include "shell/menu_commands.h"

namespace quelda {
namespace {

class DeployBannerTest : public MainWindowTest {
 protected:
  // The short-title edition, signed in, with a new banner of one line.
  void SetUp() override {
    MainWindowTest::SetUp();
    browser_ = &browser;
    timers_ = &timers;
    Start();
    form_->Session().SetName("JOE");
    form_->Session().SetPassword("secret1");
    form_->Commands().SetSignedIn(true);
    form_->Documents().NewDocument(kBannerDocument);
    CardDocument& info = form_->Info();
    info.SetObject(object_id::kCardGeometry, "12,10,120,60");
    info.SetObject(1, "Sale")->left = 5;
  }
  void TearDown() override {
    popup_.reset();
    form_.reset();
    MainWindowTest::TearDown();
  }
  // Banner Ad > Deploy, as the menu item does it.
  DeployBannerPanel* OpenFromMenu() {
    form_->MenuBar().Items().bannerDeploy->trigger();
    return dynamic_cast<DeployBannerPanel*>(popup_->CurrentPanel());
  }
  DeployBannerPanel& Open() {
    DeployBannerPanel* panel = OpenFromMenu();
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  // What the pop-up host's action timer does when it fires: the next window and its step. The
  // deploy window is disposed by it.
  void RunActionStep() {
    ASSERT_TRUE(popup_->ActionTimerRunning());
    popup_->ActionTimerFired();
    EXPECT_EQ(popup_->ShownKind(), PanelKind::kBannerImageProgress);
  }
  std::string Item(int id) const { return form_->Info().GetInfo(id); }
  bool SaveEnabled() const { return form_->MenuBar().Items().save->isEnabled(); }
  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (const auto& navigation : browser.navigations) urls.push_back(navigation.url);
    return urls;
  }
  bool Sent(const std::string& request) const {
    for (const std::string& url : Urls())
      if (url.find("?" + request + "=") != std::string::npos) return true;
    return false;
  }

  ScriptedWebBrowser browser;
  ManualTimerSource timers;
};

TEST_F(DeployBannerTest, OpeningShowsTheStoredSettingsAndAPreviewOfTheBanner) {
  form_->Info().SetInfo(banner_item::kDestination, "shop.example.com");
  form_->Info().SetInfo(banner_item::kProtocol, "1");
  DeployBannerPanel& window = Open();
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kDeployBanner);
  EXPECT_TRUE(window.UseBox()->isChecked());
  EXPECT_EQ(window.AddressEdit()->text(), "shop.example.com");
  EXPECT_TRUE(window.AddressEdit()->isEnabled());
  EXPECT_EQ(window.ProtocolList()->currentText(), "https://");
  EXPECT_EQ(window.PreviewImage().size(), QSize(120, 60));
  EXPECT_FALSE(form_->Deploy().uploadImage.empty());
  EXPECT_EQ(window.HelpTopic(), DeployBannerPanel::kTopicDeploy);
  // Opening stores nothing.
  EXPECT_FALSE(form_->Document().Modified());
}

// Unchecking empties and disables the edit but keeps the address; Test the URL still opens it,
// and checking again shows it.
TEST_F(DeployBannerTest, UncheckingUseKeepsTheAddressAndEnablesSave) {
  form_->Info().SetInfo(banner_item::kDestination, "shop.example.com");
  DeployBannerPanel& window = Open();
  EXPECT_FALSE(SaveEnabled());
  window.UseBox()->click();
  EXPECT_EQ(Item(banner_item::kNotUsed), "1");
  EXPECT_EQ(Item(banner_item::kDestination), "shop.example.com");
  EXPECT_EQ(window.AddressEdit()->text(), "");
  EXPECT_FALSE(window.AddressEdit()->isEnabled());
  EXPECT_FALSE(window.ProtocolList()->isEnabled());
  EXPECT_EQ(window.ProtocolList()->currentIndex(), -1);
  EXPECT_TRUE(form_->Document().Modified());
  EXPECT_TRUE(SaveEnabled());
  window.TestClick();
  EXPECT_EQ(shell_.requests, std::vector<std::string>{"open http://shop.example.com"});

  window.UseBox()->click();
  EXPECT_EQ(Item(banner_item::kNotUsed), "0");
  EXPECT_EQ(window.AddressEdit()->text(), "shop.example.com");
  EXPECT_TRUE(window.AddressEdit()->isEnabled());
}

TEST_F(DeployBannerTest, TypingAndChoosingAProtocolAreStoredInTheBanner) {
  DeployBannerPanel& window = Open();
  window.AddressEdit()->setFocus();
  window.AddressEdit()->insert(QStringLiteral("www.caf\u00e9.example"));
  EXPECT_EQ(Item(banner_item::kDestination), "www.caf\xe9.example");
  EXPECT_TRUE(SaveEnabled());
  for (const int index : {1, 0}) {
    window.ProtocolList()->setCurrentIndex(index);
    emit window.ProtocolList()->activated(index);
    EXPECT_EQ(Item(banner_item::kProtocol), index == 1 ? "1" : "0");
  }
}

// Only a web address with a host reaches the shell; the prefix test looks at the start only.
TEST_F(DeployBannerTest, TestTheUrlOpensOnlyWebAddresses) {
  struct Case {
    const char* typed;
    const char* protocol;
    const char* opened;  // null: a message instead
  };
  const Case cases[] = {
      {"www.example.com", "0", "http://www.example.com"},
      {"www.example.com", "1", "https://www.example.com"},
      {"HTTP://Example.com/x", "1", "HTTP://Example.com/x"},
      {"https://example.com", "0", "https://example.com"},
      // "HTTP://" inside the text is no prefix: the chosen one goes before it.
      {"example.com/go?to=HTTP://other.example", "0",
       "http://example.com/go?to=HTTP://other.example"},
      {"javascript:alert(1)", "0", nullptr},
      {"file:///etc/passwd", "1", nullptr},
      {"", "0", nullptr},
      {"http://", "0", nullptr},
  };
  DeployBannerPanel& window = Open();
  for (const Case& c : cases) {
    shell_.requests.clear();
    dialogs_.messages.clear();
    form_->Info().SetInfo(banner_item::kDestination, c.typed);
    form_->Info().SetInfo(banner_item::kProtocol, c.protocol);
    window.TestClick();
    if (c.opened) {
      EXPECT_EQ(shell_.requests, std::vector<std::string>{std::string("open ") + c.opened})
          << c.typed;
      EXPECT_TRUE(dialogs_.messages.empty()) << c.typed;
    } else {
      EXPECT_TRUE(shell_.requests.empty()) << c.typed;
      ASSERT_EQ(dialogs_.messages.size(), 1u) << c.typed;
      EXPECT_NE(dialogs_.messages[0].text.find(c.typed), std::string::npos);
    }
  }
}

TEST_F(DeployBannerTest, ApplySendsOnlyTheBannerDescription) {
  form_->Info().SetInfo(banner_item::kDestination, "shop.example.com");
  DeployBannerPanel& window = Open();
  window.ApplyClick();
  timers.Advance(RequestEngine::kChainStepMs);
  ASSERT_EQ(browser.navigations.size(), 1u);
  EXPECT_TRUE(Sent("bannerinfo")) << Urls()[0];
  // The description carries the settings.
  const auto& body = browser.navigations[0].postData;
  ASSERT_TRUE(body.has_value());
  const std::string sent(body->begin(), body->end());
  EXPECT_NE(sent.find("shop.example.com"), std::string::npos);
  browser.Answer("JOE");
  timers.Advance(10 * RequestEngine::kChainStepMs);
  EXPECT_EQ(browser.navigations.size(), 1u);
}

// Deploy starts once: the picture, then the description; a second click changes nothing.
TEST_F(DeployBannerTest, DeployStartsOnTheFirstClickOnly) {
  DeployBannerPanel& window = Open();
  window.DeployClick();
  window.DeployClick();
  EXPECT_TRUE(window.DeployStarted());
  EXPECT_TRUE(popup_->isHidden());
  RunActionStep();
  ASSERT_EQ(browser.navigations.size(), 1u);
  EXPECT_TRUE(Sent("bannerimage")) << Urls()[0];
  // The picture goes up without the 1-pixel frame the preview has.
  ASSERT_TRUE(browser.navigations[0].postData.has_value());
  EXPECT_FALSE(browser.navigations[0].postData->empty());
  ASSERT_TRUE(browser.Answer("JOE"));
  timers.Advance(RequestEngine::kChainStepMs);
  ASSERT_EQ(browser.navigations.size(), 2u);
  EXPECT_TRUE(browser.navigations[1].url.find("?bannerinfo=") != std::string::npos);
  ASSERT_TRUE(browser.Answer("JOE"));
  timers.Advance(10 * RequestEngine::kChainStepMs);
  EXPECT_EQ(browser.navigations.size(), 2u);
}

TEST_F(DeployBannerTest, ARefusedPictureSendsNoDescription) {
  DeployBannerPanel& window = Open();
  window.DeployClick();
  RunActionStep();
  ASSERT_TRUE(browser.Answer("1653"));
  timers.Advance(10 * RequestEngine::kChainStepMs);
  EXPECT_EQ(browser.navigations.size(), 1u);
  EXPECT_FALSE(Sent("bannerinfo"));
  bool errorShown = false;
  for (const MessageRequest& message : dialogs_.messages)
    errorShown |= message.text.find(form_->Texts().LookupText(3007)) != std::string::npos;
  EXPECT_TRUE(errorShown);
}

// A card is never sent as the account's banner; the short-title edition shows the Banner Ad menu
// while a banner is open.
TEST_F(DeployBannerTest, BannerAdMenuFollowsTheDocumentKind) {
  QAction* bannerMenu = form_->MenuBar().Items().banner->menuAction();
  EXPECT_TRUE(bannerMenu->isVisible());
  form_->Documents().NewDocument(kCardDocument);
  EXPECT_FALSE(bannerMenu->isVisible());
  EXPECT_EQ(OpenFromMenu(), nullptr);
  EXPECT_NE(popup_->ShownKind(), PanelKind::kDeployBanner);
  form_->Documents().NewDocument(kBannerDocument);
  EXPECT_TRUE(bannerMenu->isVisible());
  EXPECT_NE(OpenFromMenu(), nullptr);
}

}  // namespace
}  // namespace quelda

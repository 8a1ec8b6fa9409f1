// Template > Deploy Private Template on a scripted browser and hand-driven timers: the card image,
// then the design, and how each answer ends or continues the deploy.
#include <gtest/gtest.h>

#include "document/object_ids.h"
#include "platform/scripted_web_browser.h"
#include "qt_support/request_engine_rig.h"

namespace quelda {
namespace {

constexpr const char* kRoot = "http://127.0.0.1:8617/";
constexpr int kTextTemplateError = 1540;

struct TemplateRig : EngineRig<ScriptedWebBrowser> {
  TemplateRig() {
    SignedInAs("John Doe", "secretx");
    info.SetObject(object_id::kCardGeometry, "12,10,336,192");
    info.SetObject(object_id::kSizeMode, kSizeModeFixed);
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& navigation : browser.navigations) {
      const std::string& url = navigation.url;
      keys.push_back(url.substr(std::string(kRoot).size() + 1, url.find('=') - url.find('?') - 1));
    }
    return keys;
  }
  // Answers the request under way: a body, or a lost connection for null.
  void Reply(const char* answer) {
    if (answer)
      browser.Answer(answer);
    else
      browser.Fail("The remote host closed the connection");
  }
};

// Both answers must start with the account name, in any letter case; a refused or lost image
// answer sends no description. Every end hides the window and disposes its panel a moment later.
TEST(TemplateDeploy, EachAnswerIsCheckedAndARefusedImageSendsNoDescription) {
  struct Case {
    const char* image;
    const char* description;  // unused when the image is refused
    std::vector<std::string> keys;
    bool error;
  };
  const std::vector<std::string> both = {"tpimage", "tpinfo"};
  const std::vector<std::string> imageOnly = {"tpimage"};
  const Case cases[] = {
      {"JOHNDOE", "JOHNDOE", both, false},
      {"johndoe", "JohnDoe stored", both, false},  // the name in another letter case
      {"JohnDoe\r\n", "JOHNDOE", both, false},     // the name, then anything
      {"1653", nullptr, imageOnly, true},          // the server refused the account
      {nullptr, nullptr, imageOnly, true},         // the answer was lost
      {"JOHN", nullptr, imageOnly, true},          // only the start of the name
      {"", nullptr, imageOnly, true},
      {"JOHNDOE", "1653", both, true},  // the design refused
      {"JOHNDOE", nullptr, both, true},
      {"JOHNDOE", "", both, true},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(c.image ? c.image : "(lost)") + " / " +
                              (c.description ? c.description : "(lost)");
    TemplateRig rig;
    rig.engine->DeployPrivateTemplate();
    ASSERT_EQ(rig.engine->Awaited(), AwaitedAnswer::kTemplateImage) << label;
    rig.Reply(c.image);
    rig.timers.Advance(RequestEngine::kChainStepMs);
    if (rig.engine->Awaited() == AwaitedAnswer::kTemplateDescription) rig.Reply(c.description);
    rig.timers.Advance(10 * RequestEngine::kChainStepMs);
    EXPECT_EQ(rig.Keys(), c.keys) << label;
    EXPECT_EQ(rig.Messages(),
              c.error ? std::vector<std::string>{rig.texts.LookupText(kTextTemplateError)}
                      : std::vector<std::string>{})
        << label;
    if (c.error) {
      ASSERT_EQ(rig.dialogs.messages.size(), 1u) << label;
      EXPECT_EQ(rig.dialogs.messages[0].buttons, MessageButtons::kCancel) << label;
    }
    std::vector<std::string> windowLog = {"show 45"};
    if (c.keys.size() == 2) windowLog.push_back("show 46");
    windowLog.insert(windowLog.end(), {"hide", "dispose"});
    EXPECT_EQ(rig.window.log, windowLog) << label;
    EXPECT_EQ(rig.engine->Awaited(), AwaitedAnswer::kNothing) << label;
    EXPECT_FALSE(rig.engine->AnyTimerRunning()) << label;
  }
}

// The image is the card as drawn for the card deploy, stamped with the account; the description
// is the design with the size mode the menu stored, without the person's text.
TEST(TemplateDeploy, TheUploadsCarryTheCardImageAndTheDesignWithItsSizeMode) {
  TemplateRig rig;
  rig.info.SetObject(1, "Jo Walker")->left = 20;
  rig.info.SetInfo(1, "Jo Walker");
  rig.engine->DeployPrivateTemplate();
  const auto& image = rig.browser.navigations.at(0);
  EXPECT_TRUE(image.url.starts_with(std::string(kRoot) + "?tpimage=JOHNDOE&id=")) << image.url;
  ASSERT_TRUE(image.postData.has_value());
  EXPECT_EQ(*image.postData, rig.deploy.uploadImage);
  ASSERT_GT(image.postData->size(), 6u);
  EXPECT_EQ(std::string(image.postData->begin(), image.postData->begin() + 3), "GIF");
  rig.browser.Answer("JOHNDOE");
  rig.timers.Advance(RequestEngine::kChainStepMs);
  const auto& description = rig.browser.navigations.at(1);
  EXPECT_TRUE(description.url.starts_with(std::string(kRoot) + "?tpinfo=JOHNDOE&id="))
      << description.url;
  ASSERT_TRUE(description.postData.has_value());
  // The person's name never leaves with the design, neither as a line nor as an item.
  const std::string bytes(description.postData->begin(), description.postData->end());
  EXPECT_EQ(bytes.find("Jo Walker"), std::string::npos);
  CardDocument design;
  ASSERT_TRUE(
      design.ReadDocument(description.postData->data(), description.postData->size(), true));
  ASSERT_NE(design.FindObject(object_id::kSizeMode), nullptr);
  EXPECT_EQ(design.FindObject(object_id::kSizeMode)->text, "1603");
  ASSERT_NE(design.FindObject(1), nullptr);
  EXPECT_EQ(design.FindObject(1)->left, 20);
  EXPECT_EQ(design.GetInfo(1), "");
}

// Nobody signed in, or a request under way: the progress window goes again and nothing is sent.
TEST(TemplateDeploy, WithoutAnAccountOrWhileBusyNothingIsSent) {
  TemplateRig signedOut;
  signedOut.session.SetName("");
  signedOut.engine->DeployPrivateTemplate();
  EXPECT_TRUE(signedOut.browser.navigations.empty());
  signedOut.timers.Advance(RequestEngine::kChainStepMs);
  EXPECT_EQ(signedOut.window.log, (std::vector<std::string>{"show 45", "hide", "dispose"}));
  EXPECT_TRUE(signedOut.Messages().empty());

  TemplateRig busy;
  busy.engine->SetAwaited(AwaitedAnswer::kSignIn);
  busy.engine->DeployPrivateTemplate();
  EXPECT_TRUE(busy.browser.navigations.empty());
}

// Stop on the progress window between the two uploads: the description never leaves.
TEST(TemplateDeploy, StopBetweenTheStepsSendsNoDescription) {
  TemplateRig rig;
  rig.engine->DeployPrivateTemplate();
  rig.browser.Answer("JOHNDOE");
  rig.engine->StopRequest();
  rig.timers.Advance(10 * RequestEngine::kChainStepMs);
  EXPECT_EQ(rig.Keys(), std::vector<std::string>{"tpimage"});
}

}  // namespace
}  // namespace quelda

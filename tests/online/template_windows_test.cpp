// The Template menu in the main window: the "Select a template" window and its check that
// downloaded templates reach the program, Show Private Template, and Deploy Private Template on
// a scripted browser with hand-driven timers.
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

#include "controllers/panel_kind.h"
#include "document/object_ids.h"
#include "online/request_engine.h"
#include "online/select_template_panel.h"
#include "online/template_handler_check.h"
#include "panels/ui_colours.h"
#include "platform/manual_timers.h"
#include "platform/scripted_web_browser.h"
#include "qt_support/main_window_fixture.h"
#include "text/lang.h"

namespace quelda {
namespace {

constexpr const char* kExchangeKey = "\\Zindral.Template\\shell\\open\\ddeexec";

// Which of the template type's exchange rows the registry store holds.
enum class Rows { kNone, kApplicationOnly, kTopicOnly, kBoth };

void WriteRows(Registry& registry, Rows rows, const char* application = "QUELDA",
               const char* topic = "TirmTemplate") {
  const std::string key = kExchangeKey;
  if (rows == Rows::kApplicationOnly || rows == Rows::kBoth)
    registry.CreateKey(Hive::kClassesRoot, key + "\\Application").WriteString("", application);
  if (rows == Rows::kTopicOnly || rows == Rows::kBoth)
    registry.CreateKey(Hive::kClassesRoot, key + "\\Topic").WriteString("", topic);
}

// Registered only when both rows hold exactly the program's names and the desktop's handler of
// templates is the program; a check that is missing counts as no.
TEST(TemplateHandlerCheck, BothExchangeRowsAndTheDesktopHandlerAreNeeded) {
  struct Case {
    const char* label;
    Rows rows;
    const char* application;
    const char* topic;
    bool desktop;
    bool registered;
  };
  const Case cases[] = {
      {"nothing", Rows::kNone, "QUELDA", "TirmTemplate", true, false},
      {"only Application", Rows::kApplicationOnly, "QUELDA", "TirmTemplate", true, false},
      {"only Topic", Rows::kTopicOnly, "QUELDA", "TirmTemplate", true, false},
      {"both rows, desktop handler elsewhere", Rows::kBoth, "QUELDA", "TirmTemplate", false, false},
      {"both rows and the desktop handler", Rows::kBoth, "QUELDA", "TirmTemplate", true, true},
      {"Application in other case", Rows::kBoth, "quelda", "TirmTemplate", true, false},
      {"another topic", Rows::kBoth, "QUELDA", "System", true, false},
  };
  for (const Case& c : cases) {
    Registry registry(":memory:", Registry::Seeding::kNone);
    WriteRows(registry, c.rows, c.application, c.topic);
    int desktopAsked = 0;
    const auto desktop = [&] {
      ++desktopAsked;
      return c.desktop;
    };
    EXPECT_EQ(IsTemplateHandlerRegistered(registry, "Zindral", desktop), c.registered) << c.label;
    // The check only reads: a missing key is not created by asking.
    if (c.rows == Rows::kNone)
      EXPECT_FALSE(registry.KeyExists(Hive::kClassesRoot, std::string(kExchangeKey))) << c.label;
  }
  Registry registry(":memory:", Registry::Seeding::kNone);
  WriteRows(registry, Rows::kBoth);
  EXPECT_FALSE(IsTemplateHandlerRegistered(registry, "Zindral", {}));
  // The type name follows the product name, blanks turned into dots.
  EXPECT_FALSE(IsTemplateHandlerRegistered(registry, "Other Name", [] { return true; }));
  EXPECT_EQ(TemplateTypeName("Card Studio Pro"), "Card.Studio.Pro.Template");
}

class TemplateWindowsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    browser_ = &browser;
    timers_ = &timers;
  }
  void StartWith(Rows rows, bool desktopHandler) {
    WriteRows(registry_, rows);
    installed_ = [desktopHandler] { return desktopHandler; };
    Start();
  }
  SelectTemplatePanel* Window() const {
    return dynamic_cast<SelectTemplatePanel*>(popup_->CurrentPanel());
  }
  std::string Text(int id) const { return form_->Texts().LookupText(id); }
  std::string FirstTemplatePage() const { return form_->Addresses().serverRoot + "?page=1200"; }
  void SignIn() {
    form_->Session().SetName("Jo Walker");
    form_->Session().SetPassword("secret1");
    form_->Commands().SetSignedIn(true);
  }

  ScriptedWebBrowser browser;
  ManualTimerSource timers;
};

TEST_F(TemplateWindowsTest, SelectTemplateShowsItsTextsAndButtons) {
  StartWith(Rows::kBoth, true);
  form_->MenuBar().Items().templateSelect->trigger();
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(popup_->ShownKind(), PanelKind::kSelectTemplate);
  EXPECT_EQ(popup_->windowTitle(), ShownText(Text(1570)));
  EXPECT_EQ(Window()->Pane().toPlainText(), ShownText(Text(1572) + "\n" + Text(1573)));
  EXPECT_TRUE(Window()->Pane().isReadOnly());
  EXPECT_EQ(Window()->ViewButton().Caption(), ShownText(Text(1571)));
  EXPECT_EQ(Window()->CancelButton().Caption(), ShownText(Text(394)));
  // From the Template menu no save question comes, even for a changed card.
  EXPECT_TRUE(dialogs_.messages.empty());
}

// File > New > Card > Select Template asks about unsaved changes first; Cancel keeps the window
// closed, No opens it.
TEST_F(TemplateWindowsTest, FromTheFileMenuTheSaveQuestionComesFirst) {
  StartWith(Rows::kBoth, true);
  form_->Documents().SetDocumentState(true, true);
  dialogs_.QueueMessageAnswer(DialogAnswer::kCancel);
  form_->MenuBar().Items().newSelectTemplate->trigger();
  EXPECT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(Window(), nullptr);
  dialogs_.QueueMessageAnswer(DialogAnswer::kNo);
  form_->MenuBar().Items().newSelectTemplate->trigger();
  EXPECT_NE(Window(), nullptr);
}

// View Templates always opens the first template page. Without the handler it warns first; OK
// there opens the install window through the action timer, Cancel closes the window.
TEST_F(TemplateWindowsTest, ViewTemplatesWarnsWhenTemplatesWouldNotReachTheProgram) {
  struct Case {
    const char* label;
    Rows rows;
    bool desktop;
    DialogAnswer answer;  // to the warning, when it comes
    bool warned;
    bool install;
  };
  const Case cases[] = {
      {"registered", Rows::kBoth, true, DialogAnswer::kCancel, false, false},
      {"only Application, OK", Rows::kApplicationOnly, true, DialogAnswer::kOk, true, true},
      {"only Application, Cancel", Rows::kApplicationOnly, true, DialogAnswer::kCancel, true,
       false},
      {"rows but another desktop handler", Rows::kBoth, false, DialogAnswer::kOk, true, true},
      {"nothing, Cancel", Rows::kNone, false, DialogAnswer::kCancel, true, false},
  };
  for (const Case& c : cases) {
    registry_.DeleteKey(Hive::kClassesRoot, "\\Zindral.Template");
    shell_.requests.clear();
    dialogs_.messages.clear();
    StartWith(c.rows, c.desktop);
    form_->MenuBar().Items().templateSelect->trigger();
    ASSERT_NE(Window(), nullptr) << c.label;
    if (c.warned) dialogs_.QueueMessageAnswer(c.answer);
    Window()->ViewTemplatesClick();
    EXPECT_FALSE(popup_->isVisible()) << c.label;
    EXPECT_EQ(shell_.requests, std::vector<std::string>{"open " + FirstTemplatePage()}) << c.label;
    if (c.warned) {
      ASSERT_EQ(dialogs_.messages.size(), 1u) << c.label;
      EXPECT_EQ(dialogs_.messages[0].text, Text(1580) + "\n\r" + Text(1581)) << c.label;
      EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::kOkCancel) << c.label;
      EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::kWarning) << c.label;
    } else {
      EXPECT_TRUE(dialogs_.messages.empty()) << c.label;
    }
    EXPECT_EQ(popup_->ActionTimerRunning(), c.install) << c.label;
    EXPECT_EQ(popup_->CloseTimerRunning(), !c.install) << c.label;
    if (c.install) {
      popup_->ActionTimerFired();
      EXPECT_EQ(popup_->ShownKind(), PanelKind::kInstall) << c.label;
    } else {
      popup_->CloseTimerFired();
      EXPECT_EQ(popup_->CurrentPanel(), nullptr) << c.label;
    }
  }
}

TEST_F(TemplateWindowsTest, CancelClosesTheWindowAndOpensNothing) {
  StartWith(Rows::kNone, false);
  form_->MenuBar().Items().templateSelect->trigger();
  ASSERT_NE(Window(), nullptr);
  Window()->CancelClick();
  EXPECT_FALSE(popup_->isVisible());
  EXPECT_TRUE(popup_->CloseTimerRunning());
  EXPECT_TRUE(shell_.requests.empty());
  EXPECT_TRUE(dialogs_.messages.empty());
  popup_->CloseTimerFired();
  EXPECT_EQ(popup_->CurrentPanel(), nullptr);
}

TEST_F(TemplateWindowsTest, ShowPrivateTemplateOpensTheAccountsTemplatePage) {
  StartWith(Rows::kBoth, true);
  SignIn();
  form_->MenuBar().Items().showPrivate->trigger();
  EXPECT_EQ(shell_.requests, std::vector<std::string>{"open " + form_->Addresses().serverRoot +
                                                      "?templateinfo=JOWALKER"});
}

// Each Deploy Private Template item stores its size mode in the card before the image goes, so
// the design that follows carries it; the card counts as changed when the mode changed.
TEST_F(TemplateWindowsTest, DeployStoresTheSizeModeBeforeTheUpload) {
  struct Case {
    QAction* MainMenus::*item;
    const char* mode;
  };
  const Case cases[] = {{&MainMenus::privateVariable, "1601"},
                        {&MainMenus::privateUserUnits, "1602"},
                        {&MainMenus::privateFixed, "1603"}};
  StartWith(Rows::kBoth, true);
  SignIn();
  form_->Info().SetObject(object_id::kCardGeometry, "12,10,336,192");
  for (const Case& c : cases) {
    browser.navigations.clear();
    form_->Documents().SetDocumentState(false, true);
    (form_->MenuBar().Items().*c.item)->trigger();
    const CardObject* mode = form_->Info().FindObject(object_id::kSizeMode);
    ASSERT_NE(mode, nullptr) << c.mode;
    EXPECT_EQ(mode->text, c.mode);
    EXPECT_TRUE(form_->Document().Modified()) << c.mode;
    EXPECT_EQ(popup_->ShownKind(), PanelKind::kDeployPrivateTemplate) << c.mode;
    ASSERT_EQ(browser.navigations.size(), 1u) << c.mode;
    EXPECT_NE(browser.navigations[0].url.find("?tpimage=JOWALKER&"), std::string::npos);
    browser.Answer("jowalker");
    timers.Advance(RequestEngine::kChainStepMs);
    EXPECT_EQ(popup_->ShownKind(), PanelKind::kTemplateDescriptionProgress) << c.mode;
    ASSERT_EQ(browser.navigations.size(), 2u) << c.mode;
    const auto& body = *browser.navigations[1].postData;
    CardDocument design;
    ASSERT_TRUE(design.ReadDocument(body.data(), body.size(), true)) << c.mode;
    EXPECT_EQ(design.FindObject(object_id::kSizeMode)->text, c.mode);
    browser.Answer("JOWALKER");
    timers.Advance(10 * RequestEngine::kChainStepMs);
    EXPECT_FALSE(popup_->isVisible()) << c.mode;
    EXPECT_TRUE(dialogs_.messages.empty()) << c.mode;
  }
  // The same mode again changes nothing in the card.
  form_->Documents().SetDocumentState(false, true);
  form_->MenuBar().Items().privateFixed->trigger();
  EXPECT_FALSE(form_->Document().Modified());
}

// A refused image ends the deploy with "Error deploying the template." and sends no design.
TEST_F(TemplateWindowsTest, ARefusedImageShowsTheTemplateErrorAndSendsNoDesign) {
  StartWith(Rows::kBoth, true);
  SignIn();
  form_->MenuBar().Items().privateVariable->trigger();
  ASSERT_EQ(browser.navigations.size(), 1u);
  browser.Answer("1653");
  timers.Advance(10 * RequestEngine::kChainStepMs);
  EXPECT_EQ(browser.navigations.size(), 1u);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, Text(1540));
  EXPECT_FALSE(popup_->isVisible());
  EXPECT_EQ(popup_->CurrentPanel(), nullptr);
}

// The Template menu: Open, Save and Save As stay out of sight in both editions; Select Template
// is always there; the private template items follow the sign-in.
TEST_F(TemplateWindowsTest, TheTemplateMenuFollowsTheEditionAndTheSignIn) {
  for (const char* title : {"Zindral", "Quorentis"}) {
    Start({}, title);
    const MainMenus& m = form_->MenuBar().Items();
    EXPECT_TRUE(m.templates->menuAction()->isVisible()) << title;
    EXPECT_TRUE(m.templates->menuAction()->isEnabled()) << title;
    for (QAction* hidden : {m.templateOpen, m.templateSave, m.templateSaveAs})
      EXPECT_FALSE(hidden->isVisible()) << title;
    EXPECT_TRUE(m.templateSelect->isVisible() && m.templateSelect->isEnabled()) << title;
    EXPECT_EQ(m.templates->menuAction()->text(), ShownText(" " + Text(160) + " ")) << title;
    EXPECT_EQ(m.deployPrivate->menuAction()->text(), ShownText(Text(165))) << title;
    EXPECT_EQ(m.showPrivate->text(), ShownText(Text(167))) << title;
    const QAction* modes[] = {m.privateVariable, m.privateUserUnits, m.privateFixed};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(modes[i]->text(), ShownText(Text(1601 + i))) << title;
    for (const bool signedIn : {false, true}) {
      form_->Commands().SetSignedIn(signedIn);
      EXPECT_EQ(m.deployPrivate->menuAction()->isEnabled(), signedIn) << title;
      EXPECT_EQ(m.showPrivate->isEnabled(), signedIn) << title;
    }
  }
}

}  // namespace
}  // namespace quelda

#include "shell/hand_over.h"

#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "platform/dde.h"
#include "qt_support/main_window_fixture.h"
#include "shell/command_line.h"
#include "text/lang.h"

namespace quelda {
namespace {

// Runs the second start's hand-over from the given working folder against a listening server
// in this process, and returns the lines the server received.
std::vector<std::string> HandOverFrom(const std::filesystem::path& folder,
                                      const std::vector<std::string>& arguments, bool* sent) {
  const std::string name = "quelda-hand-over-" + std::to_string(::getpid());
  std::vector<std::string> received;
  DdeServer server(name, [&](const std::vector<std::string>& lines) { received = lines; });
  EXPECT_TRUE(server.Listen());
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  std::thread client([&] { *sent = HandOverToRunningProgram(ParseCommandLine(arguments), name); });
  for (int i = 0; i < 2000 && received.empty(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  client.join();
  std::filesystem::current_path(before);
  return received;
}

TEST_F(MainWindowTest, ASecondStartHandsOverItsSwitchWithAnAbsolutePath) {
  std::filesystem::create_directories(root_ / "elsewhere");
  const struct {
    const char* option;
    const char* macro;
  } cases[] = {{"-open", "open"}, {"-template", "template"}};
  for (const auto& c : cases) {
    bool sent = false;
    const std::vector<std::string> lines =
        HandOverFrom(root_ / "elsewhere", {c.option, "Card.ac"}, &sent);
    EXPECT_TRUE(sent) << c.option;
    ASSERT_EQ(lines.size(), 1u) << c.option;
    const std::string expected =
        std::string("[") + c.macro + "(\"" + (root_ / "elsewhere" / "Card.ac").string() + "\")]";
    EXPECT_EQ(lines[0], expected) << c.option;
  }
}

TEST_F(MainWindowTest, AHandedOverCardOpensAsACardAfterTheSavePrompt) {
  Start();
  form_->Info().SetObject(1, "Unsaved");
  form_->Documents().SetDocumentState(true, true);
  const std::string card = MakeCard("Card.ac", "Card line");
  form_->HandOver().Receive({"[open(\"" + card + "\")]"});
  ASSERT_TRUE(form_->HandOver().DelayRunning());
  form_->HandOver().DelayElapsed();
  dialogs_.QueueMessageAnswer(DialogAnswer::kNo);
  form_->Startup().ActOnCommandLine();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::kYesNoCancel);
  EXPECT_EQ(form_->Info().FindObject(1)->text, "Card line");
  EXPECT_EQ(form_->Document().CurrentFile(), card);
  EXPECT_EQ(form_->Document().Reopen().Slot(1), card);
  EXPECT_EQ(Title(), "Zindral - File Card");
}

TEST_F(MainWindowTest, CancellingTheSavePromptKeepsTheDocumentAHandedOverCardWouldReplace) {
  Start();
  form_->Info().SetObject(1, "Unsaved");
  form_->Documents().SetDocumentState(true, true);
  form_->HandOver().Receive({"[open(\"" + MakeCard("Card.ac") + "\")]"});
  form_->HandOver().DelayElapsed();
  dialogs_.QueueMessageAnswer(DialogAnswer::kCancel);
  form_->Startup().ActOnCommandLine();
  EXPECT_EQ(form_->Info().FindObject(1)->text, "Unsaved");
  EXPECT_TRUE(form_->Document().Modified());
}

TEST_F(MainWindowTest, AHandedOverFileThatCannotBeOpenedIsReported) {
  Start();
  for (const char* macro : {"open", "template"}) {
    dialogs_.messages.clear();
    form_->HandOver().Receive({std::string("[") + macro + "(\"/no/such/Card.ac\")]"});
    ASSERT_EQ(dialogs_.messages.size(), 1u) << macro;
    EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::kError);
    EXPECT_NE(dialogs_.messages[0].text.find("/no/such/Card.ac"), std::string::npos)
        << dialogs_.messages[0].text;
    EXPECT_FALSE(form_->HandOver().DelayRunning());
  }
}

}  // namespace
}  // namespace quelda

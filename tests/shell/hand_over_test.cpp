/*
 * Tests how a second start of the program hands its file switch over a local socket to the copy
 * already running, and what the running main window then does with it. HandOverFrom serves a
 * DdeServer in the test process and runs the client on a second thread, pumping Qt events until
 * lines arrive. The MainWindowTest cases call Receive directly, then fire the delay and
 * ActOnCommandLine by hand, answering save prompts through the fixture's queued dialog answers.
 * HandOverSocketTest points XDG_RUNTIME_DIR at a temporary folder to check where the socket lives,
 * its permissions, and how a linked folder and a stale socket are treated.
 */
#include "shell/hand_over.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/dde.h"
#include "platform/temp_folder.h"
#include "qt_support/main_window_fixture.h"
#include "shell/command_line.h"
#include "text/lang.h"

namespace quelda {
namespace {

// Runs the second start's hand-over from the given working folder against a listening server
// in this process, and returns the lines the server received.
std::vector<std::string> HandOverFrom(const std::filesystem::path& folder,
                                      const std::vector<std::string>& arguments, bool* sent) {
  // The process id keeps two test runs on one machine from meeting on the same socket name.
  const std::string name = "quelda-hand-over-" + std::to_string(::getpid());
  std::vector<std::string> received;
  // The callback overwrites received, so the wait loop below stops at the first batch of lines
  // delivered.
  DdeServer server(name, [&](const std::vector<std::string>& lines) { received = lines; });
  EXPECT_TRUE(server.Listen());
  const std::filesystem::path before = std::filesystem::current_path();
  // The current folder is process-wide, so the client resolves the relative file name from here;
  // it is restored only after the client has joined.
  std::filesystem::current_path(folder);
  // The server is served by this thread's event loop, so the send must run on another thread while
  // the loop below pumps events.
  std::thread client([&] { *sent = HandOverToRunningProgram(ParseCommandLine(arguments), name); });
  // At most 2000 rounds of up to 5 ms of events plus a 1 ms sleep, about 2 to 12 seconds, ending
  // early once lines arrive.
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
    // For "-open Card.ac" started in root_/elsewhere this is [open("<root>/elsewhere/Card.ac")],
    // the switch without its dash naming the macro.
    const std::string expected =
        std::string("[") + c.macro + "(\"" + (root_ / "elsewhere" / "Card.ac").string() + "\")]";
    EXPECT_EQ(lines[0], expected) << c.option;
  }
}

TEST_F(MainWindowTest, AHandedOverCardOpensAsACardAfterTheSavePrompt) {
  Start();
  form_->Info().SetObject(1, "Unsaved");
  // A modified document forces the save prompt before the handed-over card may replace it.
  form_->Documents().SetDocumentState(true, true);
  const std::string card = MakeCard("Card.ac", "Card line");
  form_->HandOver().Receive({"[open(\"" + card + "\")]"});
  // Receive opens nothing at once; it starts a delay, which the test then ends by hand.
  ASSERT_TRUE(form_->HandOver().DelayRunning());
  form_->HandOver().DelayElapsed();
  // No means do not save, so the open goes ahead and discards "Unsaved".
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
  // Cancel stops the open, so the modified document must survive untouched.
  dialogs_.QueueMessageAnswer(DialogAnswer::kCancel);
  form_->Startup().ActOnCommandLine();
  EXPECT_EQ(form_->Info().FindObject(1)->text, "Unsaved");
  EXPECT_TRUE(form_->Document().Modified());
}

TEST_F(MainWindowTest, AHandedOverFileThatCannotBeOpenedIsReported) {
  Start();
  for (const char* macro : {"open", "template"}) {
    dialogs_.messages.clear();
    // A file that cannot be opened is reported during Receive itself, and no delay is started for
    // it.
    form_->HandOver().Receive({std::string("[") + macro + "(\"/no/such/Card.ac\")]"});
    ASSERT_EQ(dialogs_.messages.size(), 1u) << macro;
    EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::kError);
    EXPECT_NE(dialogs_.messages[0].text.find("/no/such/Card.ac"), std::string::npos)
        << dialogs_.messages[0].text;
    EXPECT_FALSE(form_->HandOver().DelayRunning());
  }
}

TEST_F(MainWindowTest, FilesHandedOverWhileStartingUpAreAllTakenInTurn) {
  const std::string first = MakeCard("First.ac", "First");
  const std::string second = MakeCard("Second.ac", "Second");
  Start();
  form_->HandOver().Receive({"[open(\"" + first + "\")]"});
  form_->HandOver().Receive({"[open(\"" + second + "\")]"});
  // Both hand-overs queue up behind the first delay rather than replacing each other.
  EXPECT_EQ(form_->HandOver().Waiting(), 2u);
  for (const char* expected : {"First", "Second"}) {
    ASSERT_TRUE(form_->HandOver().DelayRunning()) << expected;
    form_->HandOver().DelayElapsed();
    // A hand-over while the file opens (its save prompt may be up) waits as well.
    EXPECT_FALSE(form_->HandOver().DelayRunning());
    // Opening the waiting file lets the next queued one start its delay, checked at the top of the
    // next round.
    form_->Startup().ActOnCommandLine();
    EXPECT_EQ(form_->Info().FindObject(1)->text, expected);
  }
  EXPECT_FALSE(form_->HandOver().DelayRunning());
  EXPECT_EQ(form_->HandOver().Waiting(), 0u);
}

TEST_F(MainWindowTest, ARelativePathHandedOverIsRefused) {
  Start();
  MakeCard("Card.ac");
  const std::filesystem::path before = std::filesystem::current_path();
  // The card exists in root_, so the refusal comes from the path being relative, not from a
  // missing file.
  std::filesystem::current_path(root_);
  form_->HandOver().Receive({"[open(\"Card.ac\")]"});
  std::filesystem::current_path(before);
  EXPECT_EQ(form_->HandOver().Waiting(), 0u);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].kind, MessageKind::kError);
}

// The socket of the running program: a fixed path in the runtime folder, private to the user.
class HandOverSocketTest : public ::testing::Test {
 protected:
  TempFolder temp_;
  ScopedEnv root_{"QUELDA_ROOT", nullptr};
  // Members are built in declaration order, so temp_ already has its folder when this points
  // XDG_RUNTIME_DIR at it.
  ScopedEnv runtime_{"XDG_RUNTIME_DIR", temp_.Path().c_str()};
};

TEST_F(HandOverSocketTest, TheSocketHasAFixedPrivatePlaceInTheRuntimeFolder) {
  const std::string name = DdeServiceName("QUELDA");
  // The name is <runtime>/quelda/QUELDA, and a second call gives the same path.
  EXPECT_EQ(name, (temp_.Path() / "quelda" / "QUELDA").string());
  EXPECT_EQ(DdeServiceName("QUELDA"), name);
  DdeServer server(name, [](const std::vector<std::string>&) {});
  ASSERT_TRUE(server.Listen());
  struct stat folder {
  }, socket{};
  ASSERT_EQ(::lstat((temp_.Path() / "quelda").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  ASSERT_EQ(::lstat(name.c_str(), &socket), 0);
  EXPECT_TRUE(S_ISSOCK(socket.st_mode));
  // Only the owner's bits may be set on the socket; group and others get none.
  EXPECT_EQ(socket.st_mode & 0077, 0u);
}

TEST_F(HandOverSocketTest, AFolderOpenToOthersIsNarrowedAndALinkedOneRefused) {
  const std::string name = DdeServiceName("QUELDA");
  std::filesystem::create_directories(temp_.Path() / "quelda");
  ::chmod((temp_.Path() / "quelda").c_str(), 0777);
  EXPECT_TRUE(PreparePrivateSocketFolder(name));
  struct stat folder {};
  ASSERT_EQ(::lstat((temp_.Path() / "quelda").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  std::filesystem::remove_all(temp_.Path() / "quelda");
  std::filesystem::create_directories(temp_.Path() / "elsewhere");
  // A symlink in place of the folder is refused both by the preparation and by Listen.
  std::filesystem::create_directory_symlink(temp_.Path() / "elsewhere", temp_.Path() / "quelda");
  EXPECT_FALSE(PreparePrivateSocketFolder(name));
  EXPECT_FALSE(DdeServer(name, {}).Listen());
}

TEST_F(HandOverSocketTest, ASocketLeftByACrashedProgramIsReplaced) {
  const std::string name = DdeServiceName("QUELDA");
  ASSERT_TRUE(PreparePrivateSocketFolder(name));
  // A socket file that nobody serves any more, as a crash leaves it.
  const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, name.c_str(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ::close(stale);
  ASSERT_TRUE(std::filesystem::exists(name));

  std::vector<std::string> received;
  DdeServer server(name, [&](const std::vector<std::string>& lines) { received = lines; });
  ASSERT_TRUE(server.Listen());
  bool sent = false;
  std::thread client([&] { sent = SendDdeExecute(name, "[open(\"/x/y.ac\")]"); });
  for (int i = 0; i < 2000 && received.empty(); ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  client.join();
  EXPECT_TRUE(sent);
  EXPECT_EQ(received, std::vector<std::string>{"[open(\"/x/y.ac\")]"});
  // A second program on the same name finds the first one serving it.
  EXPECT_FALSE(DdeServer(name, {}).Listen());
}

}  // namespace
}  // namespace quelda

#include "shell/hand_over_receiver.h"

#include <filesystem>

#include "platform/dde.h"
#include "shell/document_commands.h"
#include "shell/hand_over.h"
#include "shell/main_window.h"
#include "shell/startup_sequence.h"

namespace quelda {

HandOverReceiver::HandOverReceiver(MainWindow& window) : window_(window) {
  handOverDelayTimer_.setSingleShot(true);
  handOverDelayTimer_.setInterval(kDelayMs);
  QObject::connect(&handOverDelayTimer_, &QTimer::timeout, &window, [this] { DelayElapsed(); });
}

void HandOverReceiver::Listen(const std::string& socketName) {
  if (socketName.empty()) return;
  server_ = new DdeServer(
      socketName, [this](const std::vector<std::string>& lines) { Receive(lines); }, &window_);
  server_->Listen();
}

void HandOverReceiver::Receive(const std::vector<std::string>& lines) {
  StartupSequence& startup = window_.Startup();
  if (startup.CommandLineTimerRunning()) return;
  const std::optional<HandOver> handOver = HandOverFromExecuteMacro(lines);
  if (!handOver || handOver->file.empty()) return;
  std::error_code error;
  if (!std::filesystem::is_regular_file(handOver->file, error)) {
    window_.Documents().ReportOpenFailure(handOver->file);
    return;
  }
  startup.QueueHandedFile(*handOver);
  handOverDelayTimer_.start();
}

void HandOverReceiver::DelayElapsed() {
  handOverDelayTimer_.stop();
  window_.Startup().StartCommandLineTimer();
}

}  // namespace quelda

/*
 * Takes the execute strings of second starts from a DdeServer, checks their files and feeds them
 * one at a time into the start-up sequence. Receive turns down bad files and queues good ones.
 * TakeNext starts the single-shot delay only when no delay, command-line timer or command-line
 * action is under way. DelayElapsed hands the front file to StartupSequence and starts its
 * command-line timer. It does not start the next delay itself, so a further queued file waits for
 * another TakeNext call.
 */
#include "shell/hand_over_receiver.h"

#include <filesystem>

#include "platform/dde.h"
#include "shell/document_commands.h"
#include "shell/main_window.h"
#include "shell/startup_sequence.h"

namespace quelda {

HandOverReceiver::HandOverReceiver(MainWindow& window) : window_(window) {
  // Single shot, so each TakeNext yields at most one DelayElapsed.
  handOverDelayTimer_.setSingleShot(true);
  handOverDelayTimer_.setInterval(kDelayMs);
  QObject::connect(&handOverDelayTimer_, &QTimer::timeout, &window, [this] { DelayElapsed(); });
}

bool HandOverReceiver::Listen(const std::string& socketName) {
  // No server is made for an empty name.
  if (socketName.empty()) return false;
  server_ = new DdeServer(
      socketName, [this](const std::vector<std::string>& lines) { Receive(lines); }, &window_);
  return server_->Listen();
}

void HandOverReceiver::Receive(const std::vector<std::string>& lines) {
  const std::optional<HandOver> handOver = HandOverFromExecuteMacro(lines);
  if (!handOver || handOver->file.empty()) return;
  std::error_code error;
  // A relative path, a missing file or a folder is reported as an open failure and never queued;
  // the error overload makes an unreadable status count as not a file instead of throwing.
  if (!std::filesystem::path(handOver->file).is_absolute() ||
      !std::filesystem::is_regular_file(handOver->file, error)) {
    window_.Documents().ReportOpenFailure(handOver->file);
    return;
  }
  queue_.push_back(*handOver);
  // If something is busy, the file just stays queued; for example, of three files arriving
  // together, only the first starts the delay.
  TakeNext();
}

void HandOverReceiver::TakeNext() {
  const StartupSequence& startup = window_.Startup();
  // Any one of these running blocks the delay, so at most one handed file is on its way at a time.
  if (queue_.empty() || DelayRunning() || startup.CommandLineTimerRunning() ||
      startup.ActingOnCommandLine())
    return;
  handOverDelayTimer_.start();
}

void HandOverReceiver::DelayElapsed() {
  // Stopping matters when DelayElapsed is called directly while the timer still runs: the pending
  // timeout is dropped, so the file is not taken twice.
  handOverDelayTimer_.stop();
  if (queue_.empty()) return;
  window_.Startup().QueueHandedFile(queue_.front());
  queue_.pop_front();
  // The running command-line timer now keeps TakeNext from starting the next file's delay.
  window_.Startup().StartCommandLineTimer();
}

}  // namespace quelda

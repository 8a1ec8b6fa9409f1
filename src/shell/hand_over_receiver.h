#pragma once

#include <QTimer>
#include <deque>
#include <string>
#include <vector>

#include "shell/hand_over.h"

namespace quelda {

class DdeServer;
class MainWindow;

// Receives the files that a second start of the program hands over on the local socket. Each
// file is opened (or its design taken) a moment later by the start-up sequence's command-line
// timer. Files that arrive while another one is still on its way, while the command line's own
// file waits or while the program is busy opening one, are queued and taken in turn.
class HandOverReceiver {
 public:
  static constexpr int kDelayMs = 500;

  explicit HandOverReceiver(MainWindow& window);

  // Listens on the named socket; an empty name listens nowhere. False when it could not.
  bool Listen(const std::string& socketName);
  // The execute string of a second start.
  void Receive(const std::vector<std::string>& lines);
  // The delay after a hand-over ran out: the command-line timer opens the next file.
  void DelayElapsed();
  bool DelayRunning() const { return handOverDelayTimer_.isActive(); }
  // Starts the delay for the next queued file when nothing else is on its way.
  void TakeNext();
  std::size_t Waiting() const { return queue_.size(); }

 private:
  MainWindow& window_;
  DdeServer* server_ = nullptr;
  QTimer handOverDelayTimer_;
  std::deque<HandOver> queue_;
};

}  // namespace quelda

#pragma once

#include <QTimer>
#include <string>
#include <vector>

namespace quelda {

class DdeServer;
class MainWindow;

// Receives the files that a second start of the program hands over on the local socket. A file
// is opened (or its design taken) a moment later by the start-up sequence's command-line timer,
// so a second hand-over while one is pending is ignored.
class HandOverReceiver {
 public:
  static constexpr int kDelayMs = 500;

  explicit HandOverReceiver(MainWindow& window);

  // Listens on the named socket; an empty name listens nowhere.
  void Listen(const std::string& socketName);
  // The execute string of a second start.
  void Receive(const std::vector<std::string>& lines);
  // The delay after a hand-over ran out: the command-line timer opens the file.
  void DelayElapsed();
  bool DelayRunning() const { return handOverDelayTimer_.isActive(); }

 private:
  MainWindow& window_;
  DdeServer* server_ = nullptr;
  QTimer handOverDelayTimer_;
};

}  // namespace quelda

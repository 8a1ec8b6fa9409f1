#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QLocalServer;

namespace quelda {

// Stands in for the desktop's dynamic data exchange: a running program listens on a per-user
// local socket named after its service, and a second start hands it execute strings such as
// [open("/path/x.at")] instead of opening a window of its own. One connection carries one
// execute string, its lines separated by line feeds, in UTF-8.

// The socket name of a service for this user: "quelda-<service>-<uid>", and, when QUELDA_ROOT is
// set, a short hash of it, so that sandboxed runs never reach a person's own program.
std::string DdeServiceName(const std::string& service);

class DdeServer final : public QObject {
 public:
  using ExecuteHandler = std::function<void(const std::vector<std::string>& lines)>;

  DdeServer(std::string socketName, ExecuteHandler onExecute, QObject* parent = nullptr);
  ~DdeServer() override;

  // Starts listening; a stale socket left by a program that ended without closing it is removed.
  // False when another running program already serves the name or the socket cannot be made.
  bool Listen();
  bool IsListening() const;

 private:
  void AcceptConnections();

  std::string socketName_;
  ExecuteHandler onExecute_;
  QLocalServer* server_;
};

// Sends one execute string to the program that serves the socket; false when none answers.
bool SendDdeExecute(const std::string& socketName, const std::string& command);

}  // namespace quelda

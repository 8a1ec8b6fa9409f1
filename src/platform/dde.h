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

// The socket of a service for this user, a fixed path: "<runtime>/quelda/<service>", where the
// runtime folder is $XDG_RUNTIME_DIR (under QUELDA_ROOT its own "run" folder, so that sandboxed
// runs never reach a person's own program). Without a runtime folder, or when that path is too
// long for a socket, the folder is "/tmp/quelda-<uid>" instead, the name then carrying a short
// hash of the runtime folder.
std::string DdeServiceName(const std::string& service);

// Makes the folder of a socket private: created with mode 0700 when missing; an existing one
// must be a real folder (not a link) owned by this user, and is narrowed to 0700. False when the
// folder cannot be made or belongs to someone else, so that nobody else can reach or replace
// the socket.
bool PreparePrivateSocketFolder(const std::string& socketPath);

class DdeServer final : public QObject {
 public:
  using ExecuteHandler = std::function<void(const std::vector<std::string>& lines)>;

  DdeServer(std::string socketName, ExecuteHandler onExecute, QObject* parent = nullptr);
  ~DdeServer() override;

  // Starts listening, the socket readable and writable by this user alone, in a private folder;
  // a stale socket left by a program that ended without closing it is replaced. False when
  // another running program already serves the name or the socket cannot be made.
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

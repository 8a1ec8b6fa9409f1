/*
 * Server entry point. Help prints usage and exits 0, and bad options print the error and usage and
 * exit 2. Otherwise it raises the open-file limit, blocks the stop signals, and starts the HTTP
 * server, exiting 1 if Start reports an error. It then runs the server on the main thread while a
 * detached thread waits for SIGINT or SIGTERM and calls Stop.
 */
#include <sys/resource.h>

#include <csignal>
#include <iostream>
#include <thread>

#include "server/http_server.h"

namespace {

// Each mail reader holds a connection; let the server have as many as the system allows.
void RaiseOpenFileLimit() {
  rlimit limit{};
  // The soft limit is raised only when it is below the hard limit; a failing setrlimit is ignored.
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const quelda::server::ParsedOptions options =
      quelda::server::ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (options.showHelp) {
    std::cout << quelda::server::ServerUsage();
    return 0;
  }
  if (!options.config) {
    std::cerr << "quelda-server: " << options.error << "\n" << quelda::server::ServerUsage();
    return 2;
  }
  RaiseOpenFileLimit();
  // SIGINT and SIGTERM end the server through a thread that waits for them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Threads created later inherit this mask, so SIGINT and SIGTERM reach only the sigwait below.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // With SIGPIPE ignored, a write to a closed peer fails with an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  quelda::server::HttpServer server(*options.config);
  if (const std::string error = server.Start(); !error.empty()) {
    std::cerr << "quelda-server: " << error << "\n";
    return 1;
  }
  std::cout << "quelda-server listening on " << options.config->listenAddress << ":"
            << server.Port() << ", data in " << options.config->dataFolder.string() << std::endl;
  if (const auto& smtp = options.config->smtp) {
    std::cout << "password mails go through the relay " << smtp->host << ":" << smtp->port
              << std::endl;
  }
  std::thread signalWaiter([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    // Stop is called from this thread while Run is still going on the main thread.
    server.Stop();
  });
  signalWaiter.detach();
  server.Run();
  return 0;
}

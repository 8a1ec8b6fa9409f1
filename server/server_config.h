#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/mail_relay.h"

namespace quelda::server {

// The slow password hash's cost. The defaults are moderate on purpose (the server answers every
// upload with a credential check); tests lower them to the library minimum.
struct PasswordHashLimits {
  unsigned long long opsLimit = 2;
  std::size_t memLimit = 32 * 1024 * 1024;
};

struct ServerConfig {
  std::string listenAddress = "127.0.0.1";
  std::uint16_t listenPort = 8617;  // 0 picks a free port
  std::filesystem::path dataFolder;
  // The address the program talks to and signatures link; its host name is stamped into cards.
  std::string publicRoot = "http://127.0.0.1:8617/";
  // Where the password reset mails go, one .eml file each; empty means dataFolder/outbox.
  std::filesystem::path outboxFolder;
  // When set, password mails also go out through this relay; the outbox keeps their records.
  std::optional<SmtpSettings> smtp;
  RelayPolicy relayPolicy;
  // The sender of password mails; empty means no-reply@ the public root's host.
  std::string mailFrom;
  PasswordHashLimits hashLimits;
  // Failed credential checks from one address before its requests are slowed down.
  int freeFailedSignIns = 3;
};

// The data folder when none is given: $QUELDA_ROOT/data/quelda/server, else
// $XDG_DATA_HOME/quelda/server, else ~/.local/share/quelda/server.
std::filesystem::path DefaultDataFolder();

// Reads the command line; an error text when it cannot be understood.
struct ParsedOptions {
  std::optional<ServerConfig> config;
  std::string error;
  bool showHelp = false;
};
ParsedOptions ParseServerOptions(const std::vector<std::string>& args);
std::string ServerUsage();

// The host name of an address such as "http://cards.example:8617/x" ("cards.example"), lower
// case; empty when the address has no host.
std::string HostNameOf(const std::string& rootAddress);

}  // namespace quelda::server

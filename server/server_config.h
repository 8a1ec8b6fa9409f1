#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/mail_relay.h"
#include "server/server_limits.h"

namespace quelda::server {

// The slow password hash's cost. The defaults are moderate on purpose (the server answers every
// upload with a credential check); tests lower them to the library minimum.
struct PasswordHashLimits {
  unsigned long long opsLimit = 2;
  std::size_t memLimit = 32 * 1024 * 1024;
};

// The limits an operator (or a test) may change; the defaults and their reasons are in
// server_limits.h.
struct ServerLimits {
  std::size_t maxConnections = kMaxConnections;
  std::size_t maxConnectionsPerAddress = kMaxConnectionsPerAddress;
  std::chrono::milliseconds crowdedIdleTimeout = kCrowdedIdleTimeout;
  std::size_t bodyBytesInFlight = kMaxBodyBytesInFlight;
  std::size_t bodyBytesPerClient = kMaxBodyBytesPerClient;
  std::size_t credentialJobs = kMaxCredentialJobs;
  std::size_t pageJobs = kMaxPageJobs;
  std::size_t credentialChecksPerAddress = kMaxCredentialChecksPerAddress;
  std::size_t imageCacheBytes = kImageCacheBytes;
  std::size_t infoPageCacheBytes = kInfoPageCacheBytes;
  std::size_t accountQuota = kAccountStorageQuota;
  int registrationsPerAddress = kMaxRegistrationsPerAddressPerDay;
  int resetMailsPerAccount = kMaxResetMailsPerAccount;
  int resetRequestsPerAddress = kMaxResetRequestsPerAddress;
  std::chrono::milliseconds viewFlushInterval = kViewFlushInterval;
  std::size_t viewCountKeys = kMaxViewCountKeys;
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
  // Failed credential checks for one account from one address before its requests are slowed
  // down (per account and per address: kSharedFailureFactor times as many).
  int freeFailedSignIns = 3;
  ServerLimits limits;
  // When both are set the server speaks only HTTPS, with this PEM certificate chain and key.
  std::filesystem::path tlsCertificate;
  std::filesystem::path tlsKey;
  // One line per request (never its query string); empty means no log.
  std::filesystem::path accessLog;
  // Where accounts and files live: empty for the SQLite file in the data folder, or a PostgreSQL
  // address ("postgresql://user@host:port/name") that several replicas share.
  std::string database;
  // Whether card fetches, personal page visits and banner clicks are counted per account and day
  // (off for a server whose operator does not want them, or to measure what counting costs).
  bool countViews = true;
  // Load balancers whose X-Forwarded-For header names the client (see forwarded_address.h).
  std::vector<std::string> trustedProxies;
};

// The store's location: the configured database, else the SQLite file in the data folder.
std::string DatabaseLocation(const ServerConfig& config);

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

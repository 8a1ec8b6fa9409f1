/*
 * Reads the command-line options and the environment into a ServerConfig. Defaults that come from
 * the environment (the data folder and the database address) are set first, so the options
 * override them whatever their order. ParseServerOptions walks the options in pairs of name and
 * value and stops at the first bad one. It then checks the options that depend on each other: the
 * relay sub-options need --smtp, the user and the password file go together, the database must be
 * a PostgreSQL address, and the certificate goes with its key. Small helpers parse whole numbers,
 * the listen address, the relay and the host of the root address.
 */
#include "server/server_config.h"

#include <cctype>
#include <cstdlib>

#include "server/account_store.h"
#include "server/forwarded_address.h"
#include "server/safe_links.h"

namespace quelda::server {
namespace {

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable counts as unset, so the next choice in DefaultDataFolder is tried.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

bool ParseWhole(const std::string& text, unsigned long long& out) {
  // At most 19 digits keeps the value below 10^19, which fits in 64 bits, so the sum cannot
  // overflow. Signs, blanks and an empty text are refused.
  if (text.empty() || text.size() > 19) return false;
  unsigned long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned long long>(c - '0');
  }
  out = value;
  return true;
}

// "host:port", "[v6]:port" or ":port".
bool ParseListen(const std::string& text, ServerConfig& config) {
  // rfind leaves the inner colons of an IPv6 address with the host. For "[::1]:8617" the host is
  // "::1" and the port is 8617.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  unsigned long long port = 0;
  if (!ParseWhole(text.substr(colon + 1), port) || port > 65535) return false;
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  // ":8617" has an empty host and listens on 127.0.0.1. Port 0 is accepted here.
  config.listenAddress = host.empty() ? "127.0.0.1" : host;
  config.listenPort = static_cast<std::uint16_t>(port);
  return true;
}

// "host", "host:port" or "[v6]:port"; the port is 25 when not given.
bool ParseRelay(const std::string& text, SmtpSettings& smtp) {
  std::string host = text;
  unsigned long long port = 25;
  const auto colon = text.rfind(':');
  const bool bracketed = !text.empty() && text.front() == '[';
  // In bracketed text, a colon counts as the port separator only after ']'. "[::1]" keeps port 25
  // with host "::1", while "mail.example.org:587" gives port 587.
  const bool hasPort = colon != std::string::npos && (!bracketed || colon > text.find(']'));
  if (hasPort) {
    if (!ParseWhole(text.substr(colon + 1), port) || port < 1 || port > 65535) return false;
    host = text.substr(0, colon);
  }
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  // ":25" leaves no host and is refused.
  if (host.empty()) return false;
  smtp.host = host;
  smtp.port = static_cast<std::uint16_t>(port);
  return true;
}

// The upper bound of --smtp-timeout, in seconds.
constexpr unsigned long long kMaxSmtpTimeoutSeconds = 600;

}  // namespace

std::filesystem::path DefaultDataFolder() {
  // The order is QUELDA_ROOT, then XDG_DATA_HOME, then HOME. The last resort is a folder relative
  // to the working directory.
  if (auto root = EnvironmentValue("QUELDA_ROOT"))
    return std::filesystem::path(*root) / "data/quelda/server";
  if (auto data = EnvironmentValue("XDG_DATA_HOME"))
    return std::filesystem::path(*data) / "quelda/server";
  if (auto home = EnvironmentValue("HOME"))
    return std::filesystem::path(*home) / ".local/share/quelda/server";
  return std::filesystem::path("quelda-server-data");
}

std::string DatabaseLocation(const ServerConfig& config) {
  // A database address, from QUELDA_DATABASE or --database, wins. Otherwise the SQLite file in the
  // data folder is used.
  if (!config.database.empty()) return config.database;
  return (config.dataFolder / "quelda-server.sqlite3").string();
}

std::string ServerUsage() {
  return "usage: quelda-server [options]\n"
         "  --listen HOST:PORT      listen address (default 127.0.0.1:8617)\n"
         "  --data DIR              data folder (default $XDG_DATA_HOME/quelda/server)\n"
         "  --root URL              public root address (default http://127.0.0.1:8617/)\n"
         "  --outbox DIR            folder for password mails (default DATA/outbox)\n"
         "  --smtp HOST[:PORT]      also send password mails through this relay (port 25 by "
         "default);\n"
         "                          STARTTLS is required unless the relay is on this machine\n"
         "  --smtp-user USER        sign in to the relay as USER\n"
         "  --smtp-password-file FILE  with the password on the first line of FILE\n"
         "  --smtp-ca FILE          trust the relay's certificate through FILE (PEM), not the\n"
         "                          system's certificates\n"
         "  --smtp-from ADDRESS     sender of password mails (default no-reply@ the root's host)\n"
         "  --smtp-timeout SECONDS  limit for each step of the mail dialogue (default 30)\n"
         "  --hash-ops N            password hash passes (default 2)\n"
         "  --hash-mem BYTES        password hash memory (default 33554432)\n"
         "  --free-failures N       failed sign-ins per address and account before answers slow\n"
         "                          down (default 3)\n"
         "  --max-connections N     open connections in all (default 10000, kept below the\n"
         "                          descriptor limit)\n"
         "  --max-per-address N     open connections from one address (default 256)\n"
         "  --max-registrations N   accounts created from one address in a day (default 5; more\n"
         "                          where many people share an address, or for load tests)\n"
         "  --image-cache-mb N      memory for card images (default 64)\n"
         "  --tls-cert FILE         serve HTTPS with this PEM certificate chain (needs --tls-key)\n"
         "  --tls-key FILE          the certificate's PEM private key\n"
         "  --access-log FILE       one line per request: address, method, path, request key,\n"
         "                          status (never the query string: it carries credentials)\n"
         "  --database ADDRESS      a PostgreSQL database (postgresql://user@host:port/name)\n"
         "                          shared by replicas; default $QUELDA_DATABASE, else the\n"
         "                          SQLite file in the data folder\n"
         "  --trusted-proxy ADDRESS a load balancer whose X-Forwarded-For names the client\n"
         "                          (may be given more than once)\n"
         "  --view-counts on|off    count card fetches, personal page visits and banner clicks\n"
         "                          per account and day, nothing about the readers (default on)\n";
}

ParsedOptions ParseServerOptions(const std::vector<std::string>& args) {
  ParsedOptions result;
  ServerConfig config;
  config.dataFolder = DefaultDataFolder();
  config.database = EnvironmentValue("QUELDA_DATABASE").value_or("");
  std::optional<std::chrono::seconds> smtpTimeout;
  std::string smtpUser, smtpPasswordFile, smtpCa;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // Help ends parsing at once and returns no config. A "--help" that follows an option is taken
    // as that option's value instead.
    if (option == "-h" || option == "--help") {
      result.showHelp = true;
      return result;
    }
    // Every other option takes exactly one value. A final option without one is an error.
    if (i + 1 >= args.size()) {
      result.error = "missing value after " + option;
      return result;
    }
    const std::string& value = args[++i];
    unsigned long long number = 0;
    if (option == "--listen") {
      // Several branches store the value even when it is bad. The check at the end of the loop
      // returns before result.config is set, so a bad value never leaves this function.
      if (!ParseListen(value, config)) result.error = "bad listen address: " + value;
    } else if (option == "--data") {
      config.dataFolder = value;
    } else if (option == "--root") {
      config.publicRoot = value;
      if (config.publicRoot.back() != '/') config.publicRoot += '/';
      if (HostNameOf(config.publicRoot).empty()) result.error = "bad root address: " + value;
    } else if (option == "--outbox") {
      config.outboxFolder = value;
    } else if (option == "--smtp") {
      // Repeating --smtp keeps the settings already gathered and replaces only the host and port.
      SmtpSettings smtp = config.smtp.value_or(SmtpSettings{});
      if (!ParseRelay(value, smtp)) result.error = "bad --smtp relay: " + value;
      config.smtp = smtp;
    } else if (option == "--smtp-from") {
      // LooksLikeMailAddress trims its input, so this second search is what refuses leading or
      // trailing blanks in the sender.
      if (!LooksLikeMailAddress(value) || value.find_first_of(" \t\r\n") != std::string::npos)
        result.error = "bad --smtp-from: " + value;
      config.mailFrom = value;
    } else if (option == "--smtp-user") {
      smtpUser = value;
    } else if (option == "--smtp-password-file") {
      smtpPasswordFile = value;
    } else if (option == "--smtp-ca") {
      smtpCa = value;
    } else if (option == "--smtp-timeout") {
      if (!ParseWhole(value, number) || number < 1 || number > kMaxSmtpTimeoutSeconds) {
        result.error = "bad --smtp-timeout: " + value;
      }
      // Kept only as an optional here. It is applied to the relay after the loop, once --smtp is
      // known to be present.
      smtpTimeout = std::chrono::seconds(number);
    } else if (option == "--hash-ops") {
      if (!ParseWhole(value, number) || number < 1) result.error = "bad --hash-ops: " + value;
      config.hashLimits.opsLimit = number;
    } else if (option == "--free-failures") {
      if (!ParseWhole(value, number) || number > 1000000)
        result.error = "bad --free-failures: " + value;
      config.freeFailedSignIns = static_cast<int>(number);
    } else if (option == "--max-connections") {
      if (!ParseWhole(value, number) || number < 1 || number > 1000000)
        result.error = "bad --max-connections: " + value;
      config.limits.maxConnections = static_cast<std::size_t>(number);
    } else if (option == "--max-per-address") {
      if (!ParseWhole(value, number) || number < 1 || number > 1000000)
        result.error = "bad --max-per-address: " + value;
      config.limits.maxConnectionsPerAddress = static_cast<std::size_t>(number);
    } else if (option == "--max-registrations") {
      if (!ParseWhole(value, number) || number > 1000000)
        result.error = "bad --max-registrations: " + value;
      config.limits.registrationsPerAddress = static_cast<int>(number);
    } else if (option == "--image-cache-mb") {
      if (!ParseWhole(value, number) || number > 1024 * 1024)
        result.error = "bad --image-cache-mb: " + value;
      // Given in mebibytes: 64 gives 67,108,864 bytes. The 1024*1024 cap keeps the product within
      // 2^40.
      config.limits.imageCacheBytes = static_cast<std::size_t>(number) * 1024 * 1024;
    } else if (option == "--tls-cert") {
      config.tlsCertificate = value;
    } else if (option == "--tls-key") {
      config.tlsKey = value;
    } else if (option == "--access-log") {
      config.accessLog = value;
    } else if (option == "--database") {
      config.database = value;
    } else if (option == "--trusted-proxy") {
      config.trustedProxies.push_back(value);
      // The address is stored before it is checked. A bad one still ends parsing through the error
      // check below.
      if (!AreAddresses({value})) result.error = "bad --trusted-proxy address: " + value;
    } else if (option == "--view-counts") {
      if (value != "on" && value != "off") result.error = "bad --view-counts: " + value;
      config.countViews = value == "on";
    } else if (option == "--hash-mem") {
      // The hash memory must be at least 8192 bytes.
      if (!ParseWhole(value, number) || number < 8192) result.error = "bad --hash-mem: " + value;
      config.hashLimits.memLimit = static_cast<std::size_t>(number);
    } else {
      result.error = "unknown option " + option;
    }
    // The first error ends parsing, and the options after it are never read.
    if (!result.error.empty()) return result;
  }
  // Any relay sub-option given without --smtp is an error, whatever order the options came in.
  const bool relayOptions = !config.mailFrom.empty() || smtpTimeout || !smtpUser.empty() ||
                            !smtpPasswordFile.empty() || !smtpCa.empty();
  if (!config.smtp && relayOptions) {
    result.error = "the --smtp-... options need --smtp";
    return result;
  }
  // Exactly one of the two being empty is an error.
  if (smtpUser.empty() != smtpPasswordFile.empty()) {
    result.error = "--smtp-user and --smtp-password-file go together";
    return result;
  }
  if (config.smtp) {
    // Without --smtp-timeout the step timeout keeps the default of SmtpSettings.
    if (smtpTimeout) config.smtp->stepTimeout = *smtpTimeout;
    config.smtp->user = smtpUser;
    config.smtp->passwordFile = smtpPasswordFile;
    config.smtp->caFile = smtpCa;
  }
  // An empty address selects the SQLite file. Any other address must be PostgreSQL.
  if (!config.database.empty() && !IsPostgresLocation(config.database)) {
    result.error = "the database must be a postgresql:// address: " + config.database;
    return result;
  }
  if (config.tlsCertificate.empty() != config.tlsKey.empty()) {
    result.error = "--tls-cert and --tls-key go together";
    return result;
  }
  result.config = config;
  return result;
}

std::string HostNameOf(const std::string& rootAddress) {
  const auto schemeEnd = rootAddress.find("://");
  if (schemeEnd == std::string::npos) return {};
  std::string rest = rootAddress.substr(schemeEnd + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  // rfind drops everything up to the last '@', so user information is not taken for the host.
  if (const auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
  std::string host;
  if (!rest.empty() && rest.front() == '[') {
    // A '[' without a closing ']' yields an empty host.
    host = rest.substr(1, rest.find(']') == std::string::npos ? 0 : rest.find(']') - 1);
  } else {
    host = rest.substr(0, rest.find(':'));
  }
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

}  // namespace quelda::server

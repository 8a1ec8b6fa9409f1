#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "server/account_store.h"
#include "server/http_reply.h"
#include "server/image_cache.h"
#include "server/outbox.h"
#include "server/password_hash.h"
#include "server/query.h"
#include "server/server_config.h"

namespace quelda::server {

// The answer of a request and what it changed: fresh images for the network thread's cache, and
// whether a credential was checked and found good or bad (for the sign-in throttle).
struct Outcome {
  enum class Credential { kNotChecked, kAccepted, kRefused };
  Outcome(Reply answer, Credential checked = Credential::kNotChecked)  // NOLINT: implicit on purpose
      : reply(std::move(answer)), credential(checked) {}
  Reply reply;
  std::optional<std::pair<std::string, AccountImages>> freshImages;
  Credential credential = Credential::kNotChecked;
};

// The refusal code the program knows: a wrong name or password, or a taken name at registration.
inline constexpr std::string_view kRefusalCode = "1653";

// A normalised name we accept for an account: 3 to 32 of 0-9 and A-Z, and not a beginning of the
// refusal code (the program would read "1653" as success for an account called "165").
bool IsValidAccountName(std::string_view normalisedName);

// Whether a request key carries a credential (and so goes through the sign-in throttle).
bool CarriesCredential(const std::string& key);

// The requests that need the store: the program's account and upload requests and the pages
// built from stored data. Runs on the one thread that owns the store.
class RequestHandler {
 public:
  RequestHandler(const ServerConfig& config, std::unique_ptr<AccountStore> store);

  Outcome Handle(const Request& request, const Query& query);
  // Every account's images, for filling the cache at start.
  std::vector<std::pair<std::string, AccountImages>> LoadAllImages();

 private:
  struct Account;
  std::optional<Account> CheckCredential(const std::string& name, const Query& query);

  Outcome Register(const std::string& name, const Query& query);
  Outcome SignIn(const std::string& name, const Query& query);
  Outcome Upload(const std::string& key, const std::string& name, const Request& request, const Query& query);
  Outcome StoreReminder(const std::string& name, const Request& request, const Query& query);
  Outcome SendPasswordLink(const std::string& name);
  Outcome Page(const std::string& key, const Request& request, const Query& query);

  std::string AccountAnswer(const AccountRecord& account);
  std::string ValidateUpload(const std::string& key, const std::string& name, const std::string& body,
                             std::vector<AccountStore::FileChange>& changes, std::string& removePrefix);
  Outcome Stored(const std::string& name, std::string answer);
  std::int64_t Now() const;

  ServerConfig config_;
  std::string hostName_;
  std::unique_ptr<AccountStore> store_;
  PasswordHasher hasher_;
  Outbox outbox_;
};

}  // namespace quelda::server

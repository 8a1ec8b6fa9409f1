#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "server/account_store.h"
#include "server/http_reply.h"
#include "server/image_cache.h"
#include "server/info_page_cache.h"
#include "server/outbox.h"
#include "server/password_hash.h"
#include "server/query.h"
#include "server/server_config.h"

namespace quelda::server {

// The answer of a request and what it changed: fresh images for the network thread's cache, and
// whether a credential was checked and found good or bad (for the sign-in throttle). Work that
// must not make the answer's timing depend on the data (a password mail) runs after the answer
// has been handed over.
struct Outcome {
  enum class Credential { kNotChecked, kAccepted, kRefused };
  Outcome(Reply answer,
          Credential checked = Credential::kNotChecked)  // NOLINT: implicit on purpose
      : reply(std::move(answer)), credential(checked) {}
  Reply reply;
  std::optional<std::pair<std::string, AccountImages>> freshImages;
  Credential credential = Credential::kNotChecked;
  std::function<void()> afterReply;
};

// The refusal code the program knows: a wrong name or password, or a taken name at registration.
inline constexpr std::string_view kRefusalCode = "1653";

// A normalised name we accept for an account: 3 to 32 of 0-9 and A-Z, and not a beginning of the
// refusal code (the program would read "1653" as success for an account called "165").
bool IsValidAccountName(std::string_view normalisedName);

// Whether a request key carries a credential (and so goes through the sign-in throttle).
bool CarriesCredential(const std::string& key);
// Whether a request is credential or write work (the credential thread) rather than a page read.
bool IsCredentialWork(const Request::Method method, const std::string& key);
// The largest body a request with this key may carry.
std::size_t BodyLimitOf(const std::string& key);

// The requests that need the store. Credential work (the program's account and upload requests,
// password mails and resets) runs on one thread with the store's writing connection; pages built
// from stored data and image loads run on another thread with a reading connection, so a queue of
// password hashes never holds up a page.
class RequestHandler {
 public:
  RequestHandler(const ServerConfig& config, std::unique_ptr<AccountStore> store,
                 std::unique_ptr<AccountStore> readStore);

  // On the credential thread.
  Outcome Handle(const Request& request, const Query& query);
  // On the page thread.
  Outcome HandlePage(const Request& request, const Query& query);
  AccountImages LoadImages(const std::string& name);

  // Figures for tests and the operator.
  std::uint64_t SlowHashes() const { return hasher_.SlowHashes(); }
  std::uint64_t InfoPagesRendered() const { return infoPagesRendered_.load(); }

 private:
  struct Account;
  std::optional<Account> CheckCredential(const std::string& name, const Query& query);

  Outcome Register(const std::string& name, const Request& request, const Query& query);
  Outcome SignIn(const std::string& name, const Query& query);
  Outcome Upload(const std::string& key, const std::string& name, const Request& request,
                 const Query& query);
  Outcome StoreReminder(const std::string& name, const Request& request, const Query& query);
  Outcome SendPasswordLink(const std::string& name, const Request& request);
  void MailPasswordLink(const std::string& name, const std::string& address);
  Outcome ResetPassword(const Request& request, const Query& query);
  Outcome Page(const std::string& key, const Request& request, const Query& query);
  Reply PersonalPage(const std::string& name);

  std::string AccountAnswer(const AccountRecord& account);
  std::string ValidateUpload(const std::string& key, const std::string& name,
                             const std::string& body,
                             std::vector<AccountStore::FileChange>& changes,
                             std::string& removePrefix);
  Outcome Stored(const std::string& name, std::string answer);
  std::int64_t Now() const;

  ServerConfig config_;
  std::string hostName_;
  std::unique_ptr<AccountStore> store_;      // credential thread
  std::unique_ptr<AccountStore> readStore_;  // page thread
  PasswordHasher hasher_;
  Outbox outbox_;
  InfoPageCache infoPages_;
  std::atomic<std::uint64_t> infoPagesRendered_{0};
};

}  // namespace quelda::server

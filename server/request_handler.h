#pragma once

#include <array>
#include <atomic>
#include <chrono>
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
#include "server/request_routes.h"
#include "server/server_config.h"
#include "server/shared_failure_store.h"
#include "server/sign_in_throttle.h"
#include "server/view_counter.h"

namespace quelda::server {

// The answer of a request and what it changed: fresh images for the network thread's cache.
// Work that must not make the answer's timing depend on the data (a password mail) runs after
// the answer has been handed over.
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

// The requests that need the store, answered by the handlers the route table names. Credential
// work runs on one thread with the store's writing connection; pages built from stored data,
// image loads and sign-in throttle look-ups run on another thread with a reading connection, so
// a queue of password hashes never holds up a page. Password mails, asked for on the credential
// thread, are made on a mail thread with a connection of its own. Store calls may throw
// StoreUnavailable. Visits of personal pages are counted in `views` (when it is given).
class RequestHandler {
 public:
  RequestHandler(const ServerConfig& config, std::unique_ptr<AccountStore> store,
                 std::unique_ptr<AccountStore> readStore, std::unique_ptr<AccountStore> mailStore,
                 ViewCounter* views = nullptr);

  // On the credential thread: the route's handler, then the sign-in throttle's record of it.
  Outcome Handle(const Route& route, const Request& request, const Query& query);
  // On the page thread.
  Outcome HandlePage(const Route& route, const Request& request, const Query& query);
  AccountImages LoadImages(const std::string& name);
  // How long a request carrying a credential waits before it is looked at (page thread).
  std::chrono::milliseconds ThrottleDelay(const std::string& address, const std::string& account);
  // Hands queued password mails to the outbox (mail thread); see AccountStore::DeliverMails.
  int DeliverQueuedMails();
  // Forgets password-mail requests too old to count, and view counts older than the owner can
  // ask for (mail thread).
  void PurgeOldRecords();
  // Another replica changed an account (empty: anything may have changed).
  void ForgetPages(const std::string& name);

  // Figures for tests and the operator.
  std::uint64_t SlowHashes() const { return hasher_.SlowHashes(); }
  std::uint64_t InfoPagesRendered() const { return infoPagesRendered_.load(); }

  // Handlers of the route table (request_routes.cpp).
  Outcome Register(const RouteCall& call);
  Outcome SignIn(const RouteCall& call);
  Outcome Upload(const RouteCall& call);
  Outcome StoreReminder(const RouteCall& call);
  Outcome ViewCountsAnswer(const RouteCall& call);
  Outcome SendPasswordLink(const RouteCall& call);
  Outcome ResetPassword(const RouteCall& call);
  Outcome ResetPage(const RouteCall& call);
  Outcome PersonalPage(const RouteCall& call);
  Outcome VcardPage(const RouteCall& call);
  Outcome QrCode(const RouteCall& call);
  Outcome CardTest(const RouteCall& call);
  Outcome DisplayCard(const RouteCall& call);
  Outcome TemplatePage(const RouteCall& call);
  Outcome NumberedPage(const RouteCall& call);
  Outcome Gallery(const RouteCall& call);
  Outcome HelpPage(const RouteCall& call);
  Outcome UnknownPage(const RouteCall& call);
  Outcome Health(const RouteCall& call);

 private:
  struct Account;
  std::optional<Account> CheckCredential(const std::string& name, const Query& query);
  void MailPasswordLink(const std::string& name, const std::string& address);
  // The account's personal page; nothing when it has no card.
  std::optional<Reply> RenderPersonalPage(const std::string& name);
  void RecordSignIn(const Request& request, const std::string& name,
                    Outcome::Credential credential);

  std::string AccountAnswer(const AccountRecord& account);
  std::string ValidateUpload(const std::string& key, int highlightSlot, const std::string& name,
                             const std::string& body,
                             std::vector<AccountStore::FileChange>& changes,
                             std::string& removePrefix);
  Outcome Stored(const std::string& name, std::string answer);
  std::int64_t Now() const;

  ServerConfig config_;
  std::string hostName_;
  std::unique_ptr<AccountStore> store_;      // credential thread
  std::unique_ptr<AccountStore> readStore_;  // page thread
  std::unique_ptr<AccountStore> mailStore_;  // mail thread
  SharedFailureStore failures_;              // credential thread
  SignInThrottle throttle_;                  // credential thread
  SharedFailureStore readFailures_;          // page thread
  SignInThrottle readThrottle_;              // page thread
  PasswordHasher hasher_;
  Outbox outbox_;  // mail thread
  InfoPageCache infoPages_;
  ViewCounter* views_;  // any thread
  std::atomic<std::uint64_t> infoPagesRendered_{0};
};

}  // namespace quelda::server

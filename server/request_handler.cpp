/*
 * Answers routed requests by calling the route's member-function handler with a RouteCall holding
 * the query key and the normalised account name. Handle serves program routes: it enforces the
 * body limit, and for credential routes it refuses invalid names and feeds each refusal or
 * acceptance to the sign-in throttle. HandlePage serves pages without those checks. Writes and
 * credential checks go through store_, page reads and health through readStore_, and reset mail,
 * the mail queue and purges through mailStore_. A successful upload invalidates that name's cached
 * personal page and returns freshly built images.
 */
#include "server/request_handler.h"

#include <algorithm>
#include <ctime>
#include <span>

#include "codecs/gif_decoder.h"
#include "document/card_document.h"
#include "server/account_data.h"
#include "server/card_pages.h"
#include "server/hex_digest.h"
#include "server/info_page.h"
#include "server/qr_code.h"
#include "server/reset_pages.h"
#include "server/safe_links.h"
#include "server/server_limits.h"
#include "server/store_schema.h"
#include "server/template_pages.h"
#include "server/upload_checks.h"
#include "server/vcard.h"
#include "text/credential.h"

namespace quelda::server {
namespace {

// Both bounds on each side come from the card constants; highlight images use these limits too and
// must then also match the stored card's size.
constexpr PictureLimits kCardLimits{kMinCardSide, kMinCardSide, kMaxCardSide, kMaxCardSide};
constexpr PictureLimits kBannerLimits{4, 4, kMaxBannerWidth, kMaxBannerHeight};

// A refusal the program shows as a failed deploy: it must not start with any account name, so it
// starts with a character no name has.
std::string RefusedAnswer(std::string_view reason) { return "- refused: " + std::string(reason); }

// Only this digest of a reset token is stored; the mailed link carries the raw token, and every
// lookup hashes it the same way.
std::string TokenHash(std::string_view token) { return HexDigest(token, 32); }

// gmtime_r gives the date in UTC, whatever the server's zone; the 16-byte buffer holds
// "YYYY-MM-DD" and its terminator, as in "1970-01-01" for 0.
std::string IsoDate(std::int64_t unixSeconds) {
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

// Without SMTP settings the outbox gets no relay; with them, the greeting name becomes the public
// host name whenever one is known.
std::unique_ptr<MailRelay> MakeRelay(const ServerConfig& config, const std::string& hostName) {
  if (!config.smtp) return nullptr;
  SmtpSettings smtp = *config.smtp;
  if (!hostName.empty()) smtp.helloName = hostName;
  return std::make_unique<MailRelay>(smtp, config.relayPolicy);
}

}  // namespace

// The plain password is kept next to the record because StoreReminder uses it as the key for the
// uploaded address.
struct RequestHandler::Account {
  AccountRecord record;
  std::string password;
};

// A name is refused if the refusal code starts with it: program answers begin with the name, so a
// refusal could otherwise read as success. Only digits and uppercase ASCII pass.
bool IsValidAccountName(std::string_view name) {
  if (name.size() < kMinNameLength || name.size() > kMaxNameLength) return false;
  if (kRefusalCode.substr(0, name.size()) == name) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

// failures_ and readFailures_ dereference store_ and readStore_ here, so both stores must be
// non-null and initialised first. The outbox defaults to the data folder's "outbox" and to a
// no-reply sender at the host name, or at localhost when there is none.
RequestHandler::RequestHandler(const ServerConfig& config, std::unique_ptr<AccountStore> store,
                               std::unique_ptr<AccountStore> readStore,
                               std::unique_ptr<AccountStore> mailStore, ViewCounter* views)
    : config_(config),
      hostName_(HostNameOf(config.publicRoot)),
      store_(std::move(store)),
      readStore_(std::move(readStore)),
      mailStore_(std::move(mailStore)),
      failures_(*store_),
      throttle_(failures_, config.freeFailedSignIns),
      readFailures_(*readStore_),
      readThrottle_(readFailures_, config.freeFailedSignIns),
      hasher_(config.hashLimits),
      outbox_(config.outboxFolder.empty() ? config.dataFolder / "outbox" : config.outboxFolder,
              config.mailFrom.empty()
                  ? "no-reply@" + (hostName_.empty() ? std::string("localhost") : hostName_)
                  : config.mailFrom,
              MakeRelay(config, hostName_)),
      infoPages_(config.limits.infoPageCacheBytes),
      views_(views) {}

std::int64_t RequestHandler::Now() const { return static_cast<std::int64_t>(std::time(nullptr)); }

AccountImages RequestHandler::LoadImages(const std::string& name) {
  return BuildAccountImages(readStore_->GetFiles(name));
}

// The body limit is checked first, so an oversized body is refused before any handler runs and
// without a sign-in being recorded.
Outcome RequestHandler::Handle(const Route& route, const Request& request, const Query& query) {
  const std::string name = NormaliseUserName(query.KeyValue());
  if (request.body.size() > route.bodyLimit) return {ProgramAnswer(RefusedAnswer("too large"))};
  if (!route.carriesCredential)
    return (this->*route.handler)({route, request, query, query.Key(), name});
  // A name too long for any account gets an answer of its own: the refusal code would tell the
  // program that the name is taken.
  const std::string_view refusal =
      name.size() > kMaxNameLength ? kNameTooLongAnswer : std::string_view(kRefusalCode);
  // An invalid name never reaches the handler but still counts as a refused sign-in, so guessing
  // junk names is throttled too.
  Outcome outcome =
      IsValidAccountName(name)
          ? (this->*route.handler)({route, request, query, query.Key(), name})
          : Outcome{ProgramAnswer(std::string(refusal)), Outcome::Credential::kRefused};
  RecordSignIn(request, name, outcome.credential);
  return outcome;
}

// Pages skip the body limit and leave the throttle untouched.
Outcome RequestHandler::HandlePage(const Route& route, const Request& request, const Query& query) {
  const std::string name = NormaliseUserName(query.KeyValue());
  return (this->*route.handler)({route, request, query, query.Key(), name});
}

// An invalid name is recorded with an empty account, so only the address carries it; any
// credential value other than refused or accepted records nothing.
void RequestHandler::RecordSignIn(const Request& request, const std::string& name,
                                  Outcome::Credential credential) {
  const std::string account = IsValidAccountName(name) ? name : std::string();
  const auto now = SignInThrottle::Clock::now();
  if (credential == Outcome::Credential::kRefused) {
    throttle_.RecordFailure(request.remoteAddress, account, now);
  } else if (credential == Outcome::Credential::kAccepted) {
    throttle_.RecordSuccess(request.remoteAddress, account, now);
  }
}

// Failures are written through store_ but read back through readStore_ for this delay.
std::chrono::milliseconds RequestHandler::ThrottleDelay(const std::string& address,
                                                        const std::string& account) {
  return readThrottle_.DelayFor(address, IsValidAccountName(account) ? account : std::string(),
                                SignInThrottle::Clock::now());
}

// Sends at most kMailsPerRound queued mails; each send's result goes back to the store, and the
// store's count is returned.
int RequestHandler::DeliverQueuedMails() {
  return mailStore_->DeliverMails(kMailsPerRound, [this](const QueuedMail& mail) {
    return outbox_.Send(mail.to, mail.subject, mail.body);
  });
}

// The view-count cutoff uses the same first day that ViewCountsAnswer shows: with seven days and
// today as day 100, days before 94 are purged.
void RequestHandler::PurgeOldRecords() {
  mailStore_->PurgeResetRequests(Now() - store_schema::kRecordLifetimeSeconds);
  mailStore_->PurgeViewCounts(UtcDay(Now()) - (kViewCountDays - 1));
}

// An empty name clears the whole page cache.
void RequestHandler::ForgetPages(const std::string& name) {
  if (name.empty()) {
    infoPages_.Clear();
  } else {
    infoPages_.Invalidate(name);
  }
}

// The id is decoded with the name as key and trimmed. A short password is refused before any store
// read, and an unknown name still passes through the hasher. Only the minimum length is checked
// here; Register also enforces the maximum.
std::optional<RequestHandler::Account> RequestHandler::CheckCredential(const std::string& name,
                                                                       const Query& query) {
  const std::string id = query.Get("id").value_or("");
  if (id.empty() || id.size() > kMaxCredentialHexLength) return std::nullopt;
  std::string password(Trim(DecodeCredential(id, name)));
  if (password.size() < kMinPasswordLength) return std::nullopt;
  std::optional<AccountRecord> record = store_->FindAccount(name);
  if (!record) {
    hasher_.VerifyWithoutAccount(password);
    return std::nullopt;
  }
  if (!hasher_.Verify(record->passwordHash, password)) return std::nullopt;
  return Account{std::move(*record), std::move(password)};
}

// The answer starts with the account name, which the program takes as success. It is read through
// store_, so a card stored a moment ago already shows as deployed.
std::string RequestHandler::AccountAnswer(const AccountRecord& account) {
  const bool deployed = store_->GetFile(account.name, file_kind::kCardImage).has_value();
  const AccountValues values = {
      {kReminderAddressValue, account.reminderAddress},
      {kAccountNameValue, account.name},
      {kMemberSinceValue, IsoDate(account.created)},
      {kPersonalPageValue, config_.publicRoot + "?info=" + account.name},
      {kCardDeployedValue, deployed ? "1" : "0"},
  };
  return account.name + EncodeAccountData(values);
}

// An id over the hex limit decodes to an empty password and so is refused by the length check.
Outcome RequestHandler::Register(const RouteCall& call) {
  const std::string& name = call.name;
  const std::string id = call.query.Get("id").value_or("");
  const std::string password(id.size() <= kMaxCredentialHexLength ? Trim(DecodeCredential(id, name))
                                                                  : "");
  if (password.size() < kMinPasswordLength || password.size() > kMaxPasswordLength) {
    return {ProgramAnswer(kRefusalCode), Outcome::Credential::kRefused};
  }
  const std::int64_t dayAgo =
      Now() - std::chrono::duration_cast<std::chrono::seconds>(kRegistrationWindow).count();
  // With a limit of 3 and three accounts already made from this address in the window, a fourth is
  // refused.
  if (store_->CountRegistrations(call.request.remoteAddress, dayAgo) >=
      config_.limits.registrationsPerAddress) {
    return {ProgramAnswer(RefusedAnswer("too many new accounts from this address today"))};
  }
  const std::string hash = hasher_.Hash(password);
  // An empty hash means hashing failed; either that or a failed create answers with the refusal
  // code.
  if (hash.empty() || !store_->CreateAccount(name, hash, Now(), call.request.remoteAddress)) {
    return {ProgramAnswer(kRefusalCode), Outcome::Credential::kRefused};
  }
  // The stored account is read back so the answer carries its creation date and stored fields.
  const std::optional<AccountRecord> created = store_->FindAccount(name);
  if (!created) return {ProgramAnswer(RefusedAnswer("not stored"))};
  return {ProgramAnswer(AccountAnswer(*created)), Outcome::Credential::kAccepted};
}

Outcome RequestHandler::SignIn(const RouteCall& call) {
  const std::optional<Account> account = CheckCredential(call.name, call.query);
  if (!account) return {ProgramAnswer(kRefusalCode), Outcome::Credential::kRefused};
  return {ProgramAnswer(AccountAnswer(account->record)), Outcome::Credential::kAccepted};
}

Outcome RequestHandler::StoreReminder(const RouteCall& call) {
  const std::optional<Account> account = CheckCredential(call.name, call.query);
  if (!account) return {ProgramAnswer(kRefusalCode), Outcome::Credential::kRefused};
  // The body is the reminder address enciphered with the password as key.
  const std::string address(Trim(DecodeCredential(Trim(call.request.body), account->password)));
  // The password was right, so the sign-in counts as accepted even when the address is refused.
  Outcome outcome{ProgramAnswer(RefusedAnswer("not an e-mail address")),
                  Outcome::Credential::kAccepted};
  if (LooksLikeMailAddress(address) && store_->SetReminderAddress(call.name, address))
    outcome.reply = ProgramAnswer(call.name);
  return outcome;
}

// The last kViewCountDays days, today included, oldest first; days without counts as zeros.
Outcome RequestHandler::ViewCountsAnswer(const RouteCall& call) {
  if (!CheckCredential(call.name, call.query))
    return {ProgramAnswer(kRefusalCode), Outcome::Credential::kRefused};
  const std::int64_t today = UtcDay(Now());
  // The range is kViewCountDays days ending today: with seven days and today as day 100, days 94
  // to 100.
  const std::int64_t firstDay = today - (kViewCountDays - 1);
  const std::vector<DayViewCounts> stored = store_->GetViewCounts(call.name, firstDay);
  return {ProgramAnswer(ViewCountLines(stored, firstDay, today)), Outcome::Credential::kAccepted};
}

Outcome RequestHandler::SendPasswordLink(const RouteCall& call) {
  // The answer is the same whether or not the name exists or has an address on file, and it is
  // handed over before any of that is looked up: the time it takes tells nothing either.
  Outcome outcome{ProgramAnswer(EscapeHtml(call.name))};
  // Runs after the reply is sent, when call is gone, so the name and address are captured by
  // value.
  outcome.afterReply = [this, name = call.name, address = call.request.remoteAddress] {
    MailPasswordLink(name, address);
  };
  return outcome;
}

void RequestHandler::MailPasswordLink(const std::string& name, const std::string& address) {
  const std::int64_t now = Now();
  const std::int64_t since =
      now - std::chrono::duration_cast<std::chrono::seconds>(kResetMailWindow).count();
  // Requests beyond an address's share are not recorded either: a flood leaves no rows behind.
  if (mailStore_->CountResetRequestsFrom(address, since) >= config_.limits.resetRequestsPerAddress)
    return;
  // Invalid names never reach the store; they go on to be recorded as a request with an empty
  // name.
  const std::optional<AccountRecord> account =
      IsValidAccountName(name) ? mailStore_->FindAccount(name) : std::nullopt;
  bool mailed = false;
  // A mail goes out only for an account with a plausible reminder address that is still under its
  // per-account mail cap within the window.
  if (account && LooksLikeMailAddress(account->reminderAddress) &&
      mailStore_->CountResetMailsTo(name, since) < config_.limits.resetMailsPerAccount) {
    // The raw token lives only in the mailed link; the store keeps its hash.
    const std::string token = RandomHex(24);
    const auto expires =
        now + std::chrono::duration_cast<std::chrono::seconds>(kResetLinkLifetime).count();
    // Queued in the shared table and handed over at once; a replica that dies in between leaves
    // the mail to the next sweep of any replica.
    mailed =
        mailStore_->PutResetToken(TokenHash(token), name, expires) &&
        mailStore_->QueueMail(account->reminderAddress, "Your Zindral password",
                              ResetMailText(name, config_.publicRoot + "?reset=" + token), now);
  }
  // Every request under the address's share is recorded, mailed or not, so it counts toward
  // CountResetRequestsFrom next time.
  mailStore_->RecordResetRequest(IsValidAccountName(name) ? name : std::string(), address, now,
                                 mailed);
  if (mailed) DeliverQueuedMails();
}

// Returns an empty string on success and an error text otherwise, and fills changes and
// removePrefix. Keys are tested in order: card and template images, the banner image, the route's
// highlight slot, then descriptions.
std::string RequestHandler::ValidateUpload(const std::string& key, int highlightSlot,
                                           const std::string& name, const std::string& body,
                                           std::vector<AccountStore::FileChange>& changes,
                                           std::string& removePrefix) {
  if (body.empty()) return "empty body";
  if (key == "gifimage" || key == "tpimage") {
    CheckedPicture picture = CheckGif(body, kCardLimits);
    if (!picture.bitmap) return picture.error;
    // The stamp is checked only for card and template images, not for banners or highlights.
    if (std::string error = CheckStamp(*picture.bitmap, name, hostName_); !error.empty())
      return error;
    if (key == "tpimage") {
      changes.push_back({std::string(file_kind::kTemplateImage), body});
      return {};
    }
    changes.push_back({std::string(file_kind::kCardImage), body});
    changes.push_back({std::string(file_kind::kCardIcon), MakeIconGif(*picture.bitmap)});
    // A new card makes the old highlight images wrong; the deploy sends new ones next.
    removePrefix = "hl";
    return {};
  }
  if (key == "bannerimage") {
    CheckedPicture picture = CheckGif(body, kBannerLimits);
    if (!picture.bitmap) return picture.error;
    changes.push_back({std::string(file_kind::kBannerImage), body});
    return {};
  }
  // The card is read through store_, the same store the highlight will be written to.
  if (const int slot = highlightSlot; slot != 0) {
    const std::optional<StoredFile> card = store_->GetFile(name, file_kind::kCardImage);
    if (!card) return "no card to highlight";
    const GifDecodeResult cardPicture = DecodeGif(
        std::span(reinterpret_cast<const std::uint8_t*>(card->bytes.data()), card->bytes.size()));
    CheckedPicture picture = CheckGif(body, kCardLimits);
    if (!picture.bitmap) return picture.error;
    // A stored card that no longer decodes also refuses the highlight.
    if (!cardPicture || picture.bitmap->Width() != cardPicture.bitmap->Width() ||
        picture.bitmap->Height() != cardPicture.bitmap->Height()) {
      return "the highlight image does not match the card's size";
    }
    changes.push_back({file_kind::Highlight(slot), body});
    return {};
  }
  CardDocument document;
  if (key == "tpinfo") {
    if (!ReadTemplateDescription(body, document)) return "not a template description";
    changes.push_back({std::string(file_kind::kTemplateDescription), body});
    return {};
  }
  // Any key other than tpinfo, gifinfo and the earlier image keys is stored as the banner
  // description.
  if (!ReadUploadedDescription(body, document)) return "not a card description";
  changes.push_back(
      {std::string(key == "gifinfo" ? file_kind::kCardDescription : file_kind::kBannerDescription),
       body});
  return {};
}

// Order: credential, validation, one PutFiles call under the account quota, cache invalidation,
// then the answer with fresh images. Each refusal after the credential check keeps the sign-in
// accepted.
Outcome RequestHandler::Upload(const RouteCall& call) {
  const std::string& name = call.name;
  if (!CheckCredential(name, call.query))
    return {ProgramAnswer(kRefusalCode), Outcome::Credential::kRefused};
  std::vector<AccountStore::FileChange> changes;
  std::string removePrefix;
  const std::string error = ValidateUpload(call.key, call.route.highlightSlot, name,
                                           call.request.body, changes, removePrefix);
  if (!error.empty()) return {ProgramAnswer(RefusedAnswer(error)), Outcome::Credential::kAccepted};
  const auto stored = store_->PutFiles(name, changes, Now(), removePrefix,
                                       static_cast<std::int64_t>(config_.limits.accountQuota));
  if (stored == AccountStore::PutResult::kOverQuota) {
    return {ProgramAnswer(RefusedAnswer("the account's storage is full")),
            Outcome::Credential::kAccepted};
  }
  // Any result other than kStored or kOverQuota is reported as "could not store".
  if (stored != AccountStore::PutResult::kStored) {
    return {ProgramAnswer(RefusedAnswer("could not store")), Outcome::Credential::kAccepted};
  }
  // Only this name's page is dropped, so its next render reads the new files.
  infoPages_.Invalidate(name);
  Outcome outcome = Stored(name, name);
  outcome.credential = Outcome::Credential::kAccepted;
  return outcome;
}

Outcome RequestHandler::Stored(const std::string& name, std::string answer) {
  Outcome outcome{ProgramAnswer(answer)};
  // Built from store_, so the images include the files just written.
  outcome.freshImages.emplace(name, BuildAccountImages(store_->GetFiles(name)));
  return outcome;
}

Outcome RequestHandler::PersonalPage(const RouteCall& call) {
  std::optional<Reply> page = RenderPersonalPage(call.name);
  if (!page) return {NoCardPage(call.name)};
  // Visits are counted only for GET and only when a page exists; views_ may be null.
  if (views_ && call.request.method == Request::Method::kGet)
    views_->Count(call.name, ViewKind::kPageVisit, UtcDay(Now()));
  return {std::move(*page)};
}

Outcome RequestHandler::VcardPage(const RouteCall& call) {
  const bool valid = IsValidAccountName(call.name);
  // Invalid names skip the store; a missing or unreadable description becomes a null pointer, and
  // the reply then shows a not-found page.
  const auto description =
      valid ? readStore_->GetFile(call.name, file_kind::kCardDescription) : std::nullopt;
  CardDocument document;
  const bool readable = description && ReadUploadedDescription(description->bytes, document);
  return {VcardReply(call.name, readable ? &document : nullptr)};
}

Outcome RequestHandler::QrCode(const RouteCall& call) {
  const bool valid = IsValidAccountName(call.name);
  const auto description =
      valid ? readStore_->GetFile(call.name, file_kind::kCardDescription) : std::nullopt;
  CardDocument document;
  const bool readable = description && ReadUploadedDescription(description->bytes, document);
  return {QrCodeReply(readable ? &document : nullptr)};
}

Outcome RequestHandler::CardTest(const RouteCall& call) {
  return {CardTestPage(call.name, call.query.Get("refresh").value_or(""))};
}

Outcome RequestHandler::DisplayCard(const RouteCall& call) {
  return {DisplayCardPage(call.name, IsValidAccountName(call.name))};
}

Outcome RequestHandler::TemplatePage(const RouteCall& call) {
  const bool valid = IsValidAccountName(call.name);
  // "templateimage" answers with the image and "templatefile" with the description; other keys get
  // an info page saying which of the two exist.
  const auto image =
      valid ? readStore_->GetFile(call.name, file_kind::kTemplateImage) : std::nullopt;
  if (call.key == "templateimage") return {TemplateImageReply(image, call.request)};
  const auto description =
      valid ? readStore_->GetFile(call.name, file_kind::kTemplateDescription) : std::nullopt;
  if (call.key == "templatefile") return {TemplateFileReply(call.name, description)};
  return {TemplateInfoPage(call.name, image.has_value(), description.has_value())};
}

Outcome RequestHandler::NumberedPage(const RouteCall& call) {
  const std::string& number = call.query.KeyValue();
  // Only these two page numbers have pages; every other number gets a not-found page.
  if (number == "1200") return {GalleryPage(PublicTemplates(config_.dataFolder / "templates"))};
  if (number == "1409") return {ClickOptionsHelpPage()};
  return {NotFoundPage("There is no such page.")};
}

Outcome RequestHandler::Gallery(const RouteCall& call) {
  // "galleryimage" asks for a template's image; other keys ask for its page.
  return {PublicTemplateReply(config_.dataFolder / "templates", call.query.KeyValue(),
                              call.key == "galleryimage", call.request)};
}

Outcome RequestHandler::HelpPage(const RouteCall&) { return {ClickOptionsHelpPage()}; }

Outcome RequestHandler::UnknownPage(const RouteCall&) { return {NotFoundPage("Unknown request.")}; }

Outcome RequestHandler::Health(const RouteCall&) {
  // Health follows readStore_; no-store keeps a cached "ok" from hiding an outage.
  if (!readStore_->Healthy()) return {UnavailableReply()};
  Reply reply =
      MakeReply(200, "text/plain; charset=utf-8", "ok\n", {{"Cache-Control", "no-store"}});
  return {reply};
}

Outcome RequestHandler::ResetPage(const RouteCall& call) {
  const std::string& token = call.query.KeyValue();
  // The form is offered only while the token's hash has an unexpired owner; the raw token goes
  // into the form so the posted answer carries it.
  const std::optional<std::string> owner = readStore_->ResetTokenOwner(TokenHash(token), Now());
  return {owner ? ResetFormPage(token, "") : ResetExpiredPage()};
}

std::optional<Reply> RequestHandler::RenderPersonalPage(const std::string& name) {
  if (std::optional<Reply> cached = infoPages_.Find(name)) return cached;
  // Taken before the first store read, so the page is stored with the generation in force when its
  // data was read.
  const std::uint64_t generation = infoPages_.Generation();
  const bool valid = IsValidAccountName(name);
  const auto card = valid ? readStore_->GetFile(name, file_kind::kCardImage) : std::nullopt;
  if (!card) return std::nullopt;
  const auto description = readStore_->GetFile(name, file_kind::kCardDescription);
  CardDocument document;
  const bool readable = description && ReadUploadedDescription(description->bytes, document);
  PersonalPageParts parts;
  parts.name = name;
  parts.description = readable ? &document : nullptr;
  // Slot numbers start at 1 and map to index slot - 1.
  for (int slot = 1; slot <= kHighlightSlots; ++slot) {
    parts.highlights[slot - 1] = readStore_->GetFile(name, file_kind::Highlight(slot)).has_value();
  }
  // If the card's GIF size can't be read, the parts keep their default width and height.
  if (const std::optional<GifSize> size = GifSizeOf(card->bytes)) {
    parts.cardWidth = size->width;
    parts.cardHeight = size->height;
  }
  parts.publicRoot = config_.publicRoot;
  // Kept for every visitor, with its style nonce: the page holds no markup from anyone but us.
  Reply page = InfoPage(parts);
  ++infoPagesRendered_;
  infoPages_.Put(name, generation, page);
  return page;
}

Outcome RequestHandler::ResetPassword(const RouteCall& call) {
  const std::string& token = call.query.KeyValue();
  // Checked through store_ first, so an expired link shows the expired page before the form is
  // read or a password is hashed.
  if (!store_->ResetTokenOwner(TokenHash(token), Now())) return {ResetExpiredPage()};
  const ResetForm form = ReadResetForm(call.request.body);
  if (!form.error.empty()) return {ResetFormPage(token, form.error)};
  const std::string hash = hasher_.Hash(form.password);
  if (hash.empty()) return {ResetFormPage(token, "The password could not be stored.")};
  // Taken in the same transaction that sets the password: a second use, through any replica,
  // finds no link.
  const std::optional<std::string> owner = store_->UseResetToken(TokenHash(token), Now(), hash);
  // No owner here means the link expired or was used in the meantime.
  if (!owner) return {ResetExpiredPage()};
  return {ResetDonePage(*owner)};
}

}  // namespace quelda::server

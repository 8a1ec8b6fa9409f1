#include "server/request_handler.h"

#include <algorithm>
#include <ctime>
#include <span>

#include "codecs/gif_decoder.h"
#include "document/user_info.h"
#include "server/account_data.h"
#include "server/card_pages.h"
#include "server/hex_digest.h"
#include "server/info_page.h"
#include "server/reset_pages.h"
#include "server/safe_links.h"
#include "server/server_limits.h"
#include "server/template_pages.h"
#include "server/upload_checks.h"
#include "server/vcard.h"
#include "text/credential.h"

namespace quelda::server {
namespace {

// The fourteen e-mail and web items whose ids name the first highlight keys, in slot order.
constexpr std::array<int, 14> kHighlightItemIds = {73,  76,  79,  82,  85,  88,  183,
                                                   150, 153, 156, 159, 162, 165, 187};
constexpr int kStreetHighlightKeys = 4;

constexpr PictureLimits kCardLimits{kMinCardSide, kMinCardSide, kMaxCardSide, kMaxCardSide};
constexpr PictureLimits kBannerLimits{4, 4, kMaxBannerWidth, kMaxBannerHeight};

// The highlight slot (1..18) of a "hlight..." key, 0 when the key is not one.
int HighlightSlotOf(const std::string& key) {
  if (key.rfind("hlight", 0) != 0) return 0;
  const std::string number = key.substr(6);
  for (std::size_t i = 0; i < kHighlightItemIds.size(); ++i) {
    if (number == std::to_string(kHighlightItemIds[i])) return static_cast<int>(i) + 1;
  }
  for (int m = 1; m <= kStreetHighlightKeys; ++m) {
    if (number == std::to_string(m)) return static_cast<int>(kHighlightItemIds.size()) + m;
  }
  return 0;
}

bool IsUploadKey(const std::string& key) {
  return key == "gifimage" || key == "gifinfo" || key == "bannerimage" || key == "bannerinfo" ||
         key == "tpimage" || key == "tpinfo" || HighlightSlotOf(key) != 0;
}

// A refusal the program shows as a failed deploy: it must not start with any account name, so it
// starts with a character no name has.
std::string RefusedAnswer(std::string_view reason) { return "- refused: " + std::string(reason); }

std::string TokenHash(std::string_view token) { return HexDigest(token, 32); }

std::string IsoDate(std::int64_t unixSeconds) {
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

std::unique_ptr<MailRelay> MakeRelay(const ServerConfig& config, const std::string& hostName) {
  if (!config.smtp) return nullptr;
  SmtpSettings smtp = *config.smtp;
  if (!hostName.empty()) smtp.helloName = hostName;
  return std::make_unique<MailRelay>(smtp, config.relayPolicy);
}

}  // namespace

struct RequestHandler::Account {
  AccountRecord record;
  std::string password;
};

bool IsValidAccountName(std::string_view name) {
  if (name.size() < kMinNameLength || name.size() > kMaxNameLength) return false;
  if (kRefusalCode.substr(0, name.size()) == name) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

bool CarriesCredential(const std::string& key) {
  return key == "register" || key == "opaccnow" || key == "passhelp" || IsUploadKey(key);
}

bool IsCredentialWork(const Request::Method method, const std::string& key) {
  return CarriesCredential(key) || key == "passsend" ||
         (key == "reset" && method == Request::Method::kPost);
}

std::size_t BodyLimitOf(const std::string& key) {
  if (key == "gifimage" || key == "tpimage") return kMaxCardImageBytes;
  if (key == "bannerimage") return kMaxBannerImageBytes;
  if (key == "gifinfo" || key == "bannerinfo") return kMaxDescriptionBytes;
  if (key == "tpinfo") return kMaxTemplateBytes;
  if (HighlightSlotOf(key) != 0) return kMaxHighlightImageBytes;
  return kMaxSmallBodyBytes;
}

RequestHandler::RequestHandler(const ServerConfig& config, std::unique_ptr<AccountStore> store,
                               std::unique_ptr<AccountStore> readStore)
    : config_(config),
      hostName_(HostNameOf(config.publicRoot)),
      store_(std::move(store)),
      readStore_(std::move(readStore)),
      hasher_(config.hashLimits),
      outbox_(config.outboxFolder.empty() ? config.dataFolder / "outbox" : config.outboxFolder,
              config.mailFrom.empty()
                  ? "no-reply@" + (hostName_.empty() ? std::string("localhost") : hostName_)
                  : config.mailFrom,
              MakeRelay(config, hostName_)),
      infoPages_(config.limits.infoPageCacheBytes) {}

std::int64_t RequestHandler::Now() const { return static_cast<std::int64_t>(std::time(nullptr)); }

AccountImages RequestHandler::LoadImages(const std::string& name) {
  return BuildAccountImages(readStore_->GetFiles(name));
}

Outcome RequestHandler::Handle(const Request& request, const Query& query) {
  const std::string& key = query.Key();
  if (key == "reset") return ResetPassword(request, query);
  const std::string name = NormaliseUserName(query.KeyValue());
  if (request.body.size() > BodyLimitOf(key)) return {ProgramAnswer(RefusedAnswer("too large"))};
  if (key == "passsend") return SendPasswordLink(name, request);
  if (!IsValidAccountName(name))
    return {ProgramAnswer(kRefusalCode), Outcome::Credential::kRefused};
  if (key == "register") return Register(name, request, query);
  if (key == "opaccnow") return SignIn(name, query);
  if (key == "passhelp") return StoreReminder(name, request, query);
  return Upload(key, name, request, query);
}

Outcome RequestHandler::HandlePage(const Request& request, const Query& query) {
  return Page(query.Key(), request, query);
}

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

Outcome RequestHandler::Register(const std::string& name, const Request& request,
                                 const Query& query) {
  const std::string id = query.Get("id").value_or("");
  const std::string password(id.size() <= kMaxCredentialHexLength ? Trim(DecodeCredential(id, name))
                                                                  : "");
  if (password.size() < kMinPasswordLength || password.size() > kMaxPasswordLength) {
    return {ProgramAnswer(kRefusalCode), Outcome::Credential::kRefused};
  }
  const std::int64_t dayAgo =
      Now() - std::chrono::duration_cast<std::chrono::seconds>(kRegistrationWindow).count();
  if (store_->CountRegistrations(request.remoteAddress, dayAgo) >=
      config_.limits.registrationsPerAddress) {
    return {ProgramAnswer(RefusedAnswer("too many new accounts from this address today"))};
  }
  const std::string hash = hasher_.Hash(password);
  if (hash.empty() || !store_->CreateAccount(name, hash, Now(), request.remoteAddress)) {
    return {ProgramAnswer(kRefusalCode), Outcome::Credential::kRefused};
  }
  const std::optional<AccountRecord> created = store_->FindAccount(name);
  if (!created) return {ProgramAnswer(RefusedAnswer("not stored"))};
  return {ProgramAnswer(AccountAnswer(*created)), Outcome::Credential::kAccepted};
}

Outcome RequestHandler::SignIn(const std::string& name, const Query& query) {
  const std::optional<Account> account = CheckCredential(name, query);
  if (!account) return {ProgramAnswer(kRefusalCode), Outcome::Credential::kRefused};
  return {ProgramAnswer(AccountAnswer(account->record)), Outcome::Credential::kAccepted};
}

Outcome RequestHandler::StoreReminder(const std::string& name, const Request& request,
                                      const Query& query) {
  const std::optional<Account> account = CheckCredential(name, query);
  if (!account) return {ProgramAnswer(kRefusalCode), Outcome::Credential::kRefused};
  // The body is the reminder address enciphered with the password as key.
  const std::string address(Trim(DecodeCredential(Trim(request.body), account->password)));
  Outcome outcome{ProgramAnswer(RefusedAnswer("not an e-mail address")),
                  Outcome::Credential::kAccepted};
  if (LooksLikeMailAddress(address) && store_->SetReminderAddress(name, address))
    outcome.reply = ProgramAnswer(name);
  return outcome;
}

Outcome RequestHandler::SendPasswordLink(const std::string& name, const Request& request) {
  // The answer is the same whether or not the name exists or has an address on file, and it is
  // handed over before any of that is looked up: the time it takes tells nothing either.
  Outcome outcome{ProgramAnswer(EscapeHtml(name))};
  outcome.afterReply = [this, name, address = request.remoteAddress] {
    MailPasswordLink(name, address);
  };
  return outcome;
}

void RequestHandler::MailPasswordLink(const std::string& name, const std::string& address) {
  const std::int64_t now = Now();
  const std::int64_t since =
      now - std::chrono::duration_cast<std::chrono::seconds>(kResetMailWindow).count();
  const bool addressAllowed =
      store_->CountResetRequestsFrom(address, since) < config_.limits.resetRequestsPerAddress;
  const std::optional<AccountRecord> account =
      addressAllowed && IsValidAccountName(name) ? store_->FindAccount(name) : std::nullopt;
  bool mailed = false;
  if (account && LooksLikeMailAddress(account->reminderAddress) &&
      store_->CountResetMailsTo(name, since) < config_.limits.resetMailsPerAccount) {
    const std::string token = RandomHex(24);
    const auto expires =
        now + std::chrono::duration_cast<std::chrono::seconds>(kResetLinkLifetime).count();
    if (store_->PutResetToken(TokenHash(token), name, expires)) {
      mailed = outbox_.Send(account->reminderAddress, "Your Zindral password",
                            ResetMailText(name, config_.publicRoot + "?reset=" + token));
    }
  }
  store_->RecordResetRequest(IsValidAccountName(name) ? name : std::string(), address, now, mailed);
}

std::string RequestHandler::ValidateUpload(const std::string& key, const std::string& name,
                                           const std::string& body,
                                           std::vector<AccountStore::FileChange>& changes,
                                           std::string& removePrefix) {
  if (body.empty()) return "empty body";
  if (key == "gifimage" || key == "tpimage") {
    CheckedPicture picture = CheckGif(body, kCardLimits);
    if (!picture.bitmap) return picture.error;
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
  if (const int slot = HighlightSlotOf(key); slot != 0) {
    const std::optional<StoredFile> card = store_->GetFile(name, file_kind::kCardImage);
    if (!card) return "no card to highlight";
    const GifDecodeResult cardPicture = DecodeGif(
        std::span(reinterpret_cast<const std::uint8_t*>(card->bytes.data()), card->bytes.size()));
    CheckedPicture picture = CheckGif(body, kCardLimits);
    if (!picture.bitmap) return picture.error;
    if (!cardPicture || picture.bitmap->Width() != cardPicture.bitmap->Width() ||
        picture.bitmap->Height() != cardPicture.bitmap->Height()) {
      return "the highlight image does not match the card's size";
    }
    changes.push_back({file_kind::Highlight(slot), body});
    return {};
  }
  TUserInfo document;
  if (key == "tpinfo") {
    if (!ReadTemplateDescription(body, document)) return "not a template description";
    changes.push_back({std::string(file_kind::kTemplateDescription), body});
    return {};
  }
  if (!ReadUploadedDescription(body, document)) return "not a card description";
  changes.push_back(
      {std::string(key == "gifinfo" ? file_kind::kCardDescription : file_kind::kBannerDescription),
       body});
  return {};
}

Outcome RequestHandler::Upload(const std::string& key, const std::string& name,
                               const Request& request, const Query& query) {
  if (!CheckCredential(name, query))
    return {ProgramAnswer(kRefusalCode), Outcome::Credential::kRefused};
  std::vector<AccountStore::FileChange> changes;
  std::string removePrefix;
  const std::string error = ValidateUpload(key, name, request.body, changes, removePrefix);
  if (!error.empty()) return {ProgramAnswer(RefusedAnswer(error)), Outcome::Credential::kAccepted};
  const auto stored = store_->PutFiles(name, changes, Now(), removePrefix,
                                       static_cast<std::int64_t>(config_.limits.accountQuota));
  if (stored == AccountStore::PutResult::kOverQuota) {
    return {ProgramAnswer(RefusedAnswer("the account's storage is full")),
            Outcome::Credential::kAccepted};
  }
  if (stored != AccountStore::PutResult::kStored) {
    return {ProgramAnswer(RefusedAnswer("could not store")), Outcome::Credential::kAccepted};
  }
  infoPages_.Invalidate(name);
  Outcome outcome = Stored(name, name);
  outcome.credential = Outcome::Credential::kAccepted;
  return outcome;
}

Outcome RequestHandler::Stored(const std::string& name, std::string answer) {
  Outcome outcome{ProgramAnswer(answer)};
  outcome.freshImages.emplace(name, BuildAccountImages(store_->GetFiles(name)));
  return outcome;
}

Outcome RequestHandler::Page(const std::string& key, const Request& request, const Query& query) {
  const std::string name = NormaliseUserName(query.KeyValue());
  if (key == "info") return {PersonalPage(name)};
  if (key == "vcard") {
    const bool valid = IsValidAccountName(name);
    const auto description =
        valid ? readStore_->GetFile(name, file_kind::kCardDescription) : std::nullopt;
    TUserInfo document;
    const bool readable = description && ReadUploadedDescription(description->bytes, document);
    return {VcardReply(name, readable ? &document : nullptr)};
  }
  if (key == "card") return {CardTestPage(name, query.Get("refresh").value_or(""))};
  if (key == "dispcard") return {DisplayCardPage(name, IsValidAccountName(name))};
  if (key == "templateinfo" || key == "templateimage" || key == "templatefile") {
    const bool valid = IsValidAccountName(name);
    const auto image = valid ? readStore_->GetFile(name, file_kind::kTemplateImage) : std::nullopt;
    const auto description =
        valid ? readStore_->GetFile(name, file_kind::kTemplateDescription) : std::nullopt;
    if (key == "templateimage") return {TemplateImageReply(image, request)};
    if (key == "templatefile") return {TemplateFileReply(name, description)};
    return {TemplateInfoPage(name, image.has_value(), description.has_value())};
  }
  if (key == "page") {
    const std::string number = query.KeyValue();
    if (number == "1200") return {GalleryPage(PublicTemplates(config_.dataFolder / "templates"))};
    if (number == "1409") return {ClickOptionsHelpPage()};
    return {NotFoundPage("There is no such page.")};
  }
  if (key == "gallery" || key == "galleryimage") {
    return {PublicTemplateReply(config_.dataFolder / "templates", query.KeyValue(),
                                key == "galleryimage", request)};
  }
  if (key == "reset") {
    const std::string token = query.KeyValue();
    const std::optional<std::string> owner = readStore_->ResetTokenOwner(TokenHash(token), Now());
    return {owner ? ResetFormPage(token, "") : ResetExpiredPage()};
  }
  if (key.empty()) return {ClickOptionsHelpPage()};
  return {NotFoundPage("Unknown request.")};
}

Reply RequestHandler::PersonalPage(const std::string& name) {
  if (std::optional<Reply> cached = infoPages_.Find(name)) return *cached;
  const std::uint64_t generation = infoPages_.Generation();
  const bool valid = IsValidAccountName(name);
  if (!valid || !readStore_->GetFile(name, file_kind::kCardImage)) return NoCardPage(name);
  const auto description = readStore_->GetFile(name, file_kind::kCardDescription);
  TUserInfo document;
  const bool readable = description && ReadUploadedDescription(description->bytes, document);
  std::array<bool, kHighlightSlots> highlights{};
  for (int slot = 1; slot <= kHighlightSlots; ++slot) {
    highlights[slot - 1] = readStore_->GetFile(name, file_kind::Highlight(slot)).has_value();
  }
  // Kept for every visitor, with its style nonce: the page holds no markup from anyone but us.
  Reply page = InfoPage(name, readable ? &document : nullptr, highlights);
  ++infoPagesRendered_;
  infoPages_.Put(name, generation, page);
  return page;
}

Outcome RequestHandler::ResetPassword(const Request& request, const Query& query) {
  const std::string token = query.KeyValue();
  const std::optional<std::string> owner = store_->ResetTokenOwner(TokenHash(token), Now());
  if (!owner) return {ResetExpiredPage()};
  const ResetForm form = ReadResetForm(request.body);
  if (!form.error.empty()) return {ResetFormPage(token, form.error)};
  const std::string hash = hasher_.Hash(form.password);
  if (hash.empty() || !store_->SetPasswordHash(*owner, hash))
    return {ResetFormPage(token, "The password could not be stored.")};
  store_->RemoveResetTokens(*owner);
  return {ResetDonePage(*owner)};
}

}  // namespace quelda::server

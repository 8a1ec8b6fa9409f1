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
constexpr std::array<int, 14> kHighlightItemIds = {73, 76, 79, 82, 85, 88, 183, 150, 153, 156, 159, 162, 165, 187};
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

std::size_t BodyLimitOf(const std::string& key) {
  if (key == "gifimage" || key == "tpimage") return kMaxCardImageBytes;
  if (key == "bannerimage") return kMaxBannerImageBytes;
  if (key == "gifinfo" || key == "bannerinfo") return kMaxDescriptionBytes;
  if (key == "tpinfo") return kMaxTemplateBytes;
  if (HighlightSlotOf(key) != 0) return kMaxHighlightImageBytes;
  return kMaxSmallBodyBytes;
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
  return std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

bool CarriesCredential(const std::string& key) {
  return key == "register" || key == "opaccnow" || key == "passhelp" || IsUploadKey(key);
}

RequestHandler::RequestHandler(const ServerConfig& config, std::unique_ptr<AccountStore> store)
    : config_(config),
      hostName_(HostNameOf(config.publicRoot)),
      store_(std::move(store)),
      hasher_(config.hashLimits),
      outbox_(config.outboxFolder.empty() ? config.dataFolder / "outbox" : config.outboxFolder,
              config.mailFrom.empty() ? "no-reply@" + (hostName_.empty() ? std::string("localhost") : hostName_)
                                      : config.mailFrom,
              MakeRelay(config, hostName_)) {}

std::int64_t RequestHandler::Now() const { return static_cast<std::int64_t>(std::time(nullptr)); }

std::vector<std::pair<std::string, AccountImages>> RequestHandler::LoadAllImages() {
  std::vector<std::pair<std::string, AccountImages>> all;
  for (const std::string& name : store_->NamesWithFiles()) all.emplace_back(name, BuildAccountImages(store_->GetFiles(name)));
  return all;
}

Outcome RequestHandler::Handle(const Request& request, const Query& query) {
  const std::string& key = query.Key();
  if (key == "register" || key == "opaccnow" || key == "passhelp" || key == "passsend" || IsUploadKey(key)) {
    const std::string name = NormaliseUserName(query.KeyValue());
    if (request.body.size() > BodyLimitOf(key)) return {ProgramAnswer(RefusedAnswer("too large"))};
    if (key == "passsend") return SendPasswordLink(name);
    if (!IsValidAccountName(name)) return {ProgramAnswer(kRefusalCode), Outcome::Credential::kRefused};
    if (key == "register") return Register(name, query);
    if (key == "opaccnow") return SignIn(name, query);
    if (key == "passhelp") return StoreReminder(name, request, query);
    return Upload(key, name, request, query);
  }
  return Page(key, request, query);
}

std::optional<RequestHandler::Account> RequestHandler::CheckCredential(const std::string& name, const Query& query) {
  const std::string id = query.Get("id").value_or("");
  if (id.empty() || id.size() > kMaxCredentialHexLength) return std::nullopt;
  std::string password(Trim(DecodeCredential(id, name)));
  if (password.size() < kMinPasswordLength) return std::nullopt;
  std::optional<AccountRecord> record = store_->FindAccount(name);
  if (!record || !hasher_.Verify(record->passwordHash, password)) return std::nullopt;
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

Outcome RequestHandler::Register(const std::string& name, const Query& query) {
  const std::string id = query.Get("id").value_or("");
  const std::string password(id.size() <= kMaxCredentialHexLength ? Trim(DecodeCredential(id, name)) : "");
  if (password.size() < kMinPasswordLength || password.size() > kMaxPasswordLength) {
    return {ProgramAnswer(kRefusalCode), Outcome::Credential::kRefused};
  }
  const std::string hash = hasher_.Hash(password);
  if (hash.empty() || !store_->CreateAccount(name, hash, Now())) {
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

Outcome RequestHandler::StoreReminder(const std::string& name, const Request& request, const Query& query) {
  const std::optional<Account> account = CheckCredential(name, query);
  if (!account) return {ProgramAnswer(kRefusalCode), Outcome::Credential::kRefused};
  // The body is the reminder address enciphered with the password as key.
  const std::string address(Trim(DecodeCredential(Trim(request.body), account->password)));
  Outcome outcome{ProgramAnswer(RefusedAnswer("not an e-mail address")), Outcome::Credential::kAccepted};
  if (LooksLikeMailAddress(address) && store_->SetReminderAddress(name, address)) outcome.reply = ProgramAnswer(name);
  return outcome;
}

Outcome RequestHandler::SendPasswordLink(const std::string& name) {
  // The answer is the same whether or not the name exists or has an address on file.
  const std::optional<AccountRecord> account = IsValidAccountName(name) ? store_->FindAccount(name) : std::nullopt;
  if (account && LooksLikeMailAddress(account->reminderAddress)) {
    const std::string token = RandomHex(24);
    const auto expires = Now() + std::chrono::duration_cast<std::chrono::seconds>(kResetLinkLifetime).count();
    if (store_->PutResetToken(TokenHash(token), name, expires)) {
      outbox_.Send(account->reminderAddress, "Your Zindral password",
                   ResetMailText(name, config_.publicRoot + "?reset=" + token));
    }
  }
  return {ProgramAnswer(name)};
}

std::string RequestHandler::ValidateUpload(const std::string& key, const std::string& name, const std::string& body,
                                           std::vector<AccountStore::FileChange>& changes, std::string& removePrefix) {
  if (body.empty()) return "empty body";
  if (key == "gifimage" || key == "tpimage") {
    CheckedPicture picture = CheckGif(body, kCardLimits);
    if (!picture.bitmap) return picture.error;
    if (std::string error = CheckStamp(*picture.bitmap, name, hostName_); !error.empty()) return error;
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
    const GifDecodeResult cardPicture =
        DecodeGif(std::span(reinterpret_cast<const std::uint8_t*>(card->bytes.data()), card->bytes.size()));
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
  changes.push_back({std::string(key == "gifinfo" ? file_kind::kCardDescription : file_kind::kBannerDescription), body});
  return {};
}

Outcome RequestHandler::Upload(const std::string& key, const std::string& name, const Request& request,
                               const Query& query) {
  if (!CheckCredential(name, query)) return {ProgramAnswer(kRefusalCode), Outcome::Credential::kRefused};
  std::vector<AccountStore::FileChange> changes;
  std::string removePrefix;
  const std::string error = ValidateUpload(key, name, request.body, changes, removePrefix);
  if (!error.empty()) return {ProgramAnswer(RefusedAnswer(error)), Outcome::Credential::kAccepted};
  if (!store_->PutFiles(name, changes, Now(), removePrefix)) {
    return {ProgramAnswer(RefusedAnswer("could not store")), Outcome::Credential::kAccepted};
  }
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
  if (key == "info" || key == "vcard") {
    const bool valid = IsValidAccountName(name);
    const auto description = valid ? store_->GetFile(name, file_kind::kCardDescription) : std::nullopt;
    const bool hasCard = valid && store_->GetFile(name, file_kind::kCardImage).has_value();
    TUserInfo document;
    const bool readable = description && ReadUploadedDescription(description->bytes, document);
    if (key == "vcard") return {VcardReply(name, readable ? &document : nullptr)};
    if (!hasCard) return {NoCardPage(name)};
    std::array<bool, kHighlightSlots> highlights{};
    for (int slot = 1; slot <= kHighlightSlots; ++slot) {
      highlights[slot - 1] = store_->GetFile(name, file_kind::Highlight(slot)).has_value();
    }
    return {InfoPage(name, readable ? &document : nullptr, highlights)};
  }
  if (key == "card") return {CardTestPage(name, query.Get("refresh").value_or(""))};
  if (key == "dispcard") return {DisplayCardPage(name, IsValidAccountName(name))};
  if (key == "templateinfo" || key == "templateimage" || key == "templatefile") {
    const bool valid = IsValidAccountName(name);
    const auto image = valid ? store_->GetFile(name, file_kind::kTemplateImage) : std::nullopt;
    const auto description = valid ? store_->GetFile(name, file_kind::kTemplateDescription) : std::nullopt;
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
    return {PublicTemplateReply(config_.dataFolder / "templates", query.KeyValue(), key == "galleryimage", request)};
  }
  if (key == "reset") {
    const std::string token = query.KeyValue();
    const std::optional<std::string> owner = store_->ResetTokenOwner(TokenHash(token), Now());
    if (request.method != Request::Method::kPost) return {owner ? ResetFormPage(token, "") : ResetExpiredPage()};
    if (!owner) return {ResetExpiredPage()};
    const ResetForm form = ReadResetForm(request.body);
    if (!form.error.empty()) return {ResetFormPage(token, form.error)};
    const std::string hash = hasher_.Hash(form.password);
    if (hash.empty() || !store_->SetPasswordHash(*owner, hash)) return {ResetFormPage(token, "The password could not be stored.")};
    store_->RemoveResetTokens(*owner);
    return {ResetDonePage(*owner)};
  }
  if (key.empty()) return {ClickOptionsHelpPage()};
  return {NotFoundPage("Unknown request.")};
}

}  // namespace quelda::server

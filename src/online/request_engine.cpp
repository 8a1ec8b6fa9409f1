#include "online/request_engine.h"

#include <random>

#include "base/trim.h"
#include "controllers/account_session.h"
#include "controllers/deploy_progress.h"
#include "document/card_document.h"
#include "document/card_stamp.h"
#include "online/account_answer.h"
#include "online/request_client.h"
#include "online/request_url.h"
#include "panels/message_texts.h"
#include "panels/panel_kind_ids.h"
#include "platform/dialogs.h"
#include "platform/timers.h"
#include "text/credential.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kSignInProgressKind = 7;
// The progress kinds that ActionTimer shows before the reminder requests.
constexpr int kReminderAddressProgressKind = 43;
constexpr int kSendPasswordProgressKind = 44;
constexpr int kFirstHighlightSlots = 14;
constexpr int kSecondHighlightSlots = 4;
constexpr int kGaugeStarted = 50;
constexpr int kGaugeSent = 100;
constexpr int kGaugeToMaximum = -1;

constexpr int kTextCannotVerify = 990;
constexpr int kTextCheckConnection = 991;
constexpr int kTextIncorrect = 300;
constexpr int kTextCheckPassword = 301;
constexpr int kTextCardError = 307;
constexpr int kTextBannerError = 3007;
constexpr int kTextSubmitted = 1050;
constexpr int kTextWithinHour = 1299;
constexpr int kTextUnencryptedRoot = 3260;

constexpr int kReminderAddressValue = 1750;

std::string JoinMessage(const TLang& texts, int first, int second) {
  return texts.LookupText(first) + kMessageLineBreak + texts.LookupText(second);
}

}  // namespace

// A chain timer: it remembers the request number of its start and does nothing when the number
// has moved on since (Stop, Cancel, Close or another panel came in between).
class RequestEngine::ChainTimer {
 public:
  ChainTimer(RequestEngine& engine, int intervalMs, void (RequestEngine::*handler)())
      : engine_(engine), timer_(engine.parts_.timers.CreateTimer(intervalMs, [this, handler] {
          if (number_ == engine_.requestNumber_) (engine_.*handler)();
        })) {}
  void Start() {
    number_ = engine_.requestNumber_;
    timer_->Start();
  }
  void Stop() { timer_->Stop(); }
  bool Running() const { return timer_->Running(); }

 private:
  RequestEngine& engine_;
  std::unique_ptr<OneShotTimer> timer_;
  std::uint64_t number_ = 0;
};

RequestEngine::RequestEngine(Parts parts) : parts_(std::move(parts)) {
  random_ = [generator = std::mt19937(std::random_device{}())]() mutable {
    return std::uniform_int_distribution<int>(0, kRandomLimit - 1)(generator);
  };
  timer2_ = std::make_unique<ChainTimer>(*this, kSignInDelayMs, &RequestEngine::SignInTimerFired);
  timer4_ = std::make_unique<ChainTimer>(*this, kChainStepMs, &RequestEngine::Timer4Fired);
  timer5_ = std::make_unique<ChainTimer>(*this, kChainStepMs, &RequestEngine::Timer5Fired);
  fr31Timer2_ =
      std::make_unique<ChainTimer>(*this, kChainStepMs, &RequestEngine::CardDescriptionTimerFired);
  fr31Timer3_ =
      std::make_unique<ChainTimer>(*this, kChainStepMs, &RequestEngine::DisposeTimerFired);
  fr86Timer2_ = std::make_unique<ChainTimer>(*this, kChainStepMs,
                                             &RequestEngine::BannerDescriptionTimerFired);
  fr86Timer3_ =
      std::make_unique<ChainTimer>(*this, kChainStepMs, &RequestEngine::DisposeTimerFired);
  parts_.browser.SetEvents(
      {[this](const BrowserAnswer& answer) { WebBrowser1DocumentComplete(answer); },
       [this](std::int64_t progress, std::int64_t maximum) {
         WebBrowser1ProgressChange(progress, maximum);
       }});
}

RequestEngine::~RequestEngine() { parts_.browser.SetEvents({}); }

bool RequestEngine::AnyTimerRunning() const {
  for (const auto* timer :
       {&timer2_, &timer4_, &timer5_, &fr31Timer2_, &fr31Timer3_, &fr86Timer2_, &fr86Timer3_})
    if ((*timer)->Running()) return true;
  return false;
}

void RequestEngine::AbandonRequest() {
  state_ = request_state::kIdle;
  ++requestNumber_;
}

void RequestEngine::StopRequest() {
  parts_.browser.Stop();
  state_ = request_state::kIdle;
  ++requestNumber_;
}

void RequestEngine::LeaveRequestRunning() { ++requestNumber_; }

int RequestEngine::Random() const { return random_(); }

std::string RequestEngine::Name() const { return parts_.session.NormalisedName(); }

std::string RequestEngine::Id() const {
  return EncodeCredential(parts_.session.Password(), Name());
}

std::string RequestEngine::Url(const std::string& key) const {
  return RequestUrl(parts_.serverRoot, key, Name(), Id());
}

bool RequestEngine::SlotFilled(std::size_t slot) const {
  return slot >= 1 && slot <= parts_.deploy.highlightImages.size() &&
         !parts_.deploy.highlightImages[slot - 1].empty();
}

bool RequestEngine::ConfirmCredentialsMayLeave() {
  if (insecureRootAccepted_ || RootKeepsCredentialsPrivate(parts_.serverRoot)) return true;
  const DialogAnswer answer = parts_.dialogs.Ask(MessageKind::kWarning, MessageButtons::kYesNo,
                                                 parts_.texts.LookupText(kTextUnencryptedRoot));
  insecureRootAccepted_ = answer == DialogAnswer::kYes;
  return insecureRootAccepted_;
}

bool RequestEngine::Navigate(int state, const std::string& url,
                             const std::vector<std::uint8_t>* body) {
  state_ = state;
  // The credential stays out of what is reported.
  parts_.listener.RequestSent(state, url.substr(0, url.find("&id=")));
  parts_.browser.Navigate2(url, kNavigateWithoutCache,
                           body ? std::optional<std::vector<std::uint8_t>>(*body) : std::nullopt,
                           body ? kPostHeader : "");
  parts_.window.SetSendGauge(kGaugeSent);
  return true;
}

// Sign-in and registration.

void RequestEngine::BeginSignIn(const std::string& name, const std::string& password) {
  pendingName_ = name;
  pendingPassword_ = password;
  timer2_->Start();
}

void RequestEngine::SignInTimerFired() {
  parts_.window.DisposePanel();
  if (NormaliseUserName(pendingName_).size() >= kMinimumAccountName &&
      Trim(pendingPassword_).size() >= kMinimumPassword) {
    parts_.window.ShowPanel(kSignInProgressKind);
    if (!SendAccountRequest(request_state::kSignIn, pendingName_, pendingPassword_)) {
      parts_.window.HideWindow();
      parts_.window.DisposePanel();
    }
    return;
  }
  parts_.window.HideWindow();
  state_ = request_state::kIdle;
  parts_.window.DisposePanel();
  SignOutWithMessage(false);
}

bool RequestEngine::SendAccountRequest(int code, const std::string& name,
                                       const std::string& password) {
  if (state_ != request_state::kIdle) return false;
  pendingName_ = name;
  pendingPassword_ = password;
  const std::string normalised = NormaliseUserName(name);
  if (normalised.size() < kMinimumAccountName) return false;
  if (!ConfirmCredentialsMayLeave()) return false;
  const std::string key = code == request_state::kRegister ? "register" : "opaccnow";
  const std::string id = EncodeCredential(Trim(password), normalised);
  parts_.window.SetSendGauge(kGaugeStarted);
  return Navigate(
      code == request_state::kRegister ? request_state::kRegister : request_state::kSignIn,
      RequestUrl(parts_.serverRoot, key, normalised, id) + "&fc=" + std::to_string(Random()),
      nullptr);
}

void RequestEngine::SignOutWithMessage(bool cannotVerify) {
  parts_.listener.SignedOut();
  parts_.session.SetName({});
  parts_.session.SetPassword({});
  parts_.session.Values().Clear();
  parts_.listener.SignedInChanged(false);
  const TLang& texts = parts_.texts;
  const std::string text = cannotVerify
                               ? JoinMessage(texts, kTextCannotVerify, kTextCheckConnection)
                               : JoinMessage(texts, kTextIncorrect, kTextCheckPassword);
  parts_.dialogs.Ask(MessageKind::kWarning, MessageButtons::kOk, text);
}

void RequestEngine::SignInAnswer(const std::string& answer) {
  parts_.window.HideWindow();
  state_ = request_state::kIdle;
  parts_.window.DisposePanel();
  const std::string normalised = NormaliseUserName(pendingName_);
  if (!ReadAccountAnswer(parts_.session.Values(), answer, normalised)) {
    parts_.listener.AnswerReceived(request_state::kSignIn, false);
    SignOutWithMessage(!IsRefusal(answer));
    return;
  }
  parts_.listener.AnswerReceived(request_state::kSignIn, true);
  parts_.session.SetName(std::string(Trim(pendingName_)));
  parts_.session.SetPassword(std::string(Trim(pendingPassword_)));
  parts_.listener.SignedInChanged(true);
  parts_.listener.SignInSucceeded(parts_.session.Name(), parts_.session.Password());
}

// The chains.

bool RequestEngine::StampUploadImage() {
  if (state_ != request_state::kIdle || Name().size() < kMinimumAccountName ||
      parts_.deploy.uploadImage.empty() || !ConfirmCredentialsMayLeave())
    return false;
  parts_.deploy.uploadImage =
      StampCardImage(parts_.deploy.uploadImage, Name(), HostOfRoot(parts_.serverRoot));
  return !parts_.deploy.uploadImage.empty();
}

void RequestEngine::UploadCardImage() {
  if (!StampUploadImage()) return;
  chain_ = Chain::kCard;
  Navigate(request_state::kCardImage, Url("gifimage"), &parts_.deploy.uploadImage);
}

void RequestEngine::CardDescriptionTimerFired() {
  parts_.window.ShowPanel(panel_kind::kKeptProgress);
  UploadCardInfo();
}

void RequestEngine::UploadCardInfo() {
  if (state_ != request_state::kIdle || Name().size() < kMinimumAccountName) return;
  chain_ = Chain::kCard;
  firstCounter_ = 0;
  secondCounter_ = 0;
  const std::vector<std::uint8_t> body = parts_.info.WriteUpload();
  Navigate(request_state::kUpload, Url("gifinfo"), &body);
}

void RequestEngine::Timer4Fired() { UploadHighlight(); }

void RequestEngine::Timer5Fired() { UploadHighlight(); }

void RequestEngine::UploadHighlight() {
  if (Name().size() < kMinimumAccountName) return;
  std::string key;
  int slot = 0;
  if (secondCounter_ >= 1 && secondCounter_ <= kSecondHighlightSlots) {
    slot = kFirstHighlightSlots + secondCounter_;
    key = "hlight" + std::to_string(secondCounter_);
  } else if (firstCounter_ >= 1 && firstCounter_ <= kFirstHighlightSlots) {
    slot = firstCounter_;
    key = "hlight" + std::to_string(kHighlightKeys[static_cast<std::size_t>(slot - 1)]);
  }
  if (!SlotFilled(static_cast<std::size_t>(slot))) return;
  parts_.window.SetSendGauge(kGaugeStarted);
  Navigate(request_state::kUpload, Url(key),
           &parts_.deploy.highlightImages[static_cast<std::size_t>(slot - 1)]);
}

void RequestEngine::UploadBannerImage() {
  if (state_ != request_state::kIdle || Name().size() < kMinimumAccountName ||
      parts_.deploy.uploadImage.empty() || !ConfirmCredentialsMayLeave())
    return;
  parts_.deploy.uploadImage = CropBannerImage(parts_.deploy.uploadImage);
  if (parts_.deploy.uploadImage.empty()) return;
  chain_ = Chain::kBanner;
  Navigate(request_state::kBannerImage, Url("bannerimage"), &parts_.deploy.uploadImage);
}

void RequestEngine::StartBannerDescription() {
  chain_ = Chain::kBanner;
  fr86Timer2_->Start();
}

void RequestEngine::BannerDescriptionTimerFired() {
  parts_.window.ShowPanel(panel_kind::kKeptProgress);
  UploadBannerInfo();
}

void RequestEngine::UploadBannerInfo() {
  if (state_ != request_state::kIdle || Name().size() < kMinimumAccountName ||
      !ConfirmCredentialsMayLeave())
    return;
  chain_ = Chain::kBanner;
  const std::vector<std::uint8_t> body = parts_.info.WriteUpload();
  Navigate(request_state::kUpload, Url("bannerinfo"), &body);
}

void RequestEngine::UploadTemplateImage() {
  if (!StampUploadImage()) return;
  Navigate(request_state::kTemplateImage, Url("tpimage"), &parts_.deploy.uploadImage);
}

void RequestEngine::UploadTemplateInfo() {
  if (state_ != request_state::kIdle || Name().size() < kMinimumAccountName ||
      !ConfirmCredentialsMayLeave())
    return;
  const std::vector<std::uint8_t> body = parts_.info.WriteDocument(true);
  Navigate(request_state::kTemplateInfo, Url("tpinfo"), &body);
}

void RequestEngine::SendReminderRequest(int kind) {
  if (state_ != request_state::kIdle) return;
  if (kind == kReminderAddressProgressKind) {
    const std::string credential = EncodeCredential(
        parts_.session.AccountValue(kReminderAddressValue), parts_.session.Password());
    // Nothing to send: the progress panel goes rather than waiting for an answer forever.
    if (Name().size() < kMinimumAccountName || credential.empty() ||
        !ConfirmCredentialsMayLeave()) {
      parts_.window.HideWindow();
      parts_.window.DisposePanel();
      return;
    }
    const std::vector<std::uint8_t> body(credential.begin(), credential.end());
    Navigate(request_state::kReminderAddress, Url("passhelp"), &body);
  } else if (kind == kSendPasswordProgressKind) {
    const std::string& name = parts_.session.PasswordReminder();
    if (name.size() < kMinimumAccountName) {
      parts_.window.HideWindow();
      parts_.window.DisposePanel();
      return;
    }
    const std::string product = kProductIdentifier;
    const std::vector<std::uint8_t> body(product.begin(), product.end());
    Navigate(request_state::kSendPassword,
             RequestUrl(parts_.serverRoot, "passsend", name, std::to_string(Random())), &body);
  }
}

// Answers.

void RequestEngine::WebBrowser1DocumentComplete(const BrowserAnswer& page) {
  if (state_ == request_state::kIdle) return;
  parts_.window.SetReceiveGauge(kGaugeToMaximum, 0);
  const int state = state_;
  ReadAnswerFor(state, page.bodyInnerHtml);
}

void RequestEngine::WebBrowser1ProgressChange(std::int64_t progress, std::int64_t maximum) {
  if (state_ != request_state::kIdle) parts_.window.SetReceiveGauge(progress, maximum);
}

void RequestEngine::ReadAnswerFor(int state, const std::string& answer) {
  switch (state) {
    case request_state::kRegister:
      state_ = request_state::kIdle;
      parts_.listener.AnswerReceived(state,
                                     HasSuccessMarker(answer, NormaliseUserName(pendingName_)));
      parts_.listener.RegisterAnswer(answer);
      break;
    case request_state::kSignIn:
      SignInAnswer(answer);
      break;
    case request_state::kCardImage:
      ImageAnswer(answer, Chain::kCard);
      break;
    case request_state::kBannerImage:
      ImageAnswer(answer, Chain::kBanner);
      break;
    case request_state::kUpload:
      UploadAnswer(answer);
      break;
    case request_state::kReminderAddress:
      state_ = request_state::kIdle;
      parts_.listener.AnswerReceived(state, HasSuccessMarker(answer, Name()));
      parts_.window.HideWindow();
      break;
    case request_state::kSendPassword:
      state_ = request_state::kIdle;
      parts_.listener.AnswerReceived(state, true);
      parts_.window.HideWindow();
      // Whatever the answer says: the server does not tell whether the name exists.
      parts_.dialogs.Ask(MessageKind::kInformation, MessageButtons::kOk,
                         JoinMessage(parts_.texts, kTextSubmitted, kTextWithinHour));
      break;
    case request_state::kTemplateImage:
      state_ = request_state::kIdle;
      parts_.listener.TemplateImageAnswer(answer);
      break;
    case request_state::kTemplateInfo:
      state_ = request_state::kIdle;
      parts_.listener.TemplateDescriptionAnswer(answer);
      break;
    default:
      state_ = request_state::kIdle;
      break;
  }
}

void RequestEngine::ImageAnswer(const std::string& answer, Chain chain) {
  state_ = request_state::kIdle;
  const bool confirmed = HasSuccessMarker(answer, Name());
  parts_.listener.AnswerReceived(
      chain == Chain::kCard ? request_state::kCardImage : request_state::kBannerImage, confirmed);
  chain_ = chain;
  if (!confirmed) {
    FailChain();
    return;
  }
  (chain == Chain::kCard ? fr31Timer2_ : fr86Timer2_)->Start();
}

void RequestEngine::UploadAnswer(const std::string& answer) {
  const bool confirmed = HasSuccessMarker(answer, Name());
  parts_.listener.AnswerReceived(request_state::kUpload, confirmed);
  // A refused or lost description or highlight image leaves the card as it was on the server
  // only in part: the chain stops and nothing is marked deployed.
  if (!confirmed) {
    FailChain();
    return;
  }
  if (chain_ == Chain::kBanner) {
    EndChain();
    return;
  }
  AdvanceChain();
}

void RequestEngine::AdvanceChain() {
  if (firstCounter_ < kFirstHighlightSlots) {
    do {
      ++firstCounter_;
    } while (firstCounter_ < kFirstHighlightSlots &&
             !SlotFilled(static_cast<std::size_t>(firstCounter_)));
    if (SlotFilled(static_cast<std::size_t>(firstCounter_))) {
      parts_.window.SetSendGauge(0);
      parts_.window.SetReceiveGauge(0, 0);
      timer4_->Start();
      return;
    }
  }
  if (secondCounter_ < kSecondHighlightSlots) {
    do {
      ++secondCounter_;
    } while (secondCounter_ < kSecondHighlightSlots &&
             !SlotFilled(static_cast<std::size_t>(kFirstHighlightSlots + secondCounter_)));
    if (SlotFilled(static_cast<std::size_t>(kFirstHighlightSlots + secondCounter_))) {
      parts_.window.SetSendGauge(0);
      parts_.window.SetReceiveGauge(0, 0);
      timer5_->Start();
      return;
    }
  }
  EndChain();
}

void RequestEngine::EndChain() {
  const Chain chain = chain_;
  chain_ = Chain::kNone;
  parts_.window.HideWindow();
  if (chain == Chain::kCard) parts_.listener.CardDeployed();
  if (chain == Chain::kBanner) parts_.listener.BannerDeployed();
  state_ = request_state::kIdle;
  (chain == Chain::kBanner ? fr86Timer3_ : fr31Timer3_)->Start();
}

void RequestEngine::FailChain() {
  const Chain chain = chain_;
  chain_ = Chain::kNone;
  state_ = request_state::kIdle;
  parts_.window.HideWindow();
  const int text = chain == Chain::kBanner ? kTextBannerError : kTextCardError;
  parts_.listener.ChainFailed(text);
  parts_.dialogs.Error(parts_.texts.LookupText(text));
  (chain == Chain::kBanner ? fr86Timer3_ : fr31Timer3_)->Start();
}

void RequestEngine::DisposeTimerFired() { parts_.window.DisposePanel(); }

}  // namespace quelda

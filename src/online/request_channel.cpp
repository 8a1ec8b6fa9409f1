/*
 * Holds the state of the conversation with the service server and sends its requests. Each request
 * address carries the account name and a credential encoded from the password. Navigate records
 * the awaited answer, reports the address without the credential, sends through the browser and
 * fills the send gauge. RequestStepTimer ties a step timer to the channel's request number, so a
 * step started before a stop does nothing.
 */
#include "online/request_channel.h"

#include <random>

#include "controllers/account_session.h"
#include "controllers/deploy_progress.h"
#include "document/card_stamp.h"
#include "online/request_client.h"
#include "online/request_url.h"
#include "platform/common_dialogs.h"
#include "platform/timers.h"
#include "platform/web_browser.h"
#include "text/credential.h"
#include "text/lang.h"

namespace quelda {

namespace {

constexpr int kTextUnencryptedRoot = 3260;

}  // namespace

RequestChannel::RequestChannel(RequestEngineParts parts) : parts_(std::move(parts)) {
  // The generator is seeded once and lives inside the lambda; SetRandom replaces the whole
  // function.
  random_ = [generator = std::mt19937(std::random_device{}())]() mutable {
    return std::uniform_int_distribution<int>(0, kRandomLimit - 1)(generator);
  };
}

std::string RequestChannel::Name() const { return parts_.session.NormalisedName(); }

std::string RequestChannel::Id() const {
  return EncodeCredential(parts_.session.Password(), Name());
}

std::string RequestChannel::Url(const std::string& key) const {
  return RequestUrl(parts_.serverRoot, key, Name(), Id());
}

bool RequestChannel::ConfirmCredentialsMayLeave() {
  // A yes is remembered, but a no is not, so the next request asks again.
  if (insecureRootAccepted_ || RootKeepsCredentialsPrivate(parts_.serverRoot)) return true;
  const DialogAnswer answer = parts_.dialogs.Ask(MessageKind::kWarning, MessageButtons::kYesNo,
                                                 parts_.texts.LookupText(kTextUnencryptedRoot));
  insecureRootAccepted_ = answer == DialogAnswer::kYes;
  return insecureRootAccepted_;
}

void RequestChannel::Navigate(AwaitedAnswer answer, const std::string& url,
                              const std::vector<std::uint8_t>* body) {
  awaited_ = answer;
  // The credential stays out of what is reported.
  parts_.listener.RequestSent(answer, url.substr(0, url.find("&id=")));
  parts_.browser.Navigate(url, kNavigateWithoutCache,
                          body ? std::optional<std::vector<std::uint8_t>>(*body) : std::nullopt,
                          body ? kPostHeader : "");
  parts_.window.SetSendGauge(RequestWindow::kSendGaugeSent);
}

bool RequestChannel::MaySendForAccount() {
  return Idle() && Name().size() >= kMinimumAccountName && ConfirmCredentialsMayLeave();
}

bool RequestChannel::StampUploadImage() {
  // An empty image fails before the account checks, so no question is asked when there is nothing
  // to send; an empty stamping result also gives false.
  if (parts_.deploy.uploadImage.empty() || !MaySendForAccount()) return false;
  parts_.deploy.uploadImage =
      StampCardImage(parts_.deploy.uploadImage, Name(), HostOfRoot(parts_.serverRoot));
  return !parts_.deploy.uploadImage.empty();
}

RequestStepTimer::RequestStepTimer(RequestChannel& channel, int intervalMs,
                                   std::function<void()> step)
    : channel_(channel),
      timer_(channel.Parts().timers.CreateTimer(intervalMs, [this, step = std::move(step)] {
        // The step runs only if LeaveOlderTimersIdle was not called since Start. For example, a
        // timer started at number 3 stays idle after a Stop moves the number to 4.
        if (number_ == channel_.Number()) step();
      })) {}

RequestStepTimer::~RequestStepTimer() = default;

void RequestStepTimer::Start() {
  number_ = channel_.Number();
  timer_->Start();
}

bool RequestStepTimer::Running() const { return timer_->Running(); }

}  // namespace quelda

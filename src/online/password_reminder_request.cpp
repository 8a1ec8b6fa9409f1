/*
 * Sends the two password reminder requests through the shared request channel and handles their
 * answers. Each send method does nothing while the channel is busy. When the input is unusable it
 * closes the progress window instead of sending. An answer handler clears the awaited answer,
 * tells the listener the outcome and hides the window.
 */
#include "online/password_reminder_request.h"

#include "base/product_id.h"
#include "controllers/account_session.h"
#include "document/card_document.h"
#include "online/account_answer.h"
#include "online/request_client.h"
#include "online/request_url.h"
#include "platform/common_dialogs.h"
#include "text/credential.h"
#include "text/lang.h"
#include "text/message_texts.h"

namespace quelda {

namespace {

constexpr int kReminderAddressValue = 1750;
constexpr int kTextSubmitted = 1050;
constexpr int kTextWithinHour = 1299;

}  // namespace

void PasswordReminderRequest::CloseProgress() {
  // The window is hidden before its panel is disposed.
  channel_.Parts().window.HideWindow();
  channel_.Parts().window.DisposePanel();
}

void PasswordReminderRequest::SendReminderAddress() {
  if (!channel_.Idle()) return;
  const RequestEngineParts& parts = channel_.Parts();
  // The credential combines the stored reminder address with the account password. A short account
  // name, an empty credential or a declined confirmation ends the request without sending it.
  const std::string credential =
      EncodeCredential(parts.session.AccountValue(kReminderAddressValue), parts.session.Password());
  if (channel_.Name().size() < kMinimumAccountName || credential.empty() ||
      !channel_.ConfirmCredentialsMayLeave()) {
    CloseProgress();
    return;
  }
  const std::vector<std::uint8_t> body(credential.begin(), credential.end());
  channel_.Navigate(AwaitedAnswer::kReminderAddress, channel_.Url("passhelp"), &body);
}

void PasswordReminderRequest::SendPassword() {
  if (!channel_.Idle()) return;
  const std::string& name = channel_.Parts().session.PasswordReminder();
  if (name.size() < kMinimumAccountName) {
    CloseProgress();
    return;
  }
  // The name goes in the URL with a fresh random number, and the body carries the product id text.
  const std::string product = kProductIdText;
  const std::vector<std::uint8_t> body(product.begin(), product.end());
  channel_.Navigate(
      AwaitedAnswer::kPasswordSent,
      RequestUrl(channel_.Parts().serverRoot, "passsend", name, std::to_string(channel_.Random())),
      &body);
}

void PasswordReminderRequest::ReminderAddressAnswer(const std::string& answer) {
  // Nothing is awaited any more by the time the listener is told the outcome.
  channel_.SetAwaited(AwaitedAnswer::kNothing);
  channel_.Parts().listener.AnswerReceived(AwaitedAnswer::kReminderAddress,
                                           HasSuccessMarker(answer, channel_.Name()));
  channel_.Parts().window.HideWindow();
}

void PasswordReminderRequest::PasswordSentAnswer() {
  const RequestEngineParts& parts = channel_.Parts();
  channel_.SetAwaited(AwaitedAnswer::kNothing);
  // Success is always reported, since the answer carries no outcome.
  parts.listener.AnswerReceived(AwaitedAnswer::kPasswordSent, true);
  parts.window.HideWindow();
  // Whatever the answer says: the server does not tell whether the name exists.
  parts.dialogs.Ask(MessageKind::kInformation, MessageButtons::kOk,
                    parts.texts.LookupText(kTextSubmitted) + kMessageLineBreak +
                        parts.texts.LookupText(kTextWithinHour));
}

}  // namespace quelda

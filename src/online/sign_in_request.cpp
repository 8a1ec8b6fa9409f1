/*
 * Sends sign-in and registration requests and reads their answers into the account session. Begin
 * only stores the name and password and starts the delay timer. SendAfterDelay then either shows
 * the sign-in progress panel and sends, or signs out with the incorrect name-or-password message
 * when either is too short. Send refuses while the channel is busy, when the name is too short, or
 * when credentials may not leave. Each answer clears the awaited request and reports the outcome
 * to the listener.
 */
#include "online/sign_in_request.h"

#include "base/trim.h"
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

constexpr int kTextCannotVerify = 990;
constexpr int kTextCheckConnection = 991;
constexpr int kTextIncorrect = 300;
constexpr int kTextCheckPassword = 301;
constexpr int kTextNameTooLong = 3543;
constexpr int kTextLongestName = 3544;

}  // namespace

std::string NameTooLongMessage(const TextTable& texts) {
  // The longest length follows after a blank, as a decimal number.
  return texts.LookupText(kTextNameTooLong) + kMessageLineBreak +
         texts.LookupText(kTextLongestName) + " " + std::to_string(kMaximumAccountName);
}

SignInRequest::SignInRequest(RequestChannel& channel)
    : channel_(channel), signInDelayTimer_(channel, kDelayMs, [this] { SendAfterDelay(); }) {}

void SignInRequest::Begin(const std::string& name, const std::string& password) {
  pendingName_ = name;
  pendingPassword_ = password;
  signInDelayTimer_.Start();
}

void SignInRequest::SendAfterDelay() {
  RequestWindow& window = channel_.Parts().window;
  // The sign-in panel is disposed first, whichever way the check goes.
  window.DisposePanel();
  if (NormaliseUserName(pendingName_).size() >= kMinimumAccountName &&
      Trim(pendingPassword_).size() >= kMinimumPassword) {
    window.ShowPanel(ProgressPanelOf(AwaitedAnswer::kSignIn));
    // When Send refuses, the progress panel just shown is hidden and disposed again.
    if (!Send(AwaitedAnswer::kSignIn, pendingName_, pendingPassword_)) {
      window.HideWindow();
      window.DisposePanel();
    }
    return;
  }
  // A short name or password clears the awaited request and signs out with the incorrect
  // name-or-password message, not the connection message.
  window.HideWindow();
  channel_.SetAwaited(AwaitedAnswer::kNothing);
  window.DisposePanel();
  SignOutWithMessage(false);
}

bool SignInRequest::Send(AwaitedAnswer request, const std::string& name,
                         const std::string& password) {
  if (!channel_.Idle()) return false;
  // The pending values are replaced before any check, so a later answer is matched against this
  // name.
  pendingName_ = name;
  pendingPassword_ = password;
  const std::string normalised = NormaliseUserName(name);
  if (normalised.size() < kMinimumAccountName) return false;
  if (!channel_.ConfirmCredentialsMayLeave()) return false;
  const bool registration = request == AwaitedAnswer::kRegistration;
  // The id carries the trimmed password encoded with the normalised name, and the normalised name
  // goes in as the query value.
  const std::string id = EncodeCredential(Trim(password), normalised);
  channel_.Parts().window.SetSendGauge(RequestWindow::kSendGaugeStarted);
  channel_.Navigate(registration ? AwaitedAnswer::kRegistration : AwaitedAnswer::kSignIn,
                    RequestUrl(channel_.Parts().serverRoot, registration ? "register" : "opaccnow",
                               normalised, id) +
                        "&fc=" + std::to_string(channel_.Random()),
                    nullptr);
  return true;
}

void SignInRequest::SignOutWithMessage(bool cannotVerify) {
  const TextTable& texts = channel_.Parts().texts;
  const int first = cannotVerify ? kTextCannotVerify : kTextIncorrect;
  const int second = cannotVerify ? kTextCheckConnection : kTextCheckPassword;
  SignOutSaying(texts.LookupText(first) + kMessageLineBreak + texts.LookupText(second));
}

void SignInRequest::SignOutSaying(const std::string& message) {
  const RequestEngineParts& parts = channel_.Parts();
  // The listener hears of the sign-out before the session's name, password and values are cleared;
  // the warning comes last.
  parts.listener.SignedOut();
  parts.session.SetName({});
  parts.session.SetPassword({});
  parts.session.Values().Clear();
  parts.listener.SignedInChanged(false);
  parts.dialogs.Ask(MessageKind::kWarning, MessageButtons::kOk, message);
}

void SignInRequest::RegistrationAnswer(const std::string& answer) {
  channel_.SetAwaited(AwaitedAnswer::kNothing);
  RequestListener& listener = channel_.Parts().listener;
  // Success is judged by the success marker for the normalised name, while the whole answer still
  // goes to the listener.
  listener.AnswerReceived(AwaitedAnswer::kRegistration,
                          HasSuccessMarker(answer, NormaliseUserName(pendingName_)));
  listener.RegisterAnswer(answer);
}

void SignInRequest::SignInAnswer(const std::string& answer) {
  const RequestEngineParts& parts = channel_.Parts();
  parts.window.HideWindow();
  channel_.SetAwaited(AwaitedAnswer::kNothing);
  parts.window.DisposePanel();
  // ReadAccountAnswer fills the session values. If it fails, a name-too-long answer gets its own
  // message, a refusal gets the incorrect-password message, and any other answer gets the
  // cannot-verify message.
  if (!ReadAccountAnswer(parts.session.Values(), answer, NormaliseUserName(pendingName_))) {
    parts.listener.AnswerReceived(AwaitedAnswer::kSignIn, false);
    if (IsNameTooLong(answer))
      SignOutSaying(NameTooLongMessage(parts.texts));
    else
      SignOutWithMessage(!IsRefusal(answer));
    return;
  }
  parts.listener.AnswerReceived(AwaitedAnswer::kSignIn, true);
  // The session keeps the trimmed name as typed, not the normalised one used in the request.
  parts.session.SetName(std::string(Trim(pendingName_)));
  parts.session.SetPassword(std::string(Trim(pendingPassword_)));
  parts.listener.SignedInChanged(true);
  parts.listener.SignInSucceeded(parts.session.Name(), parts.session.Password());
}

}  // namespace quelda

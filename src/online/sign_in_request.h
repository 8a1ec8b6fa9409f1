#pragma once

#include <string>

#include "online/request_channel.h"

namespace quelda {

class TextTable;

// The message for the server's refusal of a name longer than any account's (Windows-1252): what
// is wrong and the longest length. Shown by sign-in and by registration.
std::string NameTooLongMessage(const TextTable& texts);

// Sign-in and registration. Sign-in waits a moment before it sends (the sign-in window closes
// first); its answer sets the account and its values, or signs out with a message that says
// whether the name and password or the connection failed.
class SignInRequest {
 public:
  // How long sign-in waits before it sends.
  static constexpr int kDelayMs = 1000;

  explicit SignInRequest(RequestChannel& channel);

  void Begin(const std::string& name, const std::string& password);
  // Registration or sign-in; true when the request was sent.
  bool Send(AwaitedAnswer request, const std::string& name, const std::string& password);
  void SignOutWithMessage(bool cannotVerify);
  // Signs out and shows the message (Windows-1252).
  void SignOutSaying(const std::string& message);

  void RegistrationAnswer(const std::string& answer);
  void SignInAnswer(const std::string& answer);

  const std::string& PendingName() const { return pendingName_; }
  const std::string& PendingPassword() const { return pendingPassword_; }
  bool TimerRunning() const { return signInDelayTimer_.Running(); }

 private:
  void SendAfterDelay();

  RequestChannel& channel_;
  std::string pendingName_;
  std::string pendingPassword_;
  RequestStepTimer signInDelayTimer_;
};

}  // namespace quelda

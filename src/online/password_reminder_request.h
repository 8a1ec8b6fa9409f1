#pragma once

#include <string>

#include "online/request_channel.h"

namespace quelda {

// The password reminder's two requests: setting the address the reminder goes to (sent as a
// credential of the address keyed by the password), and asking the server to send the password
// of a name. They go from the progress windows that show while they are awaited, so they need
// no timer of their own.
class PasswordReminderRequest {
 public:
  explicit PasswordReminderRequest(RequestChannel& channel) : channel_(channel) {}

  void SendReminderAddress();
  void SendPassword();
  void ReminderAddressAnswer(const std::string& answer);
  void PasswordSentAnswer();

 private:
  // Nothing to send: the progress window goes rather than waiting for an answer forever.
  void CloseProgress();

  RequestChannel& channel_;
};

}  // namespace quelda

#pragma once

#include <cstdint>
#include <string>

namespace quelda {

class TUserInfo;

// The account the program works for: its name, the credentials typed for it, whether it is
// signed in, and the account values that the service server sent (kept in the document holder,
// where the templates and the card read them).
class AccountSession {
 public:
  explicit AccountSession(TUserInfo& holder) : info_(holder) {}

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  // The name as the service server knows it: upper case without blanks.
  std::string NormalisedName() const;
  // A name long enough for an account: the program then counts as signed in.
  bool HasAccount() const;

  const std::string& Password() const { return password_; }
  void SetPassword(const std::string& password) { password_ = password; }
  const std::string& PasswordReminder() const { return passwordReminder_; }
  void SetPasswordReminder(const std::string& address) { passwordReminder_ = address; }

  std::string AccountValue(std::int32_t id) const;

  // Signed out: no name, no credentials, no account values.
  void Reset();

 private:
  TUserInfo& info_;
  std::string name_;
  std::string password_;
  std::string passwordReminder_;
};

}  // namespace quelda

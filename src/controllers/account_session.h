#pragma once

#include <cstdint>
#include <string>

#include "document/account_values.h"

namespace quelda {

// The account the program works for: its name, the credentials typed for it, whether it is
// signed in, and the account values that the service server sent for it.
class AccountSession {
 public:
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

  std::string AccountValue(std::int32_t id) const { return values_.Get(id); }
  AccountValues& Values() { return values_; }
  const AccountValues& Values() const { return values_; }

  // Signed out: no name, no credentials, no account values.
  void Reset();

 private:
  AccountValues values_;
  std::string name_;
  std::string password_;
  std::string passwordReminder_;
};

}  // namespace quelda

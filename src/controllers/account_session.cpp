#include "controllers/account_session.h"

#include "document/user_info.h"
#include "text/credential.h"

namespace quelda {

std::string AccountSession::NormalisedName() const { return NormaliseUserName(name_); }

bool AccountSession::HasAccount() const { return NormalisedName().size() >= kMinimumAccountName; }

std::string AccountSession::AccountValue(std::int32_t id) const {
  return info_.GetAccountValue(id);
}

void AccountSession::Reset() {
  name_.clear();
  password_.clear();
  passwordReminder_.clear();
  info_.ClearAccountValues();
}

}  // namespace quelda

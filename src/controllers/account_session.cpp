/*
 * Implements the AccountSession members that follow from the name, and sign-out, which empties
 * name, credentials and account values together.
 */
#include "controllers/account_session.h"

#include "text/credential.h"

namespace quelda {

std::string AccountSession::NormalisedName() const { return NormaliseUserName(name_); }

// Being signed in depends only on the normalised name's length, never on the password.
bool AccountSession::HasAccount() const { return NormalisedName().size() >= kMinimumAccountName; }

void AccountSession::Reset() {
  name_.clear();
  password_.clear();
  passwordReminder_.clear();
  values_.Clear();
}

}  // namespace quelda

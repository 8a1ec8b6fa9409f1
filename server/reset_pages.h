#pragma once

#include <string>
#include <string_view>

#include "server/http_reply.h"

// The one-time link that lets a person who forgot their password choose a new one.
namespace quelda::server {

std::string ResetMailText(const std::string& name, const std::string& link);

Reply ResetFormPage(const std::string& token, std::string_view error);
Reply ResetExpiredPage();
Reply ResetDonePage(const std::string& name);

// The form's two fields, the new password converted to the program's code page and trimmed as
// the program trims it; error is set when the password is too short, too long or the two differ.
struct ResetForm {
  std::string password;
  std::string error;
};
ResetForm ReadResetForm(std::string_view body);

}  // namespace quelda::server

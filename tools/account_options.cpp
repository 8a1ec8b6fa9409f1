/*
 * Reads the shared account options one at a time from an argument list, then checks that server,
 * name and password were all given and adds a trailing slash to the server address.
 */
#include "account_options.h"

namespace quelda {

bool ReadAccountOption(const std::vector<std::string>& arguments, std::size_t& index,
                       AccountOptions& options) {
  const std::string& option = arguments[index];
  if (option == "--allow-http") {
    options.allowHttp = true;
    return true;
  }
  // --allow-http takes no value; every other option needs one, so a last argument with no value
  // after it is refused.
  if (index + 1 >= arguments.size()) return false;
  std::string* target = option == "--server"     ? &options.server
                        : option == "--name"     ? &options.name
                        : option == "--password" ? &options.password
                                                 : nullptr;
  if (!target) return false;
  *target = arguments[++index];
  return true;
}

bool CompleteAccountOptions(AccountOptions& options) {
  if (options.server.empty() || options.name.empty() || options.password.empty()) return false;
  if (!options.server.ends_with('/')) options.server += '/';
  return true;
}

}  // namespace quelda

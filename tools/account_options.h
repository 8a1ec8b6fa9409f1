#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quelda {

// The account options the commands that talk to a service server share:
// --server URL --name NAME --password PASSWORD [--allow-http].
struct AccountOptions {
  std::string server;
  std::string name;
  std::string password;
  bool allowHttp = false;
};

// Reads the option at `arguments[index]` (and its value, moving `index` past it) when it is one
// of the account options; false when it is not, or when its value is missing.
bool ReadAccountOption(const std::vector<std::string>& arguments, std::size_t& index,
                       AccountOptions& options);

// True when the server, the name and the password were all given; the server address then ends
// with "/", as the request addresses are built on it.
bool CompleteAccountOptions(AccountOptions& options);

}  // namespace quelda

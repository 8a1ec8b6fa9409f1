#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace quelda::server {

// One line per answered request: time, client address, method, path, request key, status.
// The query string never appears: the program sends credentials in it, and a log is read by more
// people and kept longer than a password should be. Used from the network thread only.
class AccessLog {
 public:
  AccessLog() = default;
  ~AccessLog();
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  // Appends to the file; the error, empty on success.
  std::string Open(const std::filesystem::path& file);
  // `target` is the request target as received; only its path and its first parameter's name are
  // written.
  void Write(std::string_view address, std::string_view method, std::string_view target,
             int status);

 private:
  std::FILE* file_ = nullptr;
};

// The part of a request target that may be logged: "/path key" ("/?opaccnow=X&id=..." gives
// "/ opaccnow"), with bytes outside printable ASCII and blanks written as "?".
std::string LoggableTarget(std::string_view target);

}  // namespace quelda::server

/*
 * Writes one line per answered request: UTC time, client address, method, loggable target and
 * status, each text part passed through Printable. Open has to succeed before Write does anything,
 * and the destructor closes the file. LoggableTarget drops the query string except the first
 * parameter's name, so a value sent after "=" never reaches the file.
 */
#include "server/access_log.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace quelda::server {
namespace {

// Paths and key names are short; a longer one is cut.
constexpr std::size_t kMaxLoggedPart = 64;

// Each byte that is a blank, a control byte, DEL or a byte of 0x80 or above becomes "?", whether
// char is signed or not. The cut comes first, so the result is at most 64 bytes.
std::string Printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, kMaxLoggedPart)) out += c > ' ' && c < 0x7F ? c : '?';
  return out;
}

}  // namespace

std::string LoggableTarget(std::string_view target) {
  const auto question = target.find('?');
  std::string line = Printable(target.substr(0, question));
  if (question == std::string_view::npos) return line;
  std::string_view query = target.substr(question + 1);
  // Cuts at the first "=" or "&": "/x?opaccnow=X&id=1" logs "/x opaccnow".
  query = query.substr(0, query.find_first_of("=&"));
  return line + " " + Printable(query);
}

AccessLog::~AccessLog() {
  if (file_) std::fclose(file_);
}

std::string AccessLog::Open(const std::filesystem::path& file) {
  file_ = std::fopen(file.c_str(), "a");
  if (!file_) return "cannot open the access log " + file.string() + ": " + std::strerror(errno);
  return {};
}

void AccessLog::Write(std::string_view address, std::string_view method, std::string_view target,
                      int status) {
  // Does nothing when Open was never called or failed.
  if (!file_) return;
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char time[32];
  std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%SZ", &parts);
  std::fprintf(file_, "%s %s %s %s %d\n", time, Printable(address).c_str(),
               Printable(method).c_str(), LoggableTarget(target).c_str(), status);
  // Flushes so that each line is in the file as soon as it is written.
  std::fflush(file_);
}

}  // namespace quelda::server

/*
 * Fetches an account's daily view counts and prints them as tab-separated lines. Only account
 * options are taken, and when the server root would carry the password unencrypted the request is
 * refused before anything is sent, unless --allow-http is given. Fetch makes one GET through the
 * Qt web browser, starting a Qt core application if none exists, and blocks in an event loop until
 * the browser's answer callback fires. The body is parsed as a list of days; when that fails, the
 * tool reports a refusal, a transport failure or an unrecognised answer, in that order of
 * checking.
 */
#include "card_stats.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdio>
#include <memory>
#include <optional>

#include "account_options.h"
#include "base/codepage.h"
#include "online/account_answer.h"
#include "online/request_url.h"
#include "online/view_counts_answer.h"
#include "platform/qt_web_browser.h"

namespace quelda {

namespace {

std::optional<AccountOptions> ParseArguments(const std::vector<std::string>& arguments) {
  AccountOptions parsed;
  // Every word must be an account option; there are no positional words.
  for (std::size_t i = 0; i < arguments.size(); ++i)
    if (!ReadAccountOption(arguments, i, parsed)) return std::nullopt;
  if (!CompleteAccountOptions(parsed)) return std::nullopt;
  return parsed;
}

// One GET through the program's web browser stand-in; the answer page's body.
BrowserAnswer Fetch(const std::string& url) {
  // Owned only when created here, and destroyed when Fetch returns.
  std::unique_ptr<QCoreApplication> application;
  // Static, because the application keeps argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "quelda-card";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) application = std::make_unique<QCoreApplication>(argc, argv);
  QtWebBrowser browser;
  QEventLoop loop;
  BrowserAnswer answer;
  browser.SetEvents({[&](const BrowserAnswer& page) {
                       answer = page;
                       loop.quit();
                     },
                     nullptr});
  browser.Navigate(url, kNavigateWithoutCache, std::nullopt, "");
  // Returns only after the answer callback has stored the page and quit the loop.
  loop.exec();
  return answer;
}

}  // namespace

int PrintViewCounts(const std::vector<std::string>& arguments) {
  const std::optional<AccountOptions> parsed = ParseArguments(arguments);
  if (!parsed) {
    std::fputs(
        "usage: quelda-card stats --server URL --name NAME --password PASSWORD [--allow-http]\n",
        stderr);
    return 2;
  }
  if (!parsed->allowHttp && !RootKeepsCredentialsPrivate(parsed->server)) {
    std::fputs(
        "the password would travel unencrypted to a server that is not on this computer: use an "
        "https address, or --allow-http to send it anyway\n",
        stderr);
    return 1;
  }
  const BrowserAnswer answer = Fetch(ViewCountsUrl(parsed->server, Utf8ToWindows1252(parsed->name),
                                                   Utf8ToWindows1252(parsed->password)));
  const std::optional<std::vector<DayViews>> days = ReadViewCounts(answer.bodyInnerHtml);
  if (!days) {
    // A refusal is checked before the failure text, so a server that answered with a refusal is
    // reported as such.
    if (IsRefusal(answer.bodyInnerHtml)) {
      std::fputs("the server refused the name or the password\n", stderr);
    } else if (!answer.failure.empty()) {
      std::fprintf(stderr, "no answer from the server: %s\n", answer.failure.c_str());
    } else {
      std::fputs("the server's answer is not a list of days (an older server?)\n", stderr);
    }
    return 1;
  }
  for (const DayViews& day : *days) {
    // The counts are cast to long long to match %lld, whatever their stored type.
    std::printf("%s\t%lld\t%lld\t%lld\n", day.date.c_str(), static_cast<long long>(day.cardFetches),
                static_cast<long long>(day.pageVisits), static_cast<long long>(day.bannerClicks));
  }
  return 0;
}

}  // namespace quelda

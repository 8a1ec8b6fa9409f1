/*
 * Fetches one page at a time through a QNetworkAccessManager with no cache and no cookie jar.
 * Navigate starts a GET or a POST and tracks it in reply_. Each progress signal restarts silence_,
 * so TimedOut fires only after timeoutMs with no traffic. A request ends in Finished, or in Forget
 * for a new navigation, Stop, an oversized answer, a timeout or destruction. Both clear reply_,
 * and every handler compares its reply with reply_, so signals from an abandoned request are
 * ignored. Results go out through Complete as the page body or as an error page.
 */
#include "platform/qt_web_browser.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <algorithm>

namespace quelda {

namespace {

// "Name: value" lines of a header string, in whatever mix of line feeds and carriage returns.
void SetHeaders(QNetworkRequest& request, const std::string& headers) {
  std::size_t start = 0;
  while (start < headers.size()) {
    // Carriage return plus line feed leaves an empty line between the two characters; it has no
    // colon and is skipped.
    std::size_t end = headers.find_first_of("\r\n", start);
    if (end == std::string::npos) end = headers.size();
    const std::string line = headers.substr(start, end - start);
    const std::size_t colon = line.find(':');
    // A line with no colon, or with nothing before it, sets no header.
    if (colon != std::string::npos && colon > 0) {
      // Only spaces after the colon are skipped; "Accept:  text/html" gives "text/html", and
      // trailing spaces are kept.
      std::size_t value = colon + 1;
      while (value < line.size() && line[value] == ' ') ++value;
      request.setRawHeader(QByteArray::fromStdString(line.substr(0, colon)),
                           QByteArray::fromStdString(line.substr(value)));
    }
    start = end + 1;
  }
}

// A reply whose server sent a whole page, error statuses included (a browser shows those too).
bool ServerAnswered(const QNetworkReply& reply) {
  const QNetworkReply::NetworkError error = reply.error();
  if (error == QNetworkReply::NoError) return true;
  // A reply with no HTTP status never reached a server, as with a refused connection or a failed
  // lookup, so there is no page to show.
  if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return false;
  // These two ranges are Qt's content errors and server errors, the statuses that come with a page
  // from the server.
  return (error >= QNetworkReply::ContentAccessDenied &&
          error < QNetworkReply::ProtocolUnknownError) ||
         (error >= QNetworkReply::InternalServerError &&
          error <= QNetworkReply::UnknownServerError);
}

}  // namespace

QtWebBrowser::QtWebBrowser(int timeoutMs, QObject* parent)
    : QObject(parent), network_(std::make_unique<QNetworkAccessManager>()) {
  network_->setCache(nullptr);
  network_->setCookieJar(nullptr);
  silence_.setSingleShot(true);
  silence_.setInterval(timeoutMs);
  // Fires only after a whole interval passes with no progress from the current request.
  connect(&silence_, &QTimer::timeout, this, [this] { TimedOut(); });
}

QtWebBrowser::~QtWebBrowser() { Forget(); }

void QtWebBrowser::Navigate(const std::string& url, int /*flags*/,
                            const std::optional<std::vector<std::uint8_t>>& postData,
                            const std::string& headers) {
  // Any request still running is abandoned before the new one starts.
  Forget();
  // Every request of the program skips the cache both ways, whatever the flags say.
  QNetworkRequest request(QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode));
  // The request always goes to the network and is never saved to a cache.
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  SetHeaders(request, headers);
  if (postData) {
    const QByteArray body(reinterpret_cast<const char*>(postData->data()),
                          static_cast<qsizetype>(postData->size()));
    reply_ = network_->post(request, body);
  } else {
    reply_ = network_->get(request);
  }
  QNetworkReply* reply = reply_;
  // The handler captures its own reply, so a signal from an earlier request fails the comparison
  // with reply_.
  connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 got, qint64 total) {
    if (reply != reply_) return;
    silence_.start();
    // An oversized answer is refused either on the bytes already received or on the announced
    // total. Qt reports -1 as the total when it is unknown, and that is clamped to 0 before it is
    // passed to Progress.
    if (got > kMaxAnswerBytes || total > kMaxAnswerBytes) {
      Forget();
      Complete({BrowserErrorPage("The answer is too large."), "answer too large"});
      return;
    }
    Progress(got, std::max<qint64>(total, 0));
  });
  connect(reply, &QNetworkReply::uploadProgress, this, [this, reply](qint64, qint64) {
    if (reply == reply_) silence_.start();
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply] { Finished(reply); });
  // An address the network layer refuses at once still completes later, never inside this call.
  silence_.start();
}

void QtWebBrowser::Stop() { Forget(); }

void QtWebBrowser::Forget() {
  silence_.stop();
  if (!reply_) return;
  QNetworkReply* reply = reply_;
  // reply_ is cleared and the signals are cut before abort, so the finished signal that abort may
  // emit reaches no handler here.
  reply_ = nullptr;
  reply->disconnect(this);
  reply->abort();
  // Deletion is deferred because this can run inside one of the reply's own signals.
  reply->deleteLater();
}

void QtWebBrowser::Finished(QNetworkReply* reply) {
  if (reply != reply_) return;
  silence_.stop();
  reply_ = nullptr;
  reply->disconnect(this);
  // deleteLater only schedules the deletion, so the reply is still valid for reading below.
  reply->deleteLater();
  if (ServerAnswered(*reply)) {
    const QByteArray page = reply->readAll();
    Complete({BodyInnerHtml(page.toStdString()), {}});
  } else {
    const std::string reason = reply->errorString().toStdString();
    Complete({BrowserErrorPage(reason), reason});
  }
}

void QtWebBrowser::TimedOut() {
  if (!reply_) return;
  Forget();
  const std::string reason =
      "The server sent nothing for " + std::to_string(silence_.interval() / 1000) + " seconds.";
  Complete({BrowserErrorPage(reason), reason});
}

}  // namespace quelda

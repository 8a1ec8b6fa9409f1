#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "platform/web_browser.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace quelda {

// The web browser stand-in on Qt's network access: no cache at all, the body bytes and the
// header string sent unchanged, progress reported as it arrives, and the answer page's body
// inner HTML handed back. A network error, a TLS error, an answer cut off before its end, an
// over-long answer or `timeoutMs` without any data completes with the browser's error page.
class QtWebBrowser final : public QObject, public WebBrowser {
 public:
  // The largest answer the program reads; anything larger is refused as an error page.
  static constexpr std::int64_t kMaxAnswerBytes = 16 * 1024 * 1024;

  explicit QtWebBrowser(int timeoutMs = kNavigationTimeoutMs, QObject* parent = nullptr);
  ~QtWebBrowser() override;

  void Navigate(const std::string& url, int flags,
                const std::optional<std::vector<std::uint8_t>>& postData,
                const std::string& headers) override;
  void Stop() override;

 private:
  void Finished(QNetworkReply* reply);
  void TimedOut();
  void Forget();

  std::unique_ptr<QNetworkAccessManager> network_;
  QNetworkReply* reply_ = nullptr;
  QTimer silence_;
};

}  // namespace quelda

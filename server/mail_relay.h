#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "server/server_limits.h"
#include "server/smtp_client.h"

namespace quelda::server {

// How hard the relay is tried.
struct RelayPolicy {
  int attempts = kSmtpAttempts;
  std::chrono::milliseconds firstRetryDelay = kSmtpFirstRetryDelay;
  std::size_t maxQueued = kMaxQueuedMails;
};

// Sends mails through an SMTP relay on a thread of its own, so that no request waits for the
// network. Each mail has a record file in the outbox ("...eml"); it is renamed to "...sent" once
// the relay took the mail and to "...failed" when the relay refused it for good or every attempt
// failed. A mail still waiting when the server stops keeps its ".eml" name.
class MailRelay {
 public:
  explicit MailRelay(SmtpSettings smtp, RelayPolicy policy = {});
  // Cancels a send in progress; returns within a fraction of a second.
  ~MailRelay();
  MailRelay(const MailRelay&) = delete;
  MailRelay& operator=(const MailRelay&) = delete;

  // Never blocks on the network. When the queue is full the record is marked failed at once.
  void Queue(std::filesystem::path record, MailEnvelope mail);

 private:
  struct Job {
    std::filesystem::path record;
    MailEnvelope mail;
    int attempt = 0;
    std::chrono::steady_clock::time_point due;
  };

  void Work();
  void Finish(Job job, const SmtpResult& result);

  const SmtpSettings smtp_;
  const RelayPolicy policy_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job> jobs_;  // guarded by mutex_
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// The record's new name once its mail was sent or given up ("x.eml" to "x.sent" or "x.failed").
std::filesystem::path MarkedRecord(const std::filesystem::path& record, bool sent);

}  // namespace quelda::server

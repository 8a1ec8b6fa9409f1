/*
 * Runs the outgoing mail queue on one worker thread. Queue adds a job under the mutex and wakes
 * the worker. Work takes the job with the earliest due time and sends it without holding the lock.
 * Finish then either renames the record or puts the job back with a longer delay. The destructor
 * sets stopping_, which is also handed to SendBySmtp, and then joins the thread.
 */
#include "server/mail_relay.h"

#include <algorithm>
#include <iostream>

namespace quelda::server {
namespace {

void Mark(const std::filesystem::path& record, bool sent, const std::string& detail) {
  std::error_code ignored;
  std::filesystem::rename(record, MarkedRecord(record, sent), ignored);
  if (!sent)
    std::cerr << "quelda-server: mail " << record.filename().string() << " failed: " << detail
              << std::endl;
}

}  // namespace

std::filesystem::path MarkedRecord(const std::filesystem::path& record, bool sent) {
  std::filesystem::path marked = record;
  marked.replace_extension(sent ? ".sent" : ".failed");
  return marked;
}

MailRelay::MailRelay(SmtpSettings smtp, RelayPolicy policy)
    : smtp_(std::move(smtp)), policy_(policy), thread_([this] { Work(); }) {}

MailRelay::~MailRelay() {
  {
    std::lock_guard lock(mutex_);
    // stopping_ is set under the lock, so the worker cannot check it and then miss the notify
    // before it waits.
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void MailRelay::Queue(std::filesystem::path record, MailEnvelope mail) {
  {
    std::lock_guard lock(mutex_);
    if (jobs_.size() < policy_.maxQueued) {
      jobs_.push_back({std::move(record), std::move(mail), 0, std::chrono::steady_clock::now()});
      wake_.notify_one();
      return;
    }
  }
  // A full queue fails the record at once, outside the lock.
  Mark(record, false, "too many mails waiting");
}

void MailRelay::Work() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (jobs_.empty()) {
      wake_.wait(lock);
      continue;
    }
    const auto next = std::min_element(jobs_.begin(), jobs_.end(),
                                       [](const Job& a, const Job& b) { return a.due < b.due; });
    if (next->due > std::chrono::steady_clock::now()) {
      // A new job is due at once, so its notify_one ends this wait early.
      wake_.wait_until(lock, next->due);
      continue;
    }
    Job job = std::move(*next);
    jobs_.erase(next);
    // The lock is released during the send, so Queue never waits on the network.
    lock.unlock();
    const SmtpResult result = SendBySmtp(smtp_, job.mail, &stopping_);
    Finish(std::move(job), result);
    lock.lock();
  }
}

void MailRelay::Finish(Job job, const SmtpResult& result) {
  if (result) return Mark(job.record, true, {});
  // Stopping cut the attempt short: the record stays waiting.
  if (stopping_) return;
  ++job.attempt;
  // A permanent refusal fails the record on the first attempt; any other error is retried until
  // policy_.attempts is reached.
  if (result.status == SmtpResult::Status::kPermanentFailure || job.attempt >= policy_.attempts) {
    return Mark(job.record, false, result.detail);
  }
  // The delay doubles with each failure. With a 1 s first delay, the waits are 1 s, 2 s and then 4
  // s. The shift stops at 16. Finish runs on the worker thread, so the requeued job needs no
  // notify.
  job.due = std::chrono::steady_clock::now() +
            policy_.firstRetryDelay * (1 << std::min(job.attempt - 1, 16));
  std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
}

}  // namespace quelda::server

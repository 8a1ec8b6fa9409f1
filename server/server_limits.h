#pragma once

#include <chrono>
#include <cstddef>

#include "text/credential.h"

// Every limit the server applies to what clients send, in one place.
namespace quelda::server {

// Request framing.
inline constexpr std::size_t kMaxHeaderBytes = 8 * 1024;
// What a connection holds of the request not yet parsed: the headers, or one chunk-size line
// with its extensions, or one trailer line. Beyond it the client sends something no honest client
// needs (an endless chunk extension) and gets 400; without it the buffer grew without bound.
// Body bytes pass through it and are parsed as they arrive, so it does not limit bodies.
inline constexpr std::size_t kMaxReadBufferBytes = kMaxHeaderBytes + 8 * 1024;
// The largest body any request may carry; each key has its own, smaller or equal, limit below,
// chosen from the request line before a byte of the body is read.
inline constexpr std::size_t kMaxBodyBytes = 4 * 1024 * 1024;
// Bodies being received or waiting for their answer, all connections together. A client may
// announce a large body and send it slowly; without this cap a thousand of them would hold
// gigabytes. Beyond it a request gets "busy" (503) before its body is read.
inline constexpr std::size_t kMaxBodyBytesInFlight = 64 * 1024 * 1024;
// The share of it one client (an IPv4 address or an IPv6 /64) may hold: without it a few dozen
// slow bodies from one address, needing no account, made every upload of everyone "busy". Two
// of the largest bodies at once; a user deploys one thing after another.
inline constexpr std::size_t kMaxBodyBytesPerClient = 2 * kMaxBodyBytes;
inline constexpr std::size_t kMaxCardImageBytes = 512 * 1024;
inline constexpr std::size_t kMaxHighlightImageBytes = 512 * 1024;
inline constexpr std::size_t kMaxBannerImageBytes = 512 * 1024;
// Card descriptions carry no pictures, so even a full card stays far below this.
inline constexpr std::size_t kMaxDescriptionBytes = 1024 * 1024;
// Template descriptions keep their pictures.
inline constexpr std::size_t kMaxTemplateBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxSmallBodyBytes = 4 * 1024;  // reminder, send-password, forms

// Picture sizes we accept, in pixels.
inline constexpr int kMaxCardSide = 2000;
inline constexpr int kMinCardSide = 16;
inline constexpr int kMaxBannerWidth = 2000;
inline constexpr int kMaxBannerHeight = 1000;
inline constexpr int kIconWidth = 96;

// Accounts.
inline constexpr std::size_t kMinNameLength = 3;
inline constexpr std::size_t kMaxNameLength = kMaximumAccountName;  // the program's name fields
inline constexpr std::size_t kMinPasswordLength = 6;
inline constexpr std::size_t kMaxPasswordLength = 256;
inline constexpr std::size_t kMaxCredentialHexLength = 2 * (4 + kMaxPasswordLength);
inline constexpr std::size_t kMaxEmailLength = 254;

// Timeouts: a client gets this long to send a whole request (headers and body), and an idle
// keep-alive connection is closed after it.
inline constexpr std::chrono::seconds kRequestTimeout{20};
inline constexpr std::chrono::seconds kWriteTimeout{20};
// After refusing a request whose body was not read (413, 400, busy), the connection reads and
// drops what the client still sends for a moment before closing, so that the client sees the
// answer instead of a reset; at most this long and this many bytes.
inline constexpr std::chrono::seconds kLingerTimeout{2};
inline constexpr std::size_t kMaxLingerBytes = kMaxBodyBytes;

// Connections. Each costs a descriptor and a little memory; idle sockets held open by one client
// must not use up the descriptors that mail readers need. The total stays below the descriptor
// limit by kReservedDescriptors (the database, mail, the outbox and the listener need some).
inline constexpr std::size_t kMaxConnections = 10000;
inline constexpr std::size_t kReservedDescriptors = 256;
// One address: a large office behind one NAT address fetches cards over a few dozen connections.
inline constexpr std::size_t kMaxConnectionsPerAddress = 256;
// Crowded: more than this share (in percent) of kMaxConnections are open. A crowded server gives
// a connection only this long to send its next request, instead of kRequestTimeout.
inline constexpr std::size_t kCrowdedPercent = 75;
inline constexpr std::chrono::milliseconds kCrowdedIdleTimeout{2000};
// A full server closes its longest-waiting idle connection for a new one, so card fetches keep
// being answered; "busy" answers tell clients to come back after this many seconds.
inline constexpr int kRetryAfterSeconds = 2;

// Work for the store. Credential checks and uploads run on one thread (the password hash is
// expensive on purpose); page reads and image loads run on another with their own connection to
// the database. Jobs waiting or running on each, beyond which the request gets "busy" (503).
inline constexpr std::size_t kMaxCredentialJobs = 64;
inline constexpr std::size_t kMaxPageJobs = 1024;
// Password-mail requests waiting for the mail thread; beyond it a request is answered as always
// but sends nothing (each address may ask for a few mails an hour anyway).
inline constexpr std::size_t kMaxMailJobs = 256;
// Credential checks of one address waiting or running at once: parallel guesses must not all be
// answered before the throttle has counted them.
inline constexpr std::size_t kMaxCredentialChecksPerAddress = 4;
// Checks in flight for one account while the sign-in throttle slows it down, whatever the
// addresses asking: the delay alone did not limit the rate (guesses from many addresses waited
// side by side and were all answered). The others get "busy" before they cost a hash.
inline constexpr std::size_t kMaxChecksPerSlowedAccount = 1;

// Memory for answers built from stored data. Card images are loaded when first asked for and
// the least recently used accounts are dropped beyond the cap; rendered personal pages likewise.
inline constexpr std::size_t kImageCacheBytes = 64 * 1024 * 1024;
inline constexpr std::size_t kInfoPageCacheBytes = 32 * 1024 * 1024;
// Bookkeeping counted against the image cache for each account, images or none.
inline constexpr std::size_t kImageCacheEntryOverhead = 512;
// What the hostile runs of server/scripts/probe.sh may make the server hold at its peak (resident
// size): the body budget, both caches, one template's pictures (kMaxDocumentPixels) and the
// buffers of 20,000 idle connections, with room to spare. The probe fails beyond it; a run past
// it means a limit above is missing or not applied.
inline constexpr std::size_t kProbePeakResidentBytes = 384 * 1024 * 1024;
// Accounts whose latest change through another replica the image cache remembers, to refuse an
// upload's images read before that change. Beyond it all are forgotten at once (a few kilobytes
// of names): uploads still writing then read their images again at the next request.
inline constexpr std::size_t kRememberedChanges = 4096;

// How often each card is seen: card image fetches, personal page visits and banner clicks per
// account and UTC day, counted in memory on the card path and added to the database by a
// background flush this often (so a count shows within a few seconds, and the card path never
// waits for the database).
inline constexpr std::chrono::milliseconds kViewFlushInterval{2000};
// Accounts and days counted between two flushes. Only accounts with something deployed are
// counted, but a flood of fetches over many accounts must not grow the counts without bound nor
// make one flush write for minutes: beyond it the fetches of further accounts go uncounted until
// the next flush (a few megabytes of counts, a few seconds of writing).
inline constexpr std::size_t kMaxViewCountKeys = 65536;
// The days an account's owner can read back, today included; older counts are deleted.
inline constexpr int kViewCountDays = 90;

// Storage of one account: every picture, description and template together. A card of the
// usual size with all its highlight images and a banner needs well under 2 MB.
inline constexpr std::size_t kAccountStorageQuota = 8 * 1024 * 1024;
// New accounts from one address within a day.
inline constexpr int kMaxRegistrationsPerAddressPerDay = 5;
inline constexpr std::chrono::hours kRegistrationWindow{24};

// Password reset links. An account has at most one pending link: a new one replaces it.
inline constexpr std::chrono::minutes kResetLinkLifetime{60};
// Password mails within the window: to one account, and asked for from one address (whatever
// the names asked for, so that no one floods a mailbox or the relay).
inline constexpr int kMaxResetMailsPerAccount = 3;
inline constexpr int kMaxResetRequestsPerAddress = 10;
inline constexpr std::chrono::hours kResetMailWindow{1};
// Old password-mail requests are forgotten this often, on a timer: purging on every request
// made each request of a flood pay for a scan of the whole table.
inline constexpr std::chrono::seconds kRecordPurgeInterval{60};

// Failed sign-ins, counted per address and account, per account (guesses spread over many
// addresses) and per address (one password tried on many accounts): the first few cost nothing,
// then each answer waits twice as long as the one before, up to the cap; a quiet spell forgets
// them. A success clears only the counts of its own account.
inline constexpr std::chrono::milliseconds kFirstSignInDelay{250};
inline constexpr std::chrono::milliseconds kMaxSignInDelay{8000};
inline constexpr std::chrono::minutes kFailedSignInMemory{15};
// Free failures per account and per address, as a multiple of those per address and account:
// many people share one address, and an account's owner should not be locked out easily.
inline constexpr int kSharedFailureFactor = 10;
// Entries kept; beyond it the least recently failed are forgotten first.
inline constexpr std::size_t kMaxThrottleEntries = 100000;

// The database behind replicas (PostgreSQL). Connecting may take this long before a request
// gets "unavailable"; after a failed attempt a connection waits this long before it tries again,
// so a replica without its database answers at once instead of once per timeout.
inline constexpr std::chrono::seconds kDatabaseConnectTimeout{2};
inline constexpr std::chrono::milliseconds kReconnectInterval{1000};
// The listener for other replicas' uploads wakes this often to see whether it should stop, and
// reconnects this long after losing its connection (dropping every image held meanwhile).
inline constexpr std::chrono::milliseconds kChangeListenerWake{50};
// Password mails left in the shared queue (a replica died after queueing one, or the outbox could
// not be written) are looked for this often; each round hands over at most kMailsPerRound.
inline constexpr std::chrono::seconds kMailSweepInterval{5};
inline constexpr int kMailsPerRound = 20;

// Outgoing mail through an SMTP relay. Each step of the dialogue (connecting, every command and
// the data) gets this long; a relay that stops answering costs one step, not a stuck thread.
inline constexpr std::chrono::seconds kSmtpStepTimeout{30};
// A temporary failure is tried again after the delay, doubled each time, up to the attempts.
inline constexpr int kSmtpAttempts = 5;
inline constexpr std::chrono::seconds kSmtpFirstRetryDelay{60};
// Mails waiting for the relay; beyond it a new mail is marked failed at once.
inline constexpr std::size_t kMaxQueuedMails = 1000;
// Header lines may be 998 bytes; names and values stay well below.
inline constexpr std::size_t kMaxMailHeaderValueBytes = 900;

}  // namespace quelda::server

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/account_store.h"
#include "server/http_reply.h"

namespace quelda::server {

inline constexpr int kHighlightSlots = 18;

// One image as served: its bytes and both possible answers (200 and 304) built once, so that
// answering a mail reader costs no formatting, no hashing and no database query.
struct CachedImage {
  std::shared_ptr<const std::string> bytes;
  std::shared_ptr<const std::string> okHead;
  std::shared_ptr<const std::string> notModifiedHead;
  std::string etag;  // strong, quoted
  std::int64_t modified = 0;

  static std::shared_ptr<const CachedImage> Make(std::string bytes, std::int64_t modified,
                                                 const char* contentType = "image/gif");
};

// The images of one account, and where its banner leads.
struct AccountImages {
  std::shared_ptr<const CachedImage> card;
  std::shared_ptr<const CachedImage> icon;
  std::shared_ptr<const CachedImage> banner;  // null when there is none or it is not used
  std::array<std::shared_ptr<const CachedImage>, kHighlightSlots> highlights;
  std::string clickTarget;  // safe http(s) address; empty when the banner is unused
};

// Builds an account's images from its stored files (run where the store lives).
AccountImages BuildAccountImages(const std::vector<std::pair<std::string, StoredFile>>& files);

// Card images in memory, loaded from the store when first asked for: hot cards are answered from
// memory and the least recently asked for accounts are dropped beyond `maxBytes`. Accounts without
// images are kept too (small), so unknown names do not reach the store again and again. Owned and
// used by the network thread only: the thread that writes the store sends it fresh AccountImages
// after each change, before it answers; changes through other replicas invalidate.
class ImageCache {
 public:
  using Waiter = std::function<void(const AccountImages*)>;

  explicit ImageCache(std::size_t maxBytes);

  // The account's images when they are in memory (they become the most recently used).
  const AccountImages* Find(const std::string& name);
  // How far news of other replicas' changes has come; this server's upload takes it before it
  // writes, and hands it back with its fresh images.
  std::uint64_t ChangeMark() const { return changes_; }
  // Fresh images after this server's change; they win over a load still running. Unless another
  // replica changed the account since `mark`: its news may have come before these images, which
  // may have been read before its change, so the account is dropped and read again instead.
  void Put(const std::string& name, AccountImages images, std::uint64_t mark);
  // Adds a waiter for the account's images; true when no load is running yet and the caller must
  // start one (and end it with Loaded or LoadFailed).
  bool Wait(const std::string& name, Waiter waiter);
  void Loaded(const std::string& name, AccountImages images);
  // Every waiter is told, with no images.
  void LoadFailed(const std::string& name);
  // The account changed elsewhere (another replica): its images go, and a load running now
  // answers its waiters but is not kept, so the next request reads the store again.
  void Invalidate(const std::string& name);
  // Every account's images go (news of changes may have been missed).
  void Clear();

  std::size_t Bytes() const { return bytes_; }
  std::size_t Loads() const { return loads_; }

  // A neutral card for names without one, its icon, and a 1x1 transparent GIF.
  const std::shared_ptr<const CachedImage>& PlaceholderCard() const { return placeholderCard_; }
  const std::shared_ptr<const CachedImage>& PlaceholderIcon() const { return placeholderIcon_; }
  const std::shared_ptr<const CachedImage>& EmptyImage() const { return emptyImage_; }

 private:
  struct Entry {
    AccountImages images;
    std::size_t bytes = 0;
    std::list<std::string>::iterator use;
  };
  struct Loading {
    std::vector<Waiter> waiters;
    bool replaced = false;  // Put came while the load ran: its result is older
  };
  // Keeps the images unless they alone are larger than the cache; null when not kept.
  const AccountImages* Store(const std::string& name, AccountImages images);
  void Drop(const std::string& name);

  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::size_t loads_ = 0;
  std::unordered_map<std::string, Entry> accounts_;
  std::list<std::string> byUse_;  // most recently used first
  std::unordered_map<std::string, Loading> loading_;
  // Other replicas' changes, counted, and the count at each account's latest one; beyond
  // kRememberedChanges accounts they are forgotten, and older marks count as changed.
  std::uint64_t changes_ = 0;
  std::uint64_t forgottenBefore_ = 0;
  std::unordered_map<std::string, std::uint64_t> changedAt_;
  std::shared_ptr<const CachedImage> placeholderCard_;
  std::shared_ptr<const CachedImage> placeholderIcon_;
  std::shared_ptr<const CachedImage> emptyImage_;
};

// 200 with the image, or 304 when the request's validators match.
Reply ServeImage(const CachedImage& image, const Request& request);

// The strong ETag of some bytes.
std::string StrongEtag(std::string_view bytes);

}  // namespace quelda::server

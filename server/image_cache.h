#pragma once

#include <array>
#include <cstdint>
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

// The current images of every account. Owned and used by the network thread only: the thread
// that writes the store sends it fresh AccountImages after each change, before it answers.
class ImageCache {
 public:
  ImageCache();

  void Put(const std::string& name, AccountImages images);
  void Remove(const std::string& name) { accounts_.erase(name); }
  const AccountImages* Find(const std::string& name) const;

  // A neutral card for names without one, its icon, and a 1x1 transparent GIF.
  const std::shared_ptr<const CachedImage>& PlaceholderCard() const { return placeholderCard_; }
  const std::shared_ptr<const CachedImage>& PlaceholderIcon() const { return placeholderIcon_; }
  const std::shared_ptr<const CachedImage>& EmptyImage() const { return emptyImage_; }

 private:
  std::unordered_map<std::string, AccountImages> accounts_;
  std::shared_ptr<const CachedImage> placeholderCard_;
  std::shared_ptr<const CachedImage> placeholderIcon_;
  std::shared_ptr<const CachedImage> emptyImage_;
};

// 200 with the image, or 304 when the request's validators match.
Reply ServeImage(const CachedImage& image, const Request& request);

// The strong ETag of some bytes.
std::string StrongEtag(std::string_view bytes);

}  // namespace quelda::server

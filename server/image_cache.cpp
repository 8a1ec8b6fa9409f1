/*
 * Builds each account's served images, keeps them in memory within a byte budget, and answers
 * conditional GET and HEAD requests for them. CachedImage::Make computes the strong ETag and both
 * reply heads once, so serving only picks among shared strings. ImageCache keeps entries in a map
 * plus a recency list and evicts from the list's back. Loads are coordinated by name: Wait queues
 * a callback, Loaded or LoadFailed answers the whole queue, and Invalidate or Clear advance a
 * change counter so Put can discard images computed before a change.
 */
#include "server/image_cache.h"

#include "codecs/gif_decoder.h"
#include "codecs/gif_encoder.h"
#include "document/card_document.h"
#include "imaging/bitmap.h"
#include "server/hex_digest.h"
#include "server/safe_links.h"
#include "server/server_limits.h"
#include "server/upload_checks.h"

namespace quelda::server {
namespace {

// A 1x1 GIF89a whose only pixel is transparent.
constexpr unsigned char kTransparentGif[] = {
    'G', 'I', 'F', '8', '9', 'a',  1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 4,
    1,   0,   0,   0,   0,   0x2C, 0, 0, 0, 0, 1,    0, 1, 0, 0, 2, 2,    0x44, 1,    0,    0x3B};

// The neutral card: a light card with a frame and two grey bars where text would be.
std::string PlaceholderCardGif() {
  // The frame is drawn with colour 0 on the outermost rows and columns. The two bars follow: the
  // upper one spans x 100..235 and y 80..91, and the lower one spans x 120..215 and y 104..111.
  constexpr int kWidth = 336, kHeight = 192;
  Bitmap card(kWidth, kHeight, MakeColorRef(0xF4, 0xF4, 0xF4));
  for (int x = 0; x < kWidth; ++x) {
    card.SetPixel(x, 0, 0);
    card.SetPixel(x, kHeight - 1, 0);
  }
  for (int y = 0; y < kHeight; ++y) {
    card.SetPixel(0, y, 0);
    card.SetPixel(kWidth - 1, y, 0);
  }
  for (int y = 80; y < 92; ++y)
    for (int x = 100; x < 236; ++x) card.SetPixel(x, y, MakeColorRef(0xC8, 0xC8, 0xC8));
  for (int y = 104; y < 112; ++y)
    for (int x = 120; x < 216; ++x) card.SetPixel(x, y, MakeColorRef(0xDC, 0xDC, 0xDC));
  const std::vector<std::uint8_t> gif = EncodeGif(card);
  return std::string(gif.begin(), gif.end());
}

// A 304 head keeps the ETag and Last-Modified so the client can revalidate again, but it has no
// Content-Type and its Content-Length is 0.
std::string ImageHead(int status, const char* contentType, const std::string& etag,
                      std::int64_t modified, std::size_t length) {
  std::string head = ReplyHead(status);
  if (status == 200) head += std::string("Content-Type: ") + contentType + "\r\n";
  head += "Cache-Control: no-cache, max-age=0\r\n";
  head += "ETag: " + etag + "\r\n";
  head += "Last-Modified: " + HttpDate(modified) + "\r\n";
  head += "Content-Length: " + std::to_string(status == 200 ? length : 0) + "\r\n";
  return head;
}

// A '*' anywhere matches everything. Otherwise the tag is found as a substring, so a W/ prefix or
// a list of several tags still matches.
bool EtagListMatches(const std::string& header, const std::string& etag) {
  if (header.find('*') != std::string::npos) return true;
  // Weak comparison, as If-None-Match asks: W/"x" matches "x".
  return header.find(etag) != std::string::npos;
}

}  // namespace

// The tag depends only on the bytes, so a reload of unchanged content keeps the tag clients
// already hold.
std::string StrongEtag(std::string_view bytes) { return "\"" + HexDigest(bytes, 16) + "\""; }

std::shared_ptr<const CachedImage> CachedImage::Make(std::string bytes, std::int64_t modified,
                                                     const char* contentType) {
  auto image = std::make_shared<CachedImage>();
  image->etag = StrongEtag(bytes);
  image->modified = modified;
  image->okHead = std::make_shared<const std::string>(
      ImageHead(200, contentType, image->etag, modified, bytes.size()));
  image->notModifiedHead =
      std::make_shared<const std::string>(ImageHead(304, contentType, image->etag, modified, 0));
  image->bytes = std::make_shared<const std::string>(std::move(bytes));
  return image;
}

// A later file of the same kind overwrites an earlier one. Highlight slot k fills highlights[k-1],
// and kinds matching no slot are ignored.
AccountImages BuildAccountImages(const std::vector<std::pair<std::string, StoredFile>>& files) {
  AccountImages images;
  std::string bannerDescription;
  std::shared_ptr<const CachedImage> banner;
  for (const auto& [kind, file] : files) {
    if (kind == file_kind::kCardImage) {
      images.card = CachedImage::Make(file.bytes, file.time);
    } else if (kind == file_kind::kCardIcon) {
      images.icon = CachedImage::Make(file.bytes, file.time);
    } else if (kind == file_kind::kBannerImage) {
      banner = CachedImage::Make(file.bytes, file.time);
    } else if (kind == file_kind::kBannerDescription) {
      bannerDescription = file.bytes;
    } else {
      for (int slot = 1; slot <= kHighlightSlots; ++slot) {
        if (kind == file_kind::Highlight(slot))
          images.highlights[slot - 1] = CachedImage::Make(file.bytes, file.time);
      }
    }
  }
  // A banner without a description has never been switched on; one switched off shows nothing.
  if (!bannerDescription.empty()) {
    // The banner is kept only when the description parses and info 908, trimmed, is not "1". If
    // SafeBannerLink yields nothing, the click target is empty.
    CardDocument document;
    if (ReadUploadedDescription(bannerDescription, document) &&
        Trim(document.GetInfo(908)) != "1") {
      images.banner = banner;
      images.clickTarget =
          SafeBannerLink(document.GetInfo(907), document.GetInfo(909)).value_or("");
    }
  }
  return images;
}

ImageCache::ImageCache(std::size_t maxBytes) : maxBytes_(maxBytes) {
  placeholderCard_ = CachedImage::Make(PlaceholderCardGif(), 946684800);  // 2000-01-01
  const std::string card = *placeholderCard_->bytes;
  const GifDecodeResult decoded =
      DecodeGif(std::span(reinterpret_cast<const std::uint8_t*>(card.data()), card.size()));
  // If the placeholder card fails to decode, the card's own bytes serve as the icon.
  placeholderIcon_ = CachedImage::Make(decoded ? MakeIconGif(*decoded.bitmap) : card, 946684800);
  emptyImage_ = CachedImage::Make(
      std::string(std::begin(kTransparentGif), std::end(kTransparentGif)), 946684800);
}

const AccountImages* ImageCache::Find(const std::string& name) {
  const auto found = accounts_.find(name);
  if (found == accounts_.end()) return nullptr;
  // The splice moves the hit to the front of the recency list, so it becomes the last candidate
  // for eviction.
  byUse_.splice(byUse_.begin(), byUse_, found->second.use);
  return &found->second.images;
}

void ImageCache::Put(const std::string& name, AccountImages images, std::uint64_t mark) {
  if (const auto loading = loading_.find(name); loading != loading_.end())
    loading->second.replaced = true;
  const auto changed = changedAt_.find(name);
  // Images computed with a mark older than the last forget, or older than this name's latest
  // change, are stale. Any cached entry is dropped too. Example: after Invalidate records change
  // 5, a Put with mark 4 drops and a Put with mark 5 stores.
  if (mark < forgottenBefore_ || (changed != changedAt_.end() && changed->second > mark)) {
    Drop(name);
    return;
  }
  Store(name, std::move(images));
}

bool ImageCache::Wait(const std::string& name, Waiter waiter) {
  auto [loading, fresh] = loading_.try_emplace(name);
  loading->second.waiters.push_back(std::move(waiter));
  // Only the first waiter for a name gets true and counts as a load; later waiters share that
  // load's result.
  if (fresh) ++loads_;
  return fresh;
}

void ImageCache::Loaded(const std::string& name, AccountImages images) {
  const auto loading = loading_.find(name);
  if (loading == loading_.end()) return;
  const Loading done = std::move(loading->second);
  // The entry is erased before the callbacks run, so a waiter that calls Wait again starts a new
  // load instead of joining the finished one.
  loading_.erase(loading);
  const AccountImages* answer = done.replaced ? Find(name) : Store(name, images);
  // If nothing is cached, because the load was replaced or Store refused the entry, waiters get a
  // pointer to the local copy. That pointer is valid only during the callbacks.
  if (answer == nullptr) answer = &images;
  for (const Waiter& waiter : done.waiters) waiter(answer);
}

void ImageCache::LoadFailed(const std::string& name) {
  const auto loading = loading_.find(name);
  if (loading == loading_.end()) return;
  const Loading done = std::move(loading->second);
  loading_.erase(loading);
  for (const Waiter& waiter : done.waiters) waiter(nullptr);
}

void ImageCache::Invalidate(const std::string& name) {
  if (const auto loading = loading_.find(name); loading != loading_.end())
    loading->second.replaced = true;
  Drop(name);
  changedAt_[name] = ++changes_;
  // Past kRememberedChanges names, the per-name records are discarded and forgottenBefore_ is
  // raised, so every older mark becomes stale for all names.
  if (changedAt_.size() > kRememberedChanges) {
    changedAt_.clear();
    forgottenBefore_ = changes_;
  }
}

void ImageCache::Clear() {
  changedAt_.clear();
  // Every earlier mark becomes stale and every pending load is marked replaced, so nothing started
  // before Clear gets stored.
  forgottenBefore_ = ++changes_;
  for (auto& [name, loading] : loading_) loading.replaced = true;
  accounts_.clear();
  byUse_.clear();
  bytes_ = 0;
}

const AccountImages* ImageCache::Store(const std::string& name, AccountImages images) {
  // The old entry is removed first, so it is gone even when the new one turns out too large to
  // store.
  Drop(name);
  std::size_t bytes = kImageCacheEntryOverhead + name.size();
  auto add = [&](const std::shared_ptr<const CachedImage>& image) {
    if (image)
      bytes += image->bytes->size() + image->okHead->size() + image->notModifiedHead->size();
  };
  add(images.card);
  add(images.icon);
  add(images.banner);
  for (const auto& highlight : images.highlights) add(highlight);
  bytes += images.clickTarget.size();
  // An entry bigger than the whole budget is refused without evicting anything else.
  if (bytes > maxBytes_) return nullptr;
  while (bytes_ + bytes > maxBytes_ && !byUse_.empty()) Drop(byUse_.back());
  byUse_.push_front(name);
  bytes_ += bytes;
  return &accounts_.emplace(name, Entry{std::move(images), bytes, byUse_.begin()})
              .first->second.images;
}

void ImageCache::Drop(const std::string& name) {
  const auto found = accounts_.find(name);
  if (found == accounts_.end()) return;
  bytes_ -= found->second.bytes;
  byUse_.erase(found->second.use);
  accounts_.erase(found);
}

Reply ServeImage(const CachedImage& image, const Request& request) {
  bool notModified = false;
  // If-None-Match, when present, decides alone. If-Modified-Since is consulted only without it,
  // and an unparseable date gives a full reply. Example: modified 100 with since 100 gives 304.
  if (!request.ifNoneMatch.empty()) {
    notModified = EtagListMatches(request.ifNoneMatch, image.etag);
  } else if (!request.ifModifiedSince.empty()) {
    const auto since = ParseHttpDate(request.ifModifiedSince);
    notModified = since && image.modified <= *since;
  }
  Reply reply;
  reply.head = notModified ? image.notModifiedHead : image.okHead;
  if (!notModified) reply.body = image.bytes;
  // HEAD still gets the full head with the real Content-Length; headOnly tells the writer to leave
  // out the body.
  reply.headOnly = request.method == Request::Method::kHead;
  return reply;
}

}  // namespace quelda::server

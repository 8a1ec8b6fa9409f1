// The image cache of one replica: an upload's fresh images are kept unless another replica's news
// of the same account came while the upload ran (its images may have been read before that change).
#include "server/image_cache.h"

#include <gtest/gtest.h>

#include "server/server_limits.h"

namespace quelda::server::testing {
namespace {

AccountImages ImagesWithCard(const std::string& bytes) {
  AccountImages images;
  images.card = CachedImage::Make(bytes, 1);
  return images;
}

TEST(ImageCacheNews, AnUploadsImagesGiveWayToNewsThatCameWhileItRan) {
  ImageCache cache(kImageCacheBytes);
  const std::uint64_t before = cache.ChangeMark();
  cache.Invalidate("BOB");  // another account: no reason to doubt ANN's images
  cache.Put("ANN", ImagesWithCard("ann"), before);
  ASSERT_NE(cache.Find("ANN"), nullptr);
  EXPECT_EQ(*cache.Find("ANN")->card->bytes, "ann");

  const std::uint64_t uploading = cache.ChangeMark();
  cache.Invalidate("ANN");
  cache.Put("ANN", ImagesWithCard("maybe older"), uploading);
  EXPECT_EQ(cache.Find("ANN"), nullptr);

  // An upload that started after the news is believed.
  cache.Put("ANN", ImagesWithCard("newest"), cache.ChangeMark());
  ASSERT_NE(cache.Find("ANN"), nullptr);
  EXPECT_EQ(*cache.Find("ANN")->card->bytes, "newest");
}

TEST(ImageCacheNews, ForgottenNewsCountsAsNewsOfEveryAccount) {
  struct Case {
    const char* what;
    void (*forget)(ImageCache&);
  };
  const Case cases[] = {
      {"missed news", [](ImageCache& cache) { cache.Clear(); }},
      {"too many accounts changed",
       [](ImageCache& cache) {
         for (std::size_t i = 0; i <= kRememberedChanges; ++i)
           cache.Invalidate("N" + std::to_string(i));
       }},
  };
  for (const Case& c : cases) {
    ImageCache cache(kImageCacheBytes);
    const std::uint64_t uploading = cache.ChangeMark();
    c.forget(cache);
    cache.Put("ANN", ImagesWithCard("ann"), uploading);
    EXPECT_EQ(cache.Find("ANN"), nullptr) << c.what;
    cache.Put("ANN", ImagesWithCard("ann"), cache.ChangeMark());
    EXPECT_NE(cache.Find("ANN"), nullptr) << c.what;
  }
}

}  // namespace
}  // namespace quelda::server::testing

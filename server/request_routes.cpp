/*
 * Builds the route table once and finds the route of each request. Credential, Page and Image fill
 * in the lane, body limit and throttle flag of each row, and MakeRoutes lists the rows, adding one
 * upload route for each highlight key with its slot number. FindRoute first compares the path with
 * the rows whose key is a path, then compares the query's first key with the others. When no row
 * matches, the request falls back to a page route for the not-found page. The table and the
 * fallback are function-local statics, built on the first lookup and shared by every later one.
 */
#include "server/request_routes.h"

#include <array>
#include <vector>

#include "document/click_areas.h"
#include "server/request_handler.h"
#include "server/server_limits.h"

namespace quelda::server {
namespace {

using H = RequestHandler;

// Every credential route answers any method, runs on the store-writing lane and is marked as
// carrying a credential, so the throttle and the name check apply. Only the body limit differs
// from route to route.
Route Credential(std::string_view key, std::size_t limit, Route::Handler handler) {
  return {key, Methods::kAny, Lane::kCredential, limit, true, handler};
}
// Page routes all take the small body limit and carry no credential. ResetPage passes kRead so
// that a POST with the same key reaches the credential row listed before it.
Route Page(std::string_view key, Route::Handler handler, Methods methods = Methods::kAny) {
  return {key, methods, Lane::kPage, kMaxSmallBodyBytes, false, handler};
}
// Image routes have no handler. The ImageKind alone decides what is served.
Route Image(std::string_view key, ImageKind image) {
  return {key, Methods::kAny, Lane::kImage, kMaxSmallBodyBytes, false, nullptr, image};
}

// Built once. The order of this list is what sets the highlight slot numbers in MakeRoutes: the
// slot objects come first, then street blocks 1 to kStreetBlocks.
const std::vector<std::string>& HighlightKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all;
    // The ids of the fourteen e-mail and web items in slot order, then the street blocks 1 to 4.
    for (int id : click_area::kSlotObjects) all.push_back("hlight" + std::to_string(id));
    for (int m = 1; m <= click_area::kStreetBlocks; ++m)
      all.push_back("hlight" + std::to_string(m));
    return all;
  }();
  return keys;
}

std::vector<Route> MakeRoutes() {
  std::vector<Route> routes = {
      // Cards as mail readers fetch them, from memory.
      Image("bizcard", ImageKind::kCard),
      Image("icon", ImageKind::kIcon),
      Image("banner", ImageKind::kBanner),
      Image("hlimage", ImageKind::kHighlight),
      Image("click", ImageKind::kClick),
      {"/maps/map.adp", Methods::kAny, Lane::kMapRedirect, kMaxSmallBodyBytes},
      // The program's account requests and deploys.
      Credential("register", kMaxSmallBodyBytes, &H::Register),
      Credential("opaccnow", kMaxSmallBodyBytes, &H::SignIn),
      Credential("passhelp", kMaxSmallBodyBytes, &H::StoreReminder),
      // How often the account's card was seen, day by day (quelda-card stats).
      Credential("stats", kMaxSmallBodyBytes, &H::ViewCountsAnswer),
      Credential("gifimage", kMaxCardImageBytes, &H::Upload),
      Credential("gifinfo", kMaxDescriptionBytes, &H::Upload),
      Credential("bannerimage", kMaxBannerImageBytes, &H::Upload),
      Credential("bannerinfo", kMaxDescriptionBytes, &H::Upload),
      Credential("tpimage", kMaxCardImageBytes, &H::Upload),
      Credential("tpinfo", kMaxTemplateBytes, &H::Upload),
      // Password mails and the form of their link: no credential, but they write.
      {"passsend", Methods::kAny, Lane::kCredential, kMaxSmallBodyBytes, false,
       &H::SendPasswordLink},
      {"reset", Methods::kPost, Lane::kCredential, kMaxSmallBodyBytes, false, &H::ResetPassword},
      Page("reset", &H::ResetPage, Methods::kRead),
      // Pages.
      Page("info", &H::PersonalPage),
      Page("vcard", &H::VcardPage),
      Page("qr", &H::QrCode),
      Page("card", &H::CardTest),
      Page("dispcard", &H::DisplayCard),
      Page("templateinfo", &H::TemplatePage),
      Page("templateimage", &H::TemplatePage),
      Page("templatefile", &H::TemplatePage),
      Page("page", &H::NumberedPage),
      Page("gallery", &H::Gallery),
      Page("galleryimage", &H::Gallery),
      Page("", &H::HelpPage),
      Page("/healthz", &H::Health),
  };
  // Pre-incremented from 0, so the first highlight key gets slot 1, the second gets slot 2, and so
  // on.
  int slot = 0;
  for (const std::string& key : HighlightKeys()) {
    Route upload = Credential(key, kMaxHighlightImageBytes, &H::Upload);
    upload.highlightSlot = ++slot;
    routes.push_back(upload);
  }
  return routes;
}

// kRead accepts every method except POST.
bool Answers(Methods methods, Request::Method method) {
  switch (methods) {
    case Methods::kAny:
      return true;
    case Methods::kRead:
      return method != Request::Method::kPost;
    case Methods::kPost:
      return method == Request::Method::kPost;
  }
  // Reached only if methods holds a value outside the three enumerators.
  return false;
}

}  // namespace

// The static locals are initialised once, on the first call, and C++ makes that initialisation
// thread-safe across the lanes' threads.
const Route& FindRoute(Request::Method method, std::string_view path, std::string_view key) {
  static const std::vector<Route> routes = MakeRoutes();
  static const Route notFound = Page("?", &H::UnknownPage);
  // A few paths have routes of their own; every other request is told apart by its key.
  if (path.size() > 1) {
    for (const Route& route : routes) {
      if (route.key == path && Answers(route.methods, method)) return route;
    }
  }
  // The first row in table order that answers the method wins. A POST with key "reset" reaches
  // ResetPassword, and a GET reaches ResetPage. An empty key matches the help page.
  for (const Route& route : routes) {
    // The starts_with check stops a query key written as "/healthz" from selecting a path route.
    if (route.key == key && !key.starts_with("/") && Answers(route.methods, method)) return route;
  }
  // The fallback is a page-lane route with key "?" and no credential, answered by UnknownPage.
  return notFound;
}

}  // namespace quelda::server

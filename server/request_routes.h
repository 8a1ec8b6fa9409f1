#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "server/http_reply.h"
#include "server/query.h"

namespace quelda::server {

class RequestHandler;
struct Outcome;
struct Route;

// What a handler of the route table gets: its route, the request, its query, its key and the
// normalised account name the key's value gives.
struct RouteCall {
  const Route& route;
  const Request& request;
  const Query& query;
  const std::string& key;
  const std::string& name;
};

// Where a request is answered. Images, redirects and the health answer's network part never wait
// for the database; credential work (the program's account requests, uploads, password mails and
// resets) runs on the thread that writes the store; pages read it on another.
enum class Lane { kImage, kMapRedirect, kCredential, kPage };

// Which image an image route serves.
enum class ImageKind { kNone, kCard, kIcon, kBanner, kHighlight, kClick };

// The methods a route answers; a key may have one route for reading and another for posting.
enum class Methods { kAny, kRead, kPost };

// One row of the route table: every decision about a request that its line and headers allow,
// made in one place before a byte of the body is read.
struct Route {
  using Handler = Outcome (RequestHandler::*)(const RouteCall&);
  std::string_view key;  // the query's first parameter name, or a path starting with "/"
  Methods methods = Methods::kAny;
  Lane lane = Lane::kPage;
  std::size_t bodyLimit = 0;
  bool carriesCredential = false;  // goes through the sign-in throttle; needs a valid name
  Handler handler = nullptr;       // credential and page lanes
  ImageKind image = ImageKind::kNone;
  int highlightSlot = 0;  // for an upload of a highlight image, 1..18
};

// The route of a request: by path for the few addresses outside "/", else by key; unknown keys
// get the route of the "not found" page.
const Route& FindRoute(Request::Method method, std::string_view path, std::string_view key);

}  // namespace quelda::server

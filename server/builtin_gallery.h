#pragma once

#include <string_view>
#include <vector>

namespace quelda::server {

// A design of the built-in template gallery: the template file and its preview image, compiled
// into the server from server/gallery (made by tools/gallery_designs.cpp).
struct BuiltInTemplate {
  std::string_view name;
  std::string_view design;   // the .at file
  std::string_view preview;  // the .gif file
};

// The designs a server shows while its data folder has no templates of its own, by name.
const std::vector<BuiltInTemplate>& BuiltInGallery();

}  // namespace quelda::server

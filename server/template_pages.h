#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/account_store.h"
#include "server/http_reply.h"

// Templates: the public gallery (files an operator puts into DATA/templates: NAME.at with an
// optional preview NAME.gif; while that folder holds none, the built-in designs) and each
// account's private template.
namespace quelda::server {

struct PublicTemplate {
  std::string name;  // letters, digits, "-" and "_" only
  bool hasPreview = false;
};

std::vector<PublicTemplate> PublicTemplates(const std::filesystem::path& folder);
// "?page=1200"
Reply GalleryPage(const std::vector<PublicTemplate>& templates);
// "?gallery=NAME" (the .at file) and "?galleryimage=NAME" (its preview).
Reply PublicTemplateReply(const std::filesystem::path& folder, const std::string& name,
                          bool preview, const Request& request);

// "?templateinfo=NAME", "?templateimage=NAME", "?templatefile=NAME".
Reply TemplateInfoPage(const std::string& name, bool hasImage, bool hasDescription);
Reply TemplateImageReply(const std::optional<StoredFile>& image, const Request& request);
Reply TemplateFileReply(const std::string& name, const std::optional<StoredFile>& description);

}  // namespace quelda::server

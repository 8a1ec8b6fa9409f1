/*
 * Serves card design templates: a gallery page of public designs, their .at downloads and .gif
 * previews, and the page, picture and file of a user's private design. Public designs come from
 * the operator's folder. Only while that folder holds no valid .at file do the built-in designs
 * stand in, both in the list and when a single file is served. A name must pass IsSafeFileName
 * before it becomes a file path, and names shown on the pages are HTML-escaped.
 */
#include "server/template_pages.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "server/builtin_gallery.h"
#include "server/card_pages.h"
#include "server/image_cache.h"
#include "server/safe_links.h"
#include "server/server_limits.h"

namespace quelda::server {
namespace {

constexpr const char* kTemplateType = "application/x-quelda-template";
constexpr std::size_t kMaxGalleryEntries = 500;

// Allows 1 to 64 letters, digits, '-' and '_'. A name can therefore hold no dot or slash and stays
// inside the folder when joined with an extension.
bool IsSafeFileName(const std::string& name) {
  return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
  });
}

// Checks the size before reading anything, so a file above kMaxTemplateBytes, or one whose size
// cannot be read, gives nullopt without being loaded.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error || size > kMaxTemplateBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return std::nullopt;
  return bytes;
}

// Names the download after the template with the .at extension and marks it no-cache.
Reply TemplateDownload(const std::string& fileName, std::string bytes) {
  return MakeReply(200, kTemplateType, std::move(bytes),
                   {{"Content-Disposition", "attachment; filename=\"" + fileName + ".at\""},
                    {"Cache-Control", "no-cache, max-age=0"}});
}

// "Blue_Waves" is shown as "Blue Waves".
std::string DisplayName(std::string name) {
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

// The operator's own templates in the folder.
std::vector<PublicTemplate> FolderTemplates(const std::filesystem::path& folder) {
  std::vector<PublicTemplate> templates;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (templates.size() >= kMaxGalleryEntries) break;
    const std::filesystem::path& path = entry.path();
    const std::string stem = path.stem().string();
    if (path.extension() != ".at" || !IsSafeFileName(stem)) continue;
    templates.push_back({stem, std::filesystem::exists(folder / (stem + ".gif"), error)});
  }
  std::sort(templates.begin(), templates.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  return templates;
}

std::optional<std::string> BuiltInFile(const std::string& name, bool preview) {
  for (const BuiltInTemplate& design : BuiltInGallery())
    if (design.name == name) return std::string(preview ? design.preview : design.design);
  return std::nullopt;
}

}  // namespace

// The built-in designs fill in only when the folder yields no entry; for them, hasPreview means
// the design has preview bytes.
std::vector<PublicTemplate> PublicTemplates(const std::filesystem::path& folder) {
  std::vector<PublicTemplate> templates = FolderTemplates(folder);
  if (!templates.empty()) return templates;
  for (const BuiltInTemplate& design : BuiltInGallery())
    templates.push_back({std::string(design.name), !design.preview.empty()});
  return templates;
}

// Escapes each name both for the visible title and for the query string; underscores show as
// blanks in the titles.
Reply GalleryPage(const std::vector<PublicTemplate>& templates) {
  std::string body =
      "<h1>Card designs</h1>\n<p class=\"sub\">Choose a design: the program opens it and fills in "
      "your details.</p>\n";
  if (templates.empty()) body += "<p>No designs have been published yet.</p>";
  body += "<ul class=\"grid\">";
  for (const PublicTemplate& entry : templates) {
    const std::string file = EscapeHtml(entry.name);
    const std::string title = EscapeHtml(DisplayName(entry.name));
    body += "<li class=\"panel\"><div class=\"preview\">";
    body += entry.hasPreview
                ? "<img src=\"?galleryimage=" + file +
                      "\" loading=\"lazy\" alt=\"Preview of the design " + title + "\">"
                : "<span class=\"sub\">No preview</span>";
    body += "</div><h2>" + title + "</h2><a class=\"button\" href=\"?gallery=" + file +
            "\" type=\"" + kTemplateType + "\" aria-label=\"Use the design " + title +
            "\">Use this design</a></li>";
  }
  body += "</ul>";
  return PageReply(200, "Card designs", body);
}

Reply PublicTemplateReply(const std::filesystem::path& folder, const std::string& name,
                          bool preview, const Request& request) {
  // The name check comes before any file access, and a rejected name gets the same not-found page
  // as a missing one.
  if (!IsSafeFileName(name)) return NotFoundPage("There is no such template.");
  // The built-in designs stand in for the folder's only while it has none of its own.
  const std::optional<std::string> bytes =
      FolderTemplates(folder).empty() ? BuiltInFile(name, preview)
                                      : ReadSmallFile(folder / (name + (preview ? ".gif" : ".at")));
  if (!bytes) return NotFoundPage("There is no such template.");
  if (preview) return ServeImage(*CachedImage::Make(*bytes, 946684800), request);
  return TemplateDownload(name, *bytes);
}

// With neither a picture nor a description there is nothing to show, so the answer is not found.
Reply TemplateInfoPage(const std::string& name, bool hasImage, bool hasDescription) {
  if (!hasImage && !hasDescription)
    return NotFoundPage("There is no private template for this name.");
  const std::string who = NameParameter(name);
  std::string body = "<h1>Private design of " + EscapeHtml(name) +
                     "</h1>\n<p class=\"sub\">A design shared by its owner.</p>\n"
                     "<div class=\"panel single\">";
  if (hasImage) {
    body += "<p class=\"preview\"><img src=\"?templateimage=" + who +
            "\" alt=\"Preview of the design\"></p>";
  }
  if (hasDescription) {
    body += "<p><a class=\"button\" href=\"?templatefile=" + who + "\" type=\"" + kTemplateType +
            "\">Use this design</a></p>";
  }
  return PageReply(200, "Private design of " + EscapeHtml(name), body + "</div>");
}

Reply TemplateImageReply(const std::optional<StoredFile>& image, const Request& request) {
  if (!image) return NotFoundPage("There is no template picture.");
  return ServeImage(*CachedImage::Make(image->bytes, image->time), request);
}

Reply TemplateFileReply(const std::string& name, const std::optional<StoredFile>& description) {
  if (!description) return NotFoundPage("There is no private template for this name.");
  return TemplateDownload(name, description->bytes);
}

}  // namespace quelda::server

#include "server/qr_code.h"

#include <qrencode.h>

#include <memory>

#include "server/card_pages.h"
#include "server/info_page.h"
#include "server/vcard.h"

namespace quelda::server {
namespace {

constexpr int kQuietZone = 4;  // modules of white around the symbol, as readers expect

struct QrFree {
  void operator()(QRcode* code) const { QRcode_free(code); }
};
using QrPointer = std::unique_ptr<QRcode, QrFree>;

QrPointer Encode(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  // Medium error correction survives a scratched screen; a long vCard still fits with low.
  for (QRecLevel level : {QR_ECLEVEL_M, QR_ECLEVEL_L}) {
    if (QRcode* code = QRcode_encodeData(size, data, 0, level)) return QrPointer(code);
  }
  return nullptr;
}

// One path of horizontal runs of dark modules: far smaller than a square per module.
std::string DarkModulesPath(const QRcode& code) {
  std::string path;
  for (int y = 0; y < code.width; ++y) {
    int x = 0;
    while (x < code.width) {
      const auto dark = [&](int at) { return (code.data[y * code.width + at] & 1) != 0; };
      if (!dark(x)) {
        ++x;
        continue;
      }
      int run = 1;
      while (x + run < code.width && dark(x + run)) ++run;
      path += "M" + std::to_string(x + kQuietZone) + " " + std::to_string(y + kQuietZone) + "h" +
              std::to_string(run) + "v1h-" + std::to_string(run) + "z";
      x += run;
    }
  }
  return path;
}

}  // namespace

std::optional<std::string> QrCodeSvg(std::string_view bytes, int moduleSize) {
  if (bytes.empty()) return std::nullopt;
  const QrPointer code = Encode(bytes);
  if (!code) return std::nullopt;
  const std::string side = std::to_string(code->width + 2 * kQuietZone);
  const std::string pixels = std::to_string((code->width + 2 * kQuietZone) * moduleSize);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + side + " " + side +
         "\" width=\"" + pixels + "\" height=\"" + pixels +
         "\" shape-rendering=\"crispEdges\"><rect width=\"" + side + "\" height=\"" + side +
         "\" fill=\"#fff\"/><path fill=\"#000\" d=\"" + DarkModulesPath(*code) + "\"/></svg>\n";
}

Reply QrCodeReply(const CardDocument* description) {
  if (description == nullptr || !VcardAllowed(*description))
    return NotFoundPage("There is no vCard for this name.");
  const std::optional<std::string> svg = QrCodeSvg(BuildVcard(*description));
  if (!svg) return NotFoundPage("This vCard is too long for a QR code.");
  // Opened on its own, an SVG is a document of our origin: it may load and run nothing.
  return MakeReply(200, "image/svg+xml", *svg,
                   {{"Content-Security-Policy", "default-src 'none'"},
                    {"Cache-Control", "no-cache, max-age=0"}});
}

}  // namespace quelda::server

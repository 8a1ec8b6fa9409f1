// The card reader on hostile bytes, in both modes; what it accepts must write back and read again
// to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "document/card_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (bool templateMode : {false, true}) {
    quelda::CardDocument info;
    if (!info.ReadDocument(data, size, templateMode)) continue;
    const std::vector<std::uint8_t> written = info.WriteDocument(false);
    quelda::CardDocument again;
    if (!again.ReadDocument(written.data(), written.size(), false)) std::abort();
    if (again.WriteDocument(false) != written) std::abort();
    info.WriteUpload();
    info.WriteDocument(true);
  }
  return 0;
}

// Feeds arbitrary bytes to the metafile reader. Whatever it accepts must respect the reader's
// limits; whatever it refuses must say why.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "metafile/metafile_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quelda::MetafileParseResult result = quelda::ParseMetafile(std::span(data, size));
  if (!result) {
    if (result.error.empty()) std::abort();
    return 0;
  }
  const quelda::Metafile& metafile = *result.metafile;
  if (metafile.width < 0 || metafile.height < 0 ||
      metafile.width > quelda::kMaxMetafilePictureSide ||
      metafile.height > quelda::kMaxMetafilePictureSide ||
      metafile.object_slots > quelda::kMaxMetafileObjectSlots ||
      metafile.commands.size() > quelda::kMaxMetafileRecords)
    std::abort();
  return 0;
}

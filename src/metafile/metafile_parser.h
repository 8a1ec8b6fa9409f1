#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "metafile/metafile_commands.h"

namespace quelda {

// Limits of the metafile reader. Every list it builds is also bounded by the bytes that describe
// it; these caps keep hostile files from asking for huge object tables, endless record chains or
// a picture too large for a card.
constexpr std::size_t kMaxMetafileRecords = 1'000'000;
constexpr std::uint32_t kMaxMetafileObjectSlots = 65'535;
constexpr int kMaxMetafilePictureSide = 8192;
// Pixels of all the bitmaps of one metafile together (a run-length DIB can describe a huge
// picture in a few bytes).
constexpr std::int64_t kMaxMetafileBitmapPixels = std::int64_t{1} << 25;

enum class MetafileFormat { kWmf, kEmf };

// A metafile read into drawing commands.
//
// Damaged files: the headers must be sound, otherwise the file is refused. A record that does not
// fit the file or contradicts itself (a count past its record, an object slot outside the table)
// ends the reading there: the commands before it are kept and drawn, `damage` says what was wrong.
struct Metafile {
  MetafileFormat format = MetafileFormat::kEmf;

  // The picture's size in pixels at 96 per inch; 0 by 0 for a metafile that gives no size (a WMF
  // without the placeable header, an EMF with an empty frame), which makes an empty picture.
  int width = 0;
  int height = 0;

  // Playback geometry. Commands draw in logical units that the mapping mode and the window and
  // viewport turn into device units; `frame` is the part of device space that fills the picture.
  // For EMF the device is the reference device that recorded the file, for a placeable WMF it is
  // the space of the placeable header's bounding box.
  double frame_left = 0, frame_top = 0, frame_right = 0, frame_bottom = 0;
  double device_pixels_per_mm_x = 96 / 25.4;  // for the metric and English mapping modes
  double device_pixels_per_mm_y = 96 / 25.4;
  // The mapping before the first record. EMF starts in the text mode with unit extents; a WMF
  // starts anisotropic with window and viewport both the bounding box, and its viewport belongs
  // to the player: the file's viewport records are ignored.
  int initial_map_mode = 1;
  metafile::Point initial_origin;
  metafile::Point initial_extent{1, 1};
  bool viewport_is_fixed = false;

  std::uint32_t object_slots = 0;
  std::vector<metafile::Command> commands;
  std::string damage;  // empty when every record was read
};

struct MetafileParseResult {
  std::optional<Metafile> metafile;  // set on success
  std::string error;                 // why the file was refused
  explicit operator bool() const { return metafile.has_value(); }
};

// Recognises WMF (with or without the placeable header) and EMF by their headers and reads them.
// Never crashes on damaged or hostile input; see Metafile for what happens to damaged records.
MetafileParseResult ParseMetafile(std::span<const std::uint8_t> file);

}  // namespace quelda

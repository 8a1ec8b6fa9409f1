#pragma once

#include <QPointF>
#include <QTransform>

#include "metafile/metafile_commands.h"
#include "metafile/metafile_parser.h"

namespace quelda {

// The window-to-viewport part of a metafile's device context: mapping mode, origins and
// extents, and the changes the records make to them.
struct MetafileMapping {
  int mode = 1;
  QPointF window_origin{0, 0};
  QPointF window_extent{1, 1};
  QPointF viewport_origin{0, 0};
  QPointF viewport_extent{1, 1};

  static MetafileMapping Initial(const Metafile& metafile);

  // Applies a record; viewport records are ignored when the player owns the viewport.
  void Apply(const metafile::SetMapping& change, bool viewport_is_fixed);
  void Apply(const metafile::ScaleExtent& change, bool viewport_is_fixed);

  // Page space (after the world transform) to device space.
  QTransform PageToDevice(const Metafile& metafile) const;
};

// Device space to the picture: the metafile's frame fills the whole picture.
QTransform DeviceToPicture(const Metafile& metafile, int width, int height);

}  // namespace quelda

#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>

#include "metafile/metafile_commands.h"

namespace quelda {

QColor ToQColor(ColorRef color);

// The pen in logical units; the painter's transform scales it. A zero width, or a cosmetic
// pen, draws one picture pixel wide.
QPen ToQPen(const metafile::Pen& pen);

// Hatched brushes come with their background colour when the background mode is opaque; that
// background is drawn separately by the player.
QBrush ToQBrush(const metafile::Brush& brush);

// The font for a character height of `em_pixels` picture pixels on a device of `dots_per_inch`
// (sizes go through fractional points, since pixel sizes are whole). The face resolves through
// the system's font configuration (Arial becomes a metric-compatible face where installed).
QFont ToQFont(const metafile::Font& font, double em_pixels, double dots_per_inch);

// How much of a font's cell height (its logical font height when positive) is character
// height, for the face and style of `font`.
double EmPerCellHeight(const metafile::Font& font);

}  // namespace quelda

#pragma once

#include <QImage>
#include <QSize>

namespace quelda {

class InsertPanelState;

// The insert-picture panel's preview: white, with the picture at the chosen scale at its top-left
// corner (as picture) or repeated over it as the card background repeats it (as background), and
// the card's outline where the panel's state asks for it.
QImage RenderInsertPreview(const InsertPanelState& state, QSize size);

}  // namespace quelda

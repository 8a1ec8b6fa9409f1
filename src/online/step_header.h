#pragma once

#include <QString>

class QLabel;

namespace quelda {

class ColourStrip;
class PanelButton;

// The check mark beside a step's button once the step is done.
inline constexpr int kStepCheckMarkSize = 14;

// The header of Step 2 and Step 3: a coloured strip with the step's bold caption and one button
// centred under it. The caption lets clicks through to the strip.
QLabel* NewStepCaption(const QString& text, ColourStrip& header);

// Places the header across `width`: the caption on top and the button under it, as wide as its bold
// caption (plus the check mark when `withMark`). Returns the header's height; `leastWidth` becomes
// the width the step needs.
int LayOutStepHeader(ColourStrip& header, QLabel& caption, PanelButton& button, int width,
                     bool withMark, int& leastWidth);

}  // namespace quelda

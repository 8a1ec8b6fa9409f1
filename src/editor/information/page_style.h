#pragma once

class QGridLayout;
class QLineEdit;

namespace quelda {

class WindowColours;

// The common look of the information pages' rows: the first row 20 pixels from the top, 2
// pixels between rows; text boxes in window colour 120.
void StyleRowGrid(QGridLayout& grid);
void StyleTextBox(QLineEdit& box, const WindowColours& colours);
// Gives a text box the focus with the cursor after its text.
void FocusAtEnd(QLineEdit& box);

}  // namespace quelda

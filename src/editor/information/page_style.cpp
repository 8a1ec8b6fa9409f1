/*
 * Styling helpers shared by the information pages' row grids and text boxes; column 1 of a row
 * grid takes the spare width, and text boxes get the input colour as their background.
 */
#include "editor/information/page_style.h"

#include <QGridLayout>
#include <QLineEdit>

#include "document/window_colours.h"
#include "panels/ui_colours.h"

namespace quelda {

namespace {

constexpr int kFirstRowTop = 20;
constexpr int kRowGap = 2;
constexpr int kSideMargin = 6;

}  // namespace

void StyleRowGrid(QGridLayout& grid) {
  grid.setContentsMargins(kSideMargin, kFirstRowTop, kSideMargin, kSideMargin);
  grid.setVerticalSpacing(kRowGap);
  grid.setHorizontalSpacing(4);
  grid.setColumnStretch(1, 1);
}

void StyleTextBox(QLineEdit& box, const WindowColours& colours) {
  box.setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }")
                        .arg(ToQColor(colours.Get(colour_slot::kInput)).name()));
}

void FocusAtEnd(QLineEdit& box) {
  box.setFocus();
  // end(false) moves the cursor after the text without selecting it.
  box.end(false);
}

}  // namespace quelda

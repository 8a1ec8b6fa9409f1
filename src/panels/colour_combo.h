#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

#include "panels/colour_list.h"

namespace quelda {

class TextTable;

// How one item of the colour list looks: a white row (silver when selected) with a framed
// swatch of its colour and its name; "Customize..." without a swatch.
class ColourItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The style bar's colour list, drawn by the program: its items come from a ColourList, and its
// face (window colour 119) shows the chosen item's swatch and name.
class ColourCombo : public QComboBox {
 public:
  ColourCombo(const TextTable& texts, ColorRef face, QWidget* parent = nullptr);

  // Fills the items from the list's entries; the selection is kept by index when it still exists.
  void ShowEntries(const ColourList& list);

  // The item height for the list's font: 18 pixels at 10 points, 20 at 12, 16 otherwise.
  static int ItemHeight(int pointSize);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TextTable& texts_;
  ColorRef face_;
};

}  // namespace quelda

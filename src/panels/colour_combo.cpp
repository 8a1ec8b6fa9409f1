/*
 * Draws the colour combo box and its item rows with the program's own swatches. ShowEntries copies
 * each ColourList entry into item data roles. LookOf reads those roles back into an ItemLook, and
 * DrawItem paints that look. The delegate calls DrawItem for each row of the drop-down list. The
 * combo's paintEvent lets the style draw the frame without text, then calls DrawItem over the edit
 * field.
 */
#include "panels/colour_combo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "panels/main_window_services.h"
#include "panels/ui_colours.h"

namespace quelda {

namespace {

// Item data roles that ShowEntries writes and LookOf reads.
constexpr int kColourRole = Qt::UserRole;
constexpr int kHasColourRole = Qt::UserRole + 1;
constexpr int kIsCustomizeRole = Qt::UserRole + 2;
constexpr int kSwatchLeft = 3;
constexpr int kSwatchRight = 21;
constexpr int kSwatchInset = 3;
constexpr int kTextGap = 8;
constexpr ColorRef kItemBackground = 0xFFFFFF;
constexpr ColorRef kSelectedBackground = 0xC0C0C0;
constexpr ColorRef kUnreadableSwatch = 0xFFFFFF;

struct ItemLook {
  QString name;
  bool customize = false;
  bool hasSwatch = true;
  ColorRef colour = kUnreadableSwatch;
};

ItemLook LookOf(const QModelIndex& index) {
  ItemLook look;
  look.name = index.data(Qt::DisplayRole).toString();
  look.customize = index.data(kIsCustomizeRole).toBool();
  look.hasSwatch = !look.customize;
  // Without a colour the swatch stays white.
  if (index.data(kHasColourRole).toBool())
    look.colour = static_cast<ColorRef>(index.data(kColourRole).toInt());
  return look;
}

// Draws an item or the face: background, swatch framed in black, name in black.
void DrawItem(QPainter& painter, const QRect& rect, const ItemLook& look, ColorRef background,
              int pointSize) {
  painter.fillRect(rect, ToQColor(background));
  const QRect swatch(rect.left() + kSwatchLeft, rect.top() + kSwatchInset,
                     kSwatchRight - kSwatchLeft, rect.height() - 2 * kSwatchInset);
  if (look.hasSwatch) {
    painter.fillRect(swatch, ToQColor(look.colour));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // Shrinking by one pixel keeps the one-pixel outline inside the filled swatch.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
  }
  const int textTop = swatch.top() - (pointSize == 8 ? 1 : 3);
  // The "Customize..." text starts where a swatch would; the other names start 8 pixels right of
  // the swatch, at x + 29.
  const int textLeft = look.customize ? swatch.left() : swatch.right() + 1 + kTextGap;
  painter.setPen(Qt::black);
  painter.drawText(QRect(textLeft, textTop, rect.right() - textLeft, rect.bottom() - textTop),
                   Qt::AlignLeft | Qt::AlignVCenter, look.name);
}

}  // namespace

int ColourCombo::ItemHeight(int pointSize) {
  if (pointSize == 10) return 18;
  if (pointSize == 12) return 20;
  return 16;
}

void ColourItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  // The painter is saved and restored so the font change does not carry over to the next row.
  painter->save();
  painter->setFont(option.font);
  DrawItem(*painter, option.rect, LookOf(index), selected ? kSelectedBackground : kItemBackground,
           option.font.pointSize());
  painter->restore();
}

QSize ColourItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(ColourCombo::ItemHeight(option.font.pointSize()));
  return size;
}

ColourCombo::ColourCombo(const TextTable& texts, ColorRef face, QWidget* parent)
    : QComboBox(parent), texts_(texts), face_(face) {
  setItemDelegate(new ColourItemDelegate(this));
}

void ColourCombo::ShowEntries(const ColourList& list) {
  const int selected = currentIndex();
  clear();
  for (const ColourList::Entry& entry : list.Entries()) {
    addItem(TextOf(texts_, entry.textId));
    const int item = count() - 1;
    setItemData(item, entry.colour.has_value(), kHasColourRole);
    // Colour 0 is stored for entries without a colour; the flag above tells it apart from black.
    setItemData(item, static_cast<int>(entry.colour.value_or(0)), kColourRole);
    setItemData(item, entry.kind == ColourList::Kind::kCustomize, kIsCustomizeRole);
  }
  // A kept index that is now out of range leaves nothing selected.
  setCurrentIndex(selected < count() ? selected : -1);
}

void ColourCombo::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // With the text cleared, the style draws only the frame and arrow, and DrawItem then paints the
  // face.
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  ItemLook look;
  if (currentIndex() >= 0) {
    look = LookOf(model()->index(currentIndex(), modelColumn()));
  } else {
    look.name = TextOf(texts_, ColourList::kCustomText);
    look.hasSwatch = false;
  }
  painter.setFont(font());
  DrawItem(painter, field, look, face_, font().pointSize());
}

}  // namespace quelda

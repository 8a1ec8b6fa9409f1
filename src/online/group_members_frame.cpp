/*
 * Builds and lays out the members frame: two pane columns with a heading over each, a
 * single-column grid of kRows rows in the left one, and a coloured strip of bold buttons along the
 * bottom. The constructor makes every child and wires Add and Modify to open the member panels
 * through the panel host, then calls Initialise. Initialise takes fonts and captions from the text
 * table and colours from the document's window colours, then lays out. resizeEvent lays out again,
 * and the event filter turns Enter in the grid into a move to the next row.
 */
#include "online/group_members_frame.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

#include "panels/colour_strip.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"

namespace quelda {

namespace {

// Text-table ids for the two headings and the three button captions, looked up through TextOf on
// each Initialise.
constexpr int kTextPreviewHeading = 3099;
constexpr int kTextMembersHeading = 3100;
constexpr int kTextAdd = 3101;
constexpr int kTextDelete = 3102;
constexpr int kTextModify = 3103;

// Pixel sizes for LayOut. A button is the bold line height plus kButtonExtraHeight, and the strip
// is a button plus kStripExtra.
constexpr int kMargin = 8;
constexpr int kHeadingExtra = 12;
constexpr int kRowExtra = 4;
constexpr int kButtonPadding = 32;
constexpr int kButtonExtraHeight = 9;
constexpr int kButtonSpacing = 10;
constexpr int kStripExtra = 16;

// Sets one palette role and turns on auto-fill; a child QWidget does not paint its Window role
// without setAutoFillBackground, so the colour would not show.
void SetFill(QWidget& widget, QPalette::ColorRole role, ColorRef colour) {
  QPalette palette = widget.palette();
  palette.setColor(role, ToQColor(colour));
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
}

}  // namespace

GroupMembersFrame::GroupMembersFrame(InterfaceContext& ui, DocumentAccess& document,
                                     PanelHost& panels, QWidget* parent)
    : QWidget(parent), ui_(ui), document_(document), panels_(panels) {
  // Every child is parented to the frame or to one of its columns, so Qt deletes them all with the
  // frame.
  left_ = new QWidget(this);
  right_ = new QWidget(this);
  membersHeading_ = new QLabel(left_);
  previewHeading_ = new QLabel(right_);
  for (QLabel* heading : {membersHeading_, previewHeading_})
    heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  // Headers are hidden, selection takes whole rows one at a time, and editing is off, so the grid
  // can only show a selected row.
  grid_ = new QTableWidget(kRows, 1, left_);
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The filter lets eventFilter see the grid's key presses before the grid itself handles them.
  grid_->installEventFilter(this);

  // The spare button is made, styled and coloured like the others but stays hidden; LayOut never
  // places it.
  strip_ = new ColourStrip(0, this);
  add_ = new PanelButton(0, strip_);
  delete_ = new PanelButton(0, strip_);
  modify_ = new PanelButton(0, strip_);
  spare_ = new PanelButton(0, strip_);
  spare_->hide();
  for (PanelButton* button : {add_, delete_, modify_, spare_}) {
    button->SetBold(true);
    looks_.Add(*button);
  }
  // Delete gets no click handler here.
  add_->onClick = [this] { AddClick(); };
  modify_->onClick = [this] { ModifyClick(); };
  // Runs last, once every child it sets up exists.
  Initialise();
}

void GroupMembersFrame::Initialise() {
  const TextTable& texts = ui_.Texts();
  // Resets every descendant, found recursively, to the application font, so a font change since
  // the last showing reaches all of them.
  for (QWidget* control : findChildren<QWidget*>()) control->setFont(QApplication::font());
  membersHeading_->setText(TextOf(texts, kTextMembersHeading));
  previewHeading_->setText(TextOf(texts, kTextPreviewHeading));
  add_->SetCaption(TextOf(texts, kTextAdd));
  delete_->SetCaption(TextOf(texts, kTextDelete));
  modify_->SetCaption(TextOf(texts, kTextModify));
  // Captions must be set before LayOut, because LayOut measures each caption to size its button.
  Colour();
  LayOut();
}

// Strips and borders in the background colour, the two columns as panes, the grid as a list
// face, the buttons as strip buttons.
void GroupMembersFrame::Colour() {
  // Read afresh on each call, so a change to the document's window colours shows at the next
  // Initialise.
  const WindowColours& colours = document_.Preferences().windowColours;
  SetFill(*this, QPalette::Window, colours.Get(colour_slot::kBackground));
  SetFill(*left_, QPalette::Window, colours.Get(colour_slot::kPane));
  SetFill(*right_, QPalette::Window, colours.Get(colour_slot::kPane));
  SetFill(*grid_, QPalette::Base, colours.Get(colour_slot::kHint));
  strip_->SetColour(colours.Get(colour_slot::kStrip));
  for (PanelButton* button : {add_, delete_, modify_, spare_})
    button->SetFace(colours.Get(colour_slot::kStripButton));
}

void GroupMembersFrame::LayOut() {
  // Measured in bold because the strip buttons are bold. With a bold line height of 16, a button
  // is 25 high and the strip is 41.
  QFont bold = QApplication::font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int buttonHeight = metrics.height() + kButtonExtraHeight;
  const int stripHeight = buttonHeight + kStripExtra;
  // The strip takes the bottom, and the two columns share what is left. The std::max calls keep
  // every size at zero or above while the frame is tiny.
  const int areaHeight = std::max(0, height() - stripHeight);
  // Three margins come out of the width (left, between, right) and the rest is halved. A width of
  // 640 gives columns of 308, and the right one starts at 324.
  const int columnWidth = std::max(0, (width() - 3 * kMargin) / 2);
  left_->setGeometry(kMargin, kMargin, columnWidth, std::max(0, areaHeight - 2 * kMargin));
  right_->setGeometry(2 * kMargin + columnWidth, kMargin, columnWidth,
                      std::max(0, areaHeight - 2 * kMargin));
  const int headingHeight = QFontMetrics(membersHeading_->font()).height() + kHeadingExtra;
  membersHeading_->setGeometry(kMargin, 0, columnWidth - 2 * kMargin, headingHeight);
  previewHeading_->setGeometry(kMargin, 0, columnWidth - 2 * kMargin, headingHeight);
  // The grid fills the left column below the heading, from edge to edge.
  grid_->setGeometry(0, headingHeight, columnWidth, std::max(0, left_->height() - headingHeight));
  // One column across the grid beside its scroll bar; rows as high as a bold line + 4.
  grid_->setColumnWidth(
      0, std::max(0, grid_->width() - grid_->verticalScrollBar()->sizeHint().width() -
                         2 * grid_->frameWidth()));
  // "Wg" takes in both a tall letter and a descender, so a row fits a full bold line plus
  // kRowExtra.
  const int rowHeight = metrics.boundingRect(QStringLiteral("Wg")).height() + kRowExtra;
  for (int row = 0; row < kRows; ++row) grid_->setRowHeight(row, rowHeight);

  // The strip spans the full width at the foot. With the example heights, buttons sit at (41 - 25)
  // / 2 = 8 from its top.
  strip_->setGeometry(0, areaHeight, width(), stripHeight);
  int left = kMargin;
  const int top = (stripHeight - buttonHeight) / 2;
  // Buttons run left to right, each as wide as its bold caption plus kButtonPadding, with
  // kButtonSpacing between them.
  for (PanelButton* button : {add_, delete_, modify_}) {
    const int buttonWidth = metrics.horizontalAdvance(button->Caption()) + kButtonPadding;
    button->setGeometry(left, top, buttonWidth, buttonHeight);
    left += buttonWidth + kButtonSpacing;
  }
}

void GroupMembersFrame::AddClick() { panels_.ShowPanel(PanelKind::kAddGroupMember); }

void GroupMembersFrame::ModifyClick() { panels_.ShowPanel(PanelKind::kModifyGroupMember); }

// With no current row (-1), or on the last row, this goes back to row 0. Row 5 goes to 6, and row
// 99 goes to 0.
void GroupMembersFrame::NextRow() {
  const int current = grid_->currentRow();
  grid_->selectRow(current < 0 || current + 1 >= kRows ? 0 : current + 1);
}

bool GroupMembersFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      NextRow();
      // Consumes the key, so the grid never acts on Enter itself.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void GroupMembersFrame::resizeEvent(QResizeEvent* event) {
  // The base handler runs first, so width() and height() already hold the new size when LayOut
  // reads them.
  QWidget::resizeEvent(event);
  LayOut();
}

}  // namespace quelda

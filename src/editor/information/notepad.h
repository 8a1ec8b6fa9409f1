#pragma once

#include <QLineEdit>
#include <functional>
#include <vector>

#include "editor/information/information_page.h"
#include "editor/information/notepad_rows.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace quelda {

class LockButton;
struct InformationContext;

// One row of the notepad: Enter moves on, Ctrl+Z takes back the row's changes.
class NotepadRowBox final : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::function<void()> onFocusIn;
  std::function<void()> onEnter;
  std::function<void()> onUndo;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// The free lines: a grid of 100 rows, each a line of text on the card (the Miscellaneous section
// of a card, or the lines of a banner), with an Undo of the current row's changes and a lock that
// brings back the selected line when it is hidden.
class Notepad final : public InformationPage {
  Q_OBJECT

 public:
  static constexpr int kCardLines = 1;
  static constexpr int kBannerLines = 2;

  Notepad(int purpose, InformationContext& context, QWidget* parent = nullptr);

  void Reload() override;
  void RefreshLocks() override;

  int CurrentRow() const { return currentRow_; }
  NotepadRowBox* RowBox(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  QPushButton* UndoButton() const { return undoButton_; }
  LockButton* Lock() const { return lock_; }
  QScrollArea* Grid() const { return grid_; }

  // What the widgets report.
  void SelectRow(int row);
  void RowEdited(int row);
  void Undo();
  void NextRow();
  void LockClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  NotepadRowBox* NewRow(int row, QWidget* parent);

  InformationContext& context_;
  std::vector<NotepadRowBox*> rows_;
  QScrollArea* grid_;
  QPushButton* undoButton_;
  LockButton* lock_;
  NotepadUndo undo_;
  int currentRow_ = -1;
};

}  // namespace quelda

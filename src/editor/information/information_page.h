#pragma once

#include <QWidget>

namespace quelda {

// A page of the information pane. All its state is in the document, so it can read itself
// again at any time: after undo or redo, or when another view changed an item or a line.
class InformationPage : public QWidget {
 public:
  using QWidget::QWidget;
  // Fills every box and list from the document again, storing nothing.
  virtual void Reload() = 0;
  // Shows the lock buttons of the lines that are hidden on the card.
  virtual void RefreshLocks() = 0;
};

}  // namespace quelda

#pragma once

#include <QLabel>
#include <QObject>
#include <functional>
#include <map>

#include "imaging/bitmap.h"

namespace quelda {

// The read-only help pane beside a panel's controls: it shows the text of the control under the
// pointer. Texts are looked up when the pointer arrives, so a changed text table shows at once.
class HintPane : public QLabel {
 public:
  using TextSource = std::function<QString(int textId)>;

  HintPane(ColorRef colour, TextSource texts, QWidget* parent = nullptr);
  void SetColour(ColorRef colour);
  // Shows the text when the pointer enters the control.
  void Attach(QWidget& control, int textId);
  void ShowText(int textId);
  int ShownTextId() const { return shownTextId_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TextSource texts_;
  std::map<QObject*, int> textOf_;
  int shownTextId_ = 0;
};

}  // namespace quelda

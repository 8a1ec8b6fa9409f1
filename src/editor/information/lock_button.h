#pragma once

#include <QToolButton>

namespace quelda {

// The red lock beside a text box whose card line is hidden; a click brings the line back.
class LockButton final : public QToolButton {
 public:
  // The width a text box gives up while the lock is shown.
  static constexpr int kWidth = 32;
  explicit LockButton(QWidget* parent = nullptr);
};

}  // namespace quelda

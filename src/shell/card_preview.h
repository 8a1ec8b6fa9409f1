#pragma once

#include <QWidget>

namespace quelda {

class TUserInfo;

// Shows the open card as it will look: background, lines and pictures, with a black frame.
// The editing canvas replaces it on page one once it exists.
class CardPreview final : public QWidget {
 public:
  explicit CardPreview(const TUserInfo& info, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TUserInfo& info_;
};

}  // namespace quelda

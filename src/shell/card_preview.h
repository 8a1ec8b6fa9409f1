#pragma once

#include <QWidget>

namespace quelda {

class TUserInfo;

// Shows the open card as correspondents will see it: page one's card when the program has no
// canvas builder.
class CardPreview final : public QWidget {
 public:
  explicit CardPreview(TUserInfo& info, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TUserInfo& info_;
};

}  // namespace quelda

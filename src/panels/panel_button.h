#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <vector>

#include "imaging/bitmap.h"

namespace quelda {

// A button drawn as a panel with bevels, as every button of the program looks: raised inner
// bevel inside a lowered outer one; under the pointer the outer bevel goes and the button seems to
// rise; pressed, it sinks. A dimmed button shows a grey caption and its dimmed picture and ignores
// the pointer.
class PanelButton : public QWidget {
 public:
  enum class Look { kNormal, kRisen, kSunk };
  enum class PictureSide { kLeft, kRight };

  PanelButton(ColorRef face, QWidget* parent = nullptr);

  void SetCaption(const QString& caption);
  QString Caption() const { return caption_; }
  void SetBold(bool bold);
  void SetFace(ColorRef face);
  ColorRef Face() const { return face_; }
  void SetPictures(const QPixmap& normal, const QPixmap& dimmed, PictureSide side);
  const QPixmap& Picture() const { return picture_; }
  void SetDimmed(bool dimmed);
  bool IsDimmed() const { return dimmed_; }
  void SetLook(Look look);
  Look CurrentLook() const { return look_; }

  // Runs on a click (press and release over the button) unless the button is dimmed.
  std::function<void()> onClick;
  // Runs when the pointer moves over the button (the group raises it and lowers the others).
  std::function<void(PanelButton&)> onHover;

  // Widest caption space the button's font needs for a text.
  int CaptionWidth(const QString& text) const;
  int CaptionHeight() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QString caption_;
  ColorRef face_;
  QPixmap picture_;
  QPixmap dimmedPicture_;
  PictureSide side_ = PictureSide::kLeft;
  bool dimmed_ = false;
  bool pressed_ = false;
  Look look_ = Look::kNormal;
};

// The looks of the buttons of one panel: the button under the pointer rises and the others
// return to normal; 5000 ms after the last such move, or on a move over the panel's background,
// all of them return to normal.
class ButtonLooks {
 public:
  static constexpr int kResetMs = 5000;

  ButtonLooks();
  void Add(PanelButton& button);
  void Hovered(PanelButton& button);
  void ResetAll();
  bool TimerRunning() const { return timer_.isActive(); }
  // The reset timer's handler, also called by tests.
  void ResetTimerFired();

 private:
  std::vector<PanelButton*> buttons_;
  QTimer timer_;
};

// How the buttons of a bottom strip are sized: as wide as the bold caption plus `padding`, as high
// as it plus `extraHeight`.
struct ButtonStripLook {
  int padding = 32;
  int extraHeight = 7;
};

// Lays the shown buttons out side by side in the bottom strip of a panel, centred across its
// width and 10 pixels apart, in a strip 16 pixels higher than the buttons placed at `top`; hidden
// buttons take no room. Returns the strip's height.
int PlaceButtonStrip(QWidget& strip, std::initializer_list<PanelButton*> buttons, int panelWidth,
                     int top, ButtonStripLook look = {});

}  // namespace quelda

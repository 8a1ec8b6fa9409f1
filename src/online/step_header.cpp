/*
 * Builds and lays out the header shared by the later steps. NewStepCaption makes a bold caption
 * label inside the strip that lets the mouse through. LayOutStepHeader sizes the strip, caption
 * and button from the bold font and the given width, then hands the least usable width back
 * through its out parameter.
 */
#include "online/step_header.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "panels/colour_strip.h"
#include "panels/panel_button.h"

namespace quelda {

namespace {

constexpr int kButtonPadding = 16;
constexpr int kButtonExtraHeight = 7;
constexpr int kMinimumLeft = 4;
constexpr int kMargin = 4;

}  // namespace

QLabel* NewStepCaption(const QString& text, ColourStrip& header) {
  auto* caption = new QLabel(text, &header);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  return caption;
}

int LayOutStepHeader(ColourStrip& header, QLabel& caption, PanelButton& button, int width,
                     bool withMark, int& leastWidth) {
  QFont bold = button.font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  // Example: a caption 100 pixels wide, with the mark, gives 100 + 16 + 14 = 130. Across width 200
  // the button starts at (200 - 130) / 2 = 35; across width 100 the negative -15 is raised to 4.
  // The least width is then 130 + 2 * 4 = 138.
  const int buttonWidth = metrics.horizontalAdvance(button.Caption()) + kButtonPadding +
                          (withMark ? kStepCheckMarkSize : 0);
  const int buttonHeight = metrics.height() + kButtonExtraHeight;
  const int captionHeight = caption.sizeHint().height();
  const int headerHeight = captionHeight + buttonHeight + 3 * kMargin;
  header.setGeometry(0, 0, width, headerHeight);
  caption.setGeometry(kMargin, kMargin, width - 2 * kMargin, captionHeight);
  button.setGeometry(std::max(kMinimumLeft, (width - buttonWidth) / 2), captionHeight + 2 * kMargin,
                     buttonWidth, buttonHeight);
  leastWidth = buttonWidth + 2 * kMinimumLeft;
  return headerHeight;
}

}  // namespace quelda

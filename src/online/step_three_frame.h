#pragma once

#include <QWidget>
#include <functional>

#include "imaging/bitmap.h"

class QLabel;

namespace quelda {

class ColourStrip;
class MailServices;
class PanelButton;

// Step 3 of page two, in Step 2's lower area once the card is deployed: a "Step 3" header with
// the "Modify settings" button that leads to the e-mail program page and its set-up, above a
// help text.
class StepThreeFrame final : public QWidget {
 public:
  StepThreeFrame(MailServices& mail, QWidget* parent = nullptr);

  // What page two does around this step; each may be unset.
  // The e-mail program page on the right of page two.
  std::function<void()> showEmailPage;
  // The header colours of Steps 1 and 2 when this step takes the highlight.
  std::function<void(ColorRef colour)> colourOtherHeaders;

  void ButtonClick();
  // The e-mail program was set up: the button says so.
  void ShowSettingsModified();

  ColourStrip& Header() const { return *header_; }
  PanelButton& Button() const { return *button_; }
  QString HelpShown() const;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOut();

  MailServices& mail_;
  ColourStrip* header_ = nullptr;
  QLabel* caption_ = nullptr;
  PanelButton* button_ = nullptr;
  QLabel* help_ = nullptr;
};

}  // namespace quelda

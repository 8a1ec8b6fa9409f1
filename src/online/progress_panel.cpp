#include "online/progress_panel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>

#include "document/card_document.h"
#include "online/panel_kinds.h"
#include "panels/colour_strip.h"
#include "panels/main_window_services.h"
#include "panels/ui_colours.h"

namespace quelda {

namespace {

constexpr int kTextSending = 250;
constexpr int kTextReceiving = 251;
constexpr int kTextTotalProgress = 1740;
constexpr int kTextGraphics = 1741;
constexpr int kTextStop = 283;
constexpr int kTextCancel = 284;
constexpr int kTextClose = 285;

constexpr int kRequestGaugeMaximum = 100;
constexpr int kPrintPagesMaximum = 10;
constexpr int kPrintGraphicsMaximum = 100;

constexpr int kPanelWidth = 380;
constexpr int kMargin = 12;
constexpr int kLabelWidth = 130;
constexpr int kRowHeight = 22;

}  // namespace

TProgress1::TProgress1(MainWindowServices& services, CloseHandler close, QWidget* parent)
    : HostedPanel(parent),
      services_(services),
      onClose_(std::move(close)),
      label1_(new QLabel(this)),
      label2_(new QLabel(this)),
      gauge1_(new QProgressBar(this)),
      gauge2_(new QProgressBar(this)),
      strip_(new ColourStrip(0, this)),
      stop_(new PanelButton(0, strip_)),
      cancel_(new PanelButton(0, strip_)),
      close_(new PanelButton(0, strip_)) {
  setMouseTracking(true);
  for (PanelButton* button : {stop_, cancel_, close_}) {
    button->SetBold(true);
    looks_.Add(*button);
  }
  stop_->onClick = [this] {
    if (onClose_) onClose_(true, Kind());
  };
  cancel_->onClick = [this] {
    if (onClose_) onClose_(true, Kind());
  };
  close_->onClick = [this] {
    if (onClose_) onClose_(false, Kind());
  };
}

void TProgress1::InitialisePanel(int kind) {
  HostedPanel::InitialisePanel(kind);
  const TLang& texts = services_.Texts();
  const WindowColours& colours = services_.Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  strip_->SetColour(colours.Get(colour_slot::kStrip));
  for (PanelButton* button : {stop_, cancel_, close_})
    button->SetFace(colours.Get(colour_slot::kStripButton));

  const bool printing = kind == panel_kind::kPrintProgress;
  label1_->setText(TextOf(texts, printing ? kTextTotalProgress : kTextSending));
  label2_->setText(TextOf(texts, printing ? kTextGraphics : kTextReceiving));
  gauge1_->setRange(0, printing ? kPrintPagesMaximum : kRequestGaugeMaximum);
  gauge2_->setRange(0, printing ? kPrintGraphicsMaximum : kRequestGaugeMaximum);
  gauge1_->setValue(0);
  gauge2_->setValue(0);
  stop_->SetCaption(TextOf(texts, kTextStop));
  cancel_->SetCaption(TextOf(texts, kTextCancel));
  close_->SetCaption(TextOf(texts, kTextClose));
  LayoutWidgets();
}

void TProgress1::LayoutWidgets() {
  int y = kMargin;
  const int gaugeWidth = kPanelWidth - 2 * kMargin - kLabelWidth;
  label1_->setGeometry(kMargin, y, kLabelWidth, kRowHeight);
  gauge1_->setGeometry(kMargin + kLabelWidth, y, gaugeWidth, kRowHeight);
  y += kRowHeight + kMargin;
  label2_->setGeometry(kMargin, y, kLabelWidth, kRowHeight);
  gauge2_->setGeometry(kMargin + kLabelWidth, y, gaugeWidth, kRowHeight);
  y += kRowHeight + kMargin;

  const int stripHeight = PlaceButtonStrip(*strip_, {stop_, cancel_, close_}, kPanelWidth, y);
  setFixedSize(kPanelWidth, y + stripHeight);
}

void TProgress1::mouseMoveEvent(QMouseEvent* event) {
  looks_.ResetAll();
  HostedPanel::mouseMoveEvent(event);
}

}  // namespace quelda

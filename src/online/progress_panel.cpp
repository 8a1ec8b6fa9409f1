/*
 * Builds the progress panel used for requests and printing: two labelled gauges above a coloured
 * strip holding Stop, Cancel and Close. The constructor wires the buttons to the close handler,
 * which receives the panel's kind. The host calls InitialisePanel each time the panel is shown for
 * a kind; it repaints the colours, picks labels and gauge ranges by kind, and lays the widgets out
 * at a fixed size.
 */
#include "online/progress_panel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>

#include "controllers/panel_kind.h"
#include "document/card_document.h"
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

ProgressPanel::ProgressPanel(DocumentAccess& document, InterfaceContext& ui, CloseHandler close,
                             QWidget* parent)
    : HostedPanel(parent),
      document_(document),
      ui_(ui),
      onClose_(std::move(close)),
      upperLabel_(new QLabel(this)),
      lowerLabel_(new QLabel(this)),
      upperGauge_(new QProgressBar(this)),
      lowerGauge_(new QProgressBar(this)),
      strip_(new ColourStrip(0, this)),
      stop_(new PanelButton(0, strip_)),
      cancel_(new PanelButton(0, strip_)),
      close_(new PanelButton(0, strip_)) {
  // Mouse tracking delivers move events without a pressed button, so mouseMoveEvent's reset runs
  // whenever the pointer crosses the panel.
  setMouseTracking(true);
  for (PanelButton* button : {stop_, cancel_, close_}) {
    button->SetBold(true);
    looks_.Add(*button);
  }
  // Stop and Cancel both ask for the request to stop; Close passes false, so the request's answer
  // is still handled. Kind() is read at click time, so a panel reused for another kind reports the
  // newer kind.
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

void ProgressPanel::InitialisePanel(PanelKind kind) {
  HostedPanel::InitialisePanel(kind);
  const TextTable& texts = ui_.Texts();
  // Colours are read from the document's preferences on every initialisation, so a reused panel
  // picks up changed colours.
  const WindowColours& colours = document_.Preferences().windowColours;
  PaintBackground(*this, colours.Get(colour_slot::kPane));
  strip_->SetColour(colours.Get(colour_slot::kStrip));
  for (PanelButton* button : {stop_, cancel_, close_})
    button->SetFace(colours.Get(colour_slot::kStripButton));

  const bool printing = kind == PanelKind::kPrintProgress;
  upperLabel_->setText(TextOf(texts, printing ? kTextTotalProgress : kTextSending));
  lowerLabel_->setText(TextOf(texts, printing ? kTextGraphics : kTextReceiving));
  // Printing counts up to 10 on the upper gauge and 100 on the lower; requests use 0..100 on both,
  // the range the host's send positions of 50 and 100 assume.
  upperGauge_->setRange(0, printing ? kPrintPagesMaximum : kRequestGaugeMaximum);
  lowerGauge_->setRange(0, printing ? kPrintGraphicsMaximum : kRequestGaugeMaximum);
  upperGauge_->setValue(0);
  lowerGauge_->setValue(0);
  stop_->SetCaption(TextOf(texts, kTextStop));
  cancel_->SetCaption(TextOf(texts, kTextCancel));
  close_->SetCaption(TextOf(texts, kTextClose));
  LayoutWidgets();
}

void ProgressPanel::LayoutWidgets() {
  int y = kMargin;
  // The gauges fill what the label column and both margins leave: 380 - 2 × 12 - 130 = 226 pixels
  // wide.
  const int gaugeWidth = kPanelWidth - 2 * kMargin - kLabelWidth;
  upperLabel_->setGeometry(kMargin, y, kLabelWidth, kRowHeight);
  upperGauge_->setGeometry(kMargin + kLabelWidth, y, gaugeWidth, kRowHeight);
  y += kRowHeight + kMargin;
  lowerLabel_->setGeometry(kMargin, y, kLabelWidth, kRowHeight);
  lowerGauge_->setGeometry(kMargin + kLabelWidth, y, gaugeWidth, kRowHeight);
  y += kRowHeight + kMargin;

  // The strip starts at y = 12 + 22 + 12 + 22 + 12 = 80. The panel is fixed at 380 wide by 80 plus
  // the strip's height, and the host adopts that as its own size.
  const int stripHeight = PlaceButtonStrip(*strip_, {stop_, cancel_, close_}, kPanelWidth, y);
  setFixedSize(kPanelWidth, y + stripHeight);
}

void ProgressPanel::mouseMoveEvent(QMouseEvent* event) {
  // Every mouse move over the panel resets the buttons' looks before the base class handles the
  // event.
  looks_.ResetAll();
  HostedPanel::mouseMoveEvent(event);
}

}  // namespace quelda

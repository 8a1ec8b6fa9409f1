/*
 * Shows the view chart in a Qt widget. SetDays stores the days and legend texts and asks for a
 * repaint. Each paint wraps a QPainter in PainterChartCanvas, which turns the chart's rectangles
 * and top-left text into Qt calls, and then runs DrawViewChart over the widget's whole size.
 */
#include "online/view_chart_widget.h"

#include <QFontMetrics>
#include <QPainter>

#include "panels/ui_colours.h"

namespace quelda {

namespace {

class PainterChartCanvas final : public ChartCanvas {
 public:
  // The font metrics are taken when the canvas is built, so paintEvent sets the painter's font
  // before building it.
  explicit PainterChartCanvas(QPainter& painter)
      : painter_(painter), metrics_(painter.fontMetrics()) {}

  void FillRect(const ChartRect& rect, ColorRef colour) override {
    painter_.fillRect(QRect(rect.left, rect.top, rect.width, rect.height), ToQColor(colour));
  }
  void DrawText(int x, int y, const std::string& text, ColorRef colour) override {
    painter_.setPen(ToQColor(colour));
    // Qt places text by its base line, but the canvas gives the top-left corner, so y moves down
    // by the ascent.
    painter_.drawText(QPoint(x, y + metrics_.ascent()), ShownText(text));
  }
  int TextWidth(const std::string& text) const override {
    return metrics_.horizontalAdvance(ShownText(text));
  }
  int TextHeight() const override { return metrics_.height(); }

 private:
  QPainter& painter_;
  QFontMetrics metrics_;
};

}  // namespace

ViewChartWidget::ViewChartWidget(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kChartHeight);
}

void ViewChartWidget::SetDays(std::vector<DayViews> days, ViewChartTexts texts) {
  days_ = std::move(days);
  texts_ = std::move(texts);
  update();
}

void ViewChartWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setFont(font());
  PainterChartCanvas canvas(painter);
  DrawViewChart(days_, texts_, canvas, width(), height());
}

}  // namespace quelda

#pragma once

#include <QWidget>
#include <vector>

#include "online/view_chart.h"

namespace quelda {

// The view chart on the screen: DrawViewChart painted in the widget's font.
class ViewChartWidget final : public QWidget {
 public:
  static constexpr int kChartHeight = 120;

  explicit ViewChartWidget(QWidget* parent = nullptr);

  void SetDays(std::vector<DayViews> days, ViewChartTexts texts);
  const std::vector<DayViews>& Days() const { return days_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<DayViews> days_;
  ViewChartTexts texts_;
};

}  // namespace quelda

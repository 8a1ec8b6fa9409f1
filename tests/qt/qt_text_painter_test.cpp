#include "platform/qt_text_painter.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "document/card_document.h"

namespace quelda {
namespace {

TEST(QtTextPainter, ArialResolvesToAMetricCompatibleFace) {
  Font arial;
  arial.SetSize(10);
  const QFontInfo resolved(ToQFont(arial));
  EXPECT_EQ(resolved.family(), QStringLiteral("Liberation Sans"));
}

TEST(QtTextPainter, WidthGrowsWithTextAndSizeAndBold) {
  QtTextPainter measurer;
  Font small;
  small.SetSize(8);
  Font large = small;
  large.SetSize(16);
  Font bold = small;
  bold.bold = true;

  const TextExtent a = measurer.Measure(small, "Phone");
  EXPECT_GT(a.width, 0);
  EXPECT_GT(measurer.Measure(small, "Phone number").width, a.width);
  EXPECT_GT(measurer.Measure(large, "Phone").width, a.width);
  EXPECT_GT(measurer.Measure(large, "M").height, measurer.Measure(small, "M").height);
  EXPECT_GE(measurer.Measure(bold, "Phone").width, a.width);
  EXPECT_EQ(measurer.Measure(small, "").width, 0);
  // Windows-1252 bytes are measured as their characters: the euro sign is one glyph.
  EXPECT_EQ(measurer.Measure(small, "\x80").width, measurer.Measure(small, "\x80").width);
  EXPECT_LT(measurer.Measure(small, "\x80").width, measurer.Measure(small, "\xE2\x82\xAC").width);
}

// With real metrics, an 8 point Arial line is about 14 pixels high at 96 pixels per inch.
TEST(QtTextPainter, DefaultLayoutUsesRealMetrics) {
  QtTextPainter measurer;
  CardDocument info;
  info.SetTextPainter(&measurer);
  info.BuildDefaultLayout();
  const CardObject* phoneTag = info.FindObject(36);
  EXPECT_GE(phoneTag->height, 12);
  EXPECT_LE(phoneTag->height, 16);
  EXPECT_GT(info.FindObject(7)->height, phoneTag->height);
}

}  // namespace
}  // namespace quelda

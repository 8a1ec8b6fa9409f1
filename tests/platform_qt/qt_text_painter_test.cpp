#include "platform/qt_text_painter.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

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
  // Bold is wider by a pixel or so a letter: at a small size it may round away.
  Font bold = large;
  bold.bold = true;

  const TextExtent a = measurer.Measure(small, "Phone");
  EXPECT_GT(a.width, 0);
  EXPECT_GT(measurer.Measure(small, "Phone number").width, a.width);
  EXPECT_GT(measurer.Measure(large, "Phone").width, a.width);
  EXPECT_GT(measurer.Measure(large, "M").height, measurer.Measure(small, "M").height);
  EXPECT_GT(measurer.Measure(bold, "Phone").width, measurer.Measure(large, "Phone").width);
  EXPECT_EQ(measurer.Measure(small, "").width, 0);
}

// Windows-1252 bytes are measured as their characters: 0x80 is the euro sign, one glyph, not the
// Latin-1 control character of the same number nor the three bytes of its UTF-8 form.
TEST(QtTextPainter, Windows1252BytesAreMeasuredAsTheirCharacters) {
  QtTextPainter measurer;
  Font font;
  font.SetSize(16);
  const QFontMetrics qt(ToQFont(font));
  const int euro = qt.horizontalAdvance(QChar(0x20AC));
  ASSERT_NE(euro, qt.horizontalAdvance(QChar(0x80)));
  EXPECT_EQ(measurer.Measure(font, "\x80").width, euro);
  EXPECT_EQ(measurer.Measure(font, "1\x80").width, qt.horizontalAdvance(QStringLiteral("1\u20AC")));
  EXPECT_LT(measurer.Measure(font, "\x80").width, measurer.Measure(font, "\xE2\x82\xAC").width);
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

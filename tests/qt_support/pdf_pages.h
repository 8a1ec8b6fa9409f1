#pragma once

#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace quelda::test {

// Turns PDF files back into pixels and text with poppler's pdftocairo and pdftotext (Debian's
// poppler-utils, which scripts/setup.sh installs). Tests skip when the tools are missing.
// pdftocairo rather than pdftoppm: pdftoppm smooths the edge of an image drawn 1:1 and may move
// it by a pixel, which would hide what the file really holds.
inline bool PopplerAvailable() {
  return !QStandardPaths::findExecutable(QStringLiteral("pdftocairo")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

inline constexpr const char* kPopplerMissing =
    "pdftocairo and pdftotext (poppler-utils) are not installed; scripts/setup.sh installs them";

// The first page at a resolution, without smoothing, so that every printed pixel reads back as
// it was drawn. A null image when the file does not render.
inline QImage RenderPdfPage(const QString& pdf, int dpi) {
  const QString prefix = pdf + QStringLiteral(".page");
  QProcess process;
  process.start(
      QStringLiteral("pdftocairo"),
      {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-antialias"),
       QStringLiteral("none"), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
  if (!process.waitForFinished(120000) || process.exitCode() != 0) return {};
  // A Letter page at 600 dpi is larger than Qt reads by default.
  QImageReader::setAllocationLimit(0);
  return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

inline QString PdfText(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  if (!process.waitForFinished(60000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace quelda::test

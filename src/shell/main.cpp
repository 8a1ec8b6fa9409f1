// The program entry: the application, the document holder with a new card, and the main window.
#include <QApplication>
#include <QMainWindow>

#include "document/user_info.h"
#include "platform/qt_text_painter.h"
#include "shell/card_preview.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zindral"));

  quelda::QtTextPainter measurer;
  quelda::TUserInfo info;
  info.SetTextPainter(&measurer);
  info.ApplyDefaultLabels();
  info.BuildDefaultLayout();
  info.SetInfo(2, "Your");
  info.SetInfo(4, "Name");
  info.SetObject(1, "Your Name");
  info.MeasureLine(1, 0x0000FF, true, 10);

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Zindral"));
  window.setCentralWidget(new quelda::CardPreview(info));
  window.resize(640, 400);
  window.show();
  return QApplication::exec();
}

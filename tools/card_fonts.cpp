/*
 * Starts a headless Qt GUI application, using the offscreen platform unless QT_QPA_PLATFORM is
 * already set, and hands out the Qt text painter kept in the same state.
 */
#include "card_fonts.h"

#include <QGuiApplication>

#include "platform/qt_text_painter.h"

namespace quelda {

struct CardFonts::State {
  // Kept in the state because QGuiApplication holds on to argc and argv while it lives.
  int argc = 1;
  char name[12] = "quelda-card";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QGuiApplication> application;
  QtTextPainter painter;
};

CardFonts::CardFonts() : state_(std::make_unique<State>()) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // An application that already exists is reused and not owned.
  if (!QGuiApplication::instance())
    state_->application = std::make_unique<QGuiApplication>(state_->argc, state_->argv);
}

CardFonts::~CardFonts() = default;

const TextPainter* CardFonts::Painter() const { return &state_->painter; }

}  // namespace quelda

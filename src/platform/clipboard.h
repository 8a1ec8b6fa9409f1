#pragma once

#include <QString>

namespace quelda {

// The clipboard behind an interface: the desktop's for people, a recording one for tests.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Plain text only.
  virtual void SetText(const QString& text) = 0;
  // Rich text with its plain-text form, so that a paste takes whichever the target understands.
  virtual void SetHtml(const QString& html, const QString& text) = 0;
};

// The desktop's clipboard (QGuiApplication::clipboard()).
class SystemClipboard final : public Clipboard {
 public:
  void SetText(const QString& text) override;
  void SetHtml(const QString& html, const QString& text) override;
};

// Keeps what was put on it, for tests.
class RecordingClipboard final : public Clipboard {
 public:
  void SetText(const QString& plain) override {
    html.clear();
    text = plain;
  }
  void SetHtml(const QString& rich, const QString& plain) override {
    html = rich;
    text = plain;
  }
  QString text;
  QString html;
};

}  // namespace quelda

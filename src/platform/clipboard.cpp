/*
 * Puts plain text, or rich text together with its plain copy, on the application's clipboard.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quelda {

void SystemClipboard::SetText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void SystemClipboard::SetHtml(const QString& html, const QString& text) {
  auto* data = new QMimeData;
  data->setHtml(html);
  data->setText(text);
  // The clipboard takes ownership of the mime data, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace quelda

#pragma once

#include <QLineEdit>
#include <string>

#include "base/codepage.h"

namespace quelda {

// What an edit holds, as the program stores texts (Windows-1252 bytes).
inline std::string StoredText(const QLineEdit& edit) {
  return Utf8ToWindows1252(edit.text().toUtf8().toStdString());
}

}  // namespace quelda

#pragma once
// The program's text (Windows-1252 bytes, as the model and every stored format hold it) at the
// Qt boundary.

#include <QString>
#include <string>
#include <string_view>

#include "platform/core/Text.h"

inline QString FromProgram(std::string_view text) {
  return QString::fromStdString(Utf8FromCp1252(text));
}

inline std::string ToProgram(const QString& text) {
  return Cp1252FromUtf8(text.toStdString());
}

#pragma once
// The program's text (Windows-1252 bytes, as the model and every stored format hold it) at the
// Qt boundary, and paths (the file system's own bytes, platform/core/Paths.h), which are not
// text of the program and cross it their own way.

#include <QFile>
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

inline QString FromPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

inline std::string ToPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

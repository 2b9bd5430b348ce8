/*
 * Puts byte strings on the system clipboard and reads them back, both directions deriving the type
 * name from MimeTypeOf.
 */
#include "QtClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

QString QtClipboard::MimeTypeOf(const std::string& format) {
  return "application/x-kov-" + QString::fromStdString(format);
}

void QtClipboard::SetData(const std::string& format, const std::string& bytes) {
  QClipboard* clipboard = QApplication::clipboard();
  if (clipboard == nullptr) return;
  auto* data = new QMimeData;
  // The explicit length keeps zero bytes inside the data.
  data->setData(MimeTypeOf(format), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // The clipboard takes ownership of data and drops its previous contents, so a second SetData
  // replaces the first even under another format.
  clipboard->setMimeData(data);
}

std::optional<std::string> QtClipboard::GetData(const std::string& format) {
  QClipboard* clipboard = QApplication::clipboard();
  const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
  if (data == nullptr || !data->hasFormat(MimeTypeOf(format))) return std::nullopt;
  const QByteArray bytes = data->data(MimeTypeOf(format));
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

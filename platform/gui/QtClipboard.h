#pragma once
// The system clipboard for the program's own formats: each format travels under a MIME type of
// its own. (The undo snapshot never goes there: the document keeps it.)

#include <QString>

#include "platform/core/Clipboard.h"

class QtClipboard : public Clipboard {
 public:
  void SetData(const std::string& format, const std::string& bytes) override;
  std::optional<std::string> GetData(const std::string& format) override;

  static QString MimeTypeOf(const std::string& format);
};

#pragma once
// The clipboard as the model uses it: blocks of bytes under named formats. The GUI provides
// the system clipboard; tests and headless runs use the in-process one.

#include <map>
#include <optional>
#include <string>

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces the clipboard's contents with the bytes under the format.
  virtual void SetData(const std::string& format, const std::string& bytes) = 0;
  // The bytes under the format, when the clipboard holds that format.
  virtual std::optional<std::string> GetData(const std::string& format) = 0;
};

// A clipboard that lives in this process.
class MemoryClipboard : public Clipboard {
 public:
  void SetData(const std::string& format, const std::string& bytes) override {
    m_data.clear();
    m_data[format] = bytes;
  }
  std::optional<std::string> GetData(const std::string& format) override {
    auto it = m_data.find(format);
    if (it == m_data.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::map<std::string, std::string> m_data;
};

// The clipboard in use: the installed one, else an in-process one.
Clipboard& GetClipboard();
Clipboard* SetClipboard(Clipboard* clipboard);

/*
 * Routes clipboard access through one process-wide pointer that is never freed here.
 */
#include "Clipboard.h"

namespace {
Clipboard* g_clipboard = nullptr;
}

Clipboard& GetClipboard() {
  static MemoryClipboard fallback;
  return g_clipboard != nullptr ? *g_clipboard : fallback;
}

// The clipboard must stay alive while installed; null brings back the fallback with its contents
// kept.
Clipboard* SetClipboard(Clipboard* clipboard) {
  Clipboard* previous = g_clipboard;
  g_clipboard = clipboard;
  return previous;
}

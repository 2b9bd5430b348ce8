/*
 * Keeps one process-wide host pointer, not owned here, which SetViewHost swaps.
 */
#include "model/ViewHost.h"

namespace {
ViewHost* g_host = nullptr;
}

ViewHost* GetViewHost() {
  return g_host;
}

ViewHost* SetViewHost(ViewHost* host) {
  ViewHost* previous = g_host;
  g_host = host;
  return previous;
}

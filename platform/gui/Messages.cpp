/*
 * Carries numbered messages to QObjects under one registered Qt event type, either queued or
 * delivered at once; a sent message's result returns through g_lastResult, which
 * DispatchMessageEvent fills during the call.
 */
#include "Messages.h"

#include <QCoreApplication>

QEvent::Type MessageEvent::EventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void PostMessageTo(QObject* target, int message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (target == nullptr) return;
  // The event belongs to the queue; Qt drops it when the target is destroyed first.
  QCoreApplication::postEvent(target, new MessageEvent(message, wParam, lParam));
}

namespace {
std::intptr_t g_lastResult = 0;
}

std::intptr_t SendMessageTo(QObject* target, int message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (target == nullptr) return 0;
  MessageEvent event(message, wParam, lParam);
  // Cleared first, so a target that never dispatches the event yields 0, not an earlier result.
  g_lastResult = 0;
  QCoreApplication::sendEvent(target, &event);
  return g_lastResult;
}

bool DispatchMessageEvent(QObject* object, QEvent* event) {
  if (event->type() != MessageEvent::EventType()) return false;
  auto* receiver = dynamic_cast<MessageReceiver*>(object);
  if (receiver == nullptr) return false;
  auto* m = static_cast<MessageEvent*>(event);
  bool handled = true;
  // Assigned once OnMessage returns, so a send nested in the handler cannot replace this result.
  g_lastResult = receiver->OnMessage(m->message, m->wParam, m->lParam, handled);
  return handled;
}

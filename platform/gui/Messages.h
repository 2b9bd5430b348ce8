#pragma once
// Messages between the program's windows, posted (queued) or sent (delivered at once), keeping
// the message numbers the program uses: WM_USER + n for its own, and the window-system numbers
// for the few it synthesises (key presses, close). A synthetic key keeps its lParam convention:
// 2 for a key typed through the keypad or forwarded by a pane, 0 for Tab.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <cstdint>

#include "platform/gui/VirtualKeys.h"

inline constexpr int WM_CLOSE = 0x0010;
inline constexpr int WM_KEYDOWN = 0x0100;
inline constexpr int WM_KEYUP = 0x0101;
inline constexpr int WM_COMMAND = 0x0111;
inline constexpr int WM_TIMER = 0x0113;
inline constexpr int WM_USER = 0x0400;

// The keypad's Enter as handed to a pane: the bytes of "ter", which the dialog base leaves alone.
inline constexpr int kKeypadEnter = 7497076;

class MessageEvent : public QEvent {
 public:
  static QEvent::Type EventType();
  MessageEvent(int message, std::uintptr_t wParam, std::intptr_t lParam)
      : QEvent(EventType()), message(message), wParam(wParam), lParam(lParam) {}

  int message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
};

// Queues the message for the target; nothing happens when the target is gone by then.
void PostMessageTo(QObject* target, int message, std::uintptr_t wParam, std::intptr_t lParam);
// Delivers the message at once; returns what the target's handler returned (0 when none).
std::intptr_t SendMessageTo(QObject* target, int message, std::uintptr_t wParam, std::intptr_t lParam);

// A receiver of messages: an object whose OnMessage handles the numbers it knows.
class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  // Returns the message's result; `handled` is cleared for a message it does not know.
  virtual std::intptr_t OnMessage(int message, std::uintptr_t wParam, std::intptr_t lParam, bool& handled) = 0;
};

// For QObject subclasses that are receivers: call from event() to dispatch a MessageEvent.
bool DispatchMessageEvent(QObject* object, QEvent* event);

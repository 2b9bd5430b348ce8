#pragma once
// The window system's virtual-key numbers, the one place the program keeps them: the view's key
// dispatch tests these numbers, panes and the keypad post them, and KeyFromQt turns a Qt key
// press into them. Letters are their capitals ('A'..'Z'), the top-row digits '0'..'9'.

#include <QtCore/qnamespace.h>

inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;  // Alt
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;  // Page Up
inline constexpr int VK_NEXT = 0x22;   // Page Down
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_NUMPAD0 = 0x60;  // to VK_NUMPAD0 + 9
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
inline constexpr int VK_F1 = 0x70;          // to VK_F1 + 11
inline constexpr int VK_OEM_1 = 0xBA;       // ';' ':'
inline constexpr int VK_OEM_PLUS = 0xBB;    // '=' '+'
inline constexpr int VK_OEM_COMMA = 0xBC;   // ',' '<'
inline constexpr int VK_OEM_MINUS = 0xBD;   // '-' '_'
inline constexpr int VK_OEM_PERIOD = 0xBE;  // '.' '>'
inline constexpr int VK_OEM_2 = 0xBF;       // '/' '?'
inline constexpr int VK_OEM_3 = 0xC0;       // '`' '~'
inline constexpr int VK_OEM_4 = 0xDB;       // '[' '{'
inline constexpr int VK_OEM_5 = 0xDC;       // '\' '|'
inline constexpr int VK_OEM_6 = 0xDD;       // ']' '}'
inline constexpr int VK_OEM_7 = 0xDE;       // the quote key

// Bit 14 of the key flags (the high word of a key message's lParam): the key was already down,
// it repeats while held.
inline constexpr int kKeyRepeatFlag = 0x4000;

// A key press as the program's key handlers take it.
struct VirtualKeyPress {
  int key = 0;  // 0: a key no handler takes (a modifier alone, an unknown key)
  int repeatCount = 1;
  int keyFlags = 0;
  bool control = false;
  bool shift = false;
  bool alt = false;
};

// The virtual key of a Qt key press with its modifier state and repeat flag. Keys of the numeric
// keypad (Qt::KeypadModifier) give the keypad's own numbers. Ctrl, Alt, Meta and the lock keys
// alone give key 0; Shift alone is a key of its own (the vertex keys use it).
VirtualKeyPress KeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers, bool autoRepeat, int repeatCount = 1);

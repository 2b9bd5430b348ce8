/*
 * Translates a Qt key press into a virtual-key number, by arithmetic for the contiguous ranges
 * (letters, digits, function keys) and by table for the rest. KeyFromQt gets the number from KeyOf
 * and fills in the repeat and modifier fields beside it. Several Qt keys can share one number, so
 * the mapping cannot be run backwards.
 */
#include "VirtualKeys.h"

namespace {

// One Qt key and the number it becomes; a lookup takes the first row that matches.
struct KeyRow {
  int qt;
  int vk;
};

// Keys off the keypad. Shifted punctuation is the key it sits on (a US layout): the handlers
// test the key, not the character it types.
constexpr KeyRow kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Keys of the numeric keypad other than its digits.
constexpr KeyRow kKeypadKeys[] = {
    {Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Comma, VK_DECIMAL},     {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Minus, VK_SUBTRACT}, {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Return, VK_RETURN},
};

int KeyOf(int qtKey, bool keypad) {
  if (keypad) {
    // Qt gives keypad and top-row digits the same code, so only the flag tells them apart: Key_7
    // gives 0x60 + 7 = 0x67 here and '7' below.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VK_NUMPAD0 + (qtKey - Qt::Key_0);
    // This table has to be searched before kKeys, where the same codes mean the main block:
    // Key_Plus is VK_ADD here and VK_OEM_PLUS there.
    for (const KeyRow& row : kKeypadKeys)
      if (row.qt == qtKey) return row.vk;
    // The keypad's navigation keys (Num Lock off) are the ordinary ones.
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  // F3 gives 0x70 + 2 = 0x72. F13 and above match nothing further down and end as 0.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return VK_F1 + (qtKey - Qt::Key_F1);
  for (const KeyRow& row : kKeys)
    if (row.qt == qtKey) return row.vk;
  return 0;
}

}  // namespace

VirtualKeyPress KeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers, bool autoRepeat, int repeatCount) {
  VirtualKeyPress press;
  press.key = KeyOf(qtKey, (modifiers & Qt::KeypadModifier) != 0);
  // A count of zero or less becomes 1, so a press counts at least once.
  press.repeatCount = repeatCount > 0 ? repeatCount : 1;
  press.keyFlags = autoRepeat ? kKeyRepeatFlag : 0;
  press.control = (modifiers & Qt::ControlModifier) != 0;
  // The key itself is tested too, so that Shift pressed alone reports shift even when the
  // modifiers passed in do not include it.
  press.shift = (modifiers & Qt::ShiftModifier) != 0 || qtKey == Qt::Key_Shift;
  press.alt = (modifiers & Qt::AltModifier) != 0;
  return press;
}

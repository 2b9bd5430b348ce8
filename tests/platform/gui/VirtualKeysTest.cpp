// The one adapter from Qt key presses to the virtual keys the program's handlers test.

#include <gtest/gtest.h>

#include "platform/gui/VirtualKeys.h"

namespace {

// One key press and the number expected for it. The name is used only to tell which row failed.
struct KeyCase {
  const char* name;
  int qtKey;
  Qt::KeyboardModifiers modifiers;
  int key;
};

// Letters and digits keep their character codes, and a shifted key gives the same number as the
// plain one. The keypad modifier separates keys that share a Qt code: 0 is 48 on the main keys but
// 96 on the keypad, where 7 is 96 + 7 = 103. An expected 0 means the press has no virtual key.
// Shift is the exception among the modifiers, with 16.
const KeyCase kKeys[] = {
    {"A", Qt::Key_A, Qt::NoModifier, 'A'},
    {"Z", Qt::Key_Z, Qt::NoModifier, 'Z'},
    {"shifted letter", Qt::Key_D, Qt::ShiftModifier, 'D'},
    {"0", Qt::Key_0, Qt::NoModifier, '0'},
    {"9", Qt::Key_9, Qt::NoModifier, '9'},
    {"keypad 0", Qt::Key_0, Qt::KeypadModifier, 96},
    {"keypad 7", Qt::Key_7, Qt::KeypadModifier, 103},
    {"keypad 9", Qt::Key_9, Qt::KeypadModifier, 105},
    {"keypad point", Qt::Key_Period, Qt::KeypadModifier, 110},
    {"keypad comma (a decimal comma layout)", Qt::Key_Comma, Qt::KeypadModifier, 110},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 13},
    {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
    {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
    {"point", Qt::Key_Period, Qt::NoModifier, 190},
    {"space", Qt::Key_Space, Qt::NoModifier, 32},
    {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, 16},
    {"[", Qt::Key_BracketLeft, Qt::NoModifier, 219},
    {"{ (shifted [)", Qt::Key_BraceLeft, Qt::ShiftModifier, 219},
    {"]", Qt::Key_BracketRight, Qt::NoModifier, 221},
    {"quote", Qt::Key_Apostrophe, Qt::NoModifier, 222},
    {"double quote (shifted quote)", Qt::Key_QuoteDbl, Qt::ShiftModifier, 222},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 8},
    {"Return", Qt::Key_Return, Qt::NoModifier, 13},
    {"Esc", Qt::Key_Escape, Qt::NoModifier, 27},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, 9},
    {"Left", Qt::Key_Left, Qt::NoModifier, 37},
    {"Up", Qt::Key_Up, Qt::NoModifier, 38},
    {"Right", Qt::Key_Right, Qt::NoModifier, 39},
    {"Down", Qt::Key_Down, Qt::NoModifier, 40},
    {"keypad Left (Num Lock off)", Qt::Key_Left, Qt::KeypadModifier, 37},
    {"Page Up", Qt::Key_PageUp, Qt::NoModifier, 33},
    {"Page Down", Qt::Key_PageDown, Qt::NoModifier, 34},
    {"End", Qt::Key_End, Qt::NoModifier, 35},
    {"Home", Qt::Key_Home, Qt::NoModifier, 36},
    {"Insert", Qt::Key_Insert, Qt::NoModifier, 45},
    {"Delete", Qt::Key_Delete, Qt::NoModifier, 46},
    {"plus on the main keys", Qt::Key_Plus, Qt::ShiftModifier, 0xBB},
    {"minus on the main keys", Qt::Key_Minus, Qt::NoModifier, 0xBD},
    {"F1", Qt::Key_F1, Qt::NoModifier, 0x70},
    {"Ctrl alone", Qt::Key_Control, Qt::ControlModifier, 0},
    {"Alt alone", Qt::Key_Alt, Qt::AltModifier, 0},
    {"Meta alone", Qt::Key_Meta, Qt::MetaModifier, 0},
    {"Caps Lock", Qt::Key_CapsLock, Qt::NoModifier, 0},
};

}  // namespace

// Looks only at the key number; the modifier fields and the repeat flag have their own test below.
TEST(VirtualKeys, EveryKeyTheHandlersTestHasItsNumberAndModifiersAloneHaveNone) {
  for (const KeyCase& c : kKeys) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyFromQt(c.qtKey, c.modifiers, false).key, c.key);
  }
}

TEST(VirtualKeys, TheModifierStateAndTheRepeatFlagComeWithTheKey) {
  // Control leaves the letter as it is: the key is 'X' (88), not the control character 24 that a
  // terminal would send.
  const VirtualKeyPress ctrlX = KeyFromQt(Qt::Key_X, Qt::ControlModifier, false);
  EXPECT_EQ(ctrlX.key, 'X');
  EXPECT_TRUE(ctrlX.control);
  EXPECT_FALSE(ctrlX.shift);
  // A first press carries no flags, which is how a handler tells it from a repeat.
  EXPECT_EQ(ctrlX.keyFlags, 0);

  const VirtualKeyPress shiftV = KeyFromQt(Qt::Key_V, Qt::ShiftModifier, false);
  EXPECT_TRUE(shiftV.shift);
  EXPECT_FALSE(shiftV.control);

  const VirtualKeyPress altS = KeyFromQt(Qt::Key_S, Qt::AltModifier, false);
  EXPECT_TRUE(altS.alt);

  // A key held down repeats with bit 14 of the key flags.
  const VirtualKeyPress held = KeyFromQt(Qt::Key_Left, Qt::NoModifier, true, 3);
  // Bit 14 alone is 1 << 14, or 0x4000. The repeat count travels separately, as given in the
  // fourth argument, and is not packed into the flags.
  EXPECT_EQ(held.keyFlags, 0x4000);
  EXPECT_EQ(held.repeatCount, 3);
}

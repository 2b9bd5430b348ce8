#pragma once
// Typing into a widget key by key, for the tests that type what a user types.

#include <QString>
#include <QTest>
#include <QWidget>

// A letter outside ASCII arrives as the text of its key press, as a keyboard layout that has it
// sends it.
inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    if (ch.unicode() < 0x80)
      QTest::keyClick(widget, ch.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

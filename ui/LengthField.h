#pragma once
// The edit field of a length typed in a window of the view. The program's field listens to the
// laser meter while it has the focus; that field belongs to the instrument windows, above the
// view, so the view's windows take a maker of it from whoever makes them (the shell), and make a
// plain field when given none.

#include <QLineEdit>
#include <functional>

// Makes the edit field of a length in `parent`. `afterFocusIn` (may be empty) runs each time the
// field takes the focus, after the field's own focus handling, so that a window can place the
// caret or the selection as it wants.
using LengthFieldMaker = std::function<QLineEdit*(QWidget* parent, const std::function<void()>& afterFocusIn)>;

// A plain line edit that no meter fills: the field of a window made without the shell.
QLineEdit* MakePlainLengthField(QWidget* parent, const std::function<void()>& afterFocusIn);

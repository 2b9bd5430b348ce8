#pragma once
// Pieces the station dialogs share: fields and buttons named by their dialog ids, and the height
// field that listens to a laser meter which sends its readings by itself.

#include <QString>
#include <string>

class QBoxLayout;
class QDialog;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// A height field: a measurement edit control for meter types 2, 3 and 4 (a reading stays selected,
// "z" types 0.000, the focus does not move on), a plain field for every other meter.
QLineEdit* MakeHeightEdit(QWidget* parent, int id, int meterType);
// A plain field; read-only ones show computed values.
QLineEdit* MakeEdit(QWidget* parent, int id, bool readOnly = false);
QPushButton* MakeButton(QWidget* parent, int id, const QString& text);
// The row of OK (id 1, the default button) and the cancelling button (id 2, ending the dialog
// with Cancel) at the layout's end, pushed to the right; OK is returned for its handler.
QPushButton* AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, const QString& cancelText = "Cancel");
// Adds "label field" as a row of the grid.
void AddRow(QGridLayout* grid, int row, const QString& label, QWidget* field);

QString ShownText(const std::string& text);
std::string FieldText(const QLineEdit* edit);

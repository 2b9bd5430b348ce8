/*
 * Builds the controls and rows of the station dialogs and converts text between the program and
 * the fields. Widgets are created with a parent, which deletes them, so the returned pointers are
 * not for the caller to delete.
 */
#include "instruments/dialogs/StationDialogWidgets.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "instruments/dialogs/FocusEditCtrl.h"
#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"

QLineEdit* MakeHeightEdit(QWidget* parent, int id, int meterType) {
  QLineEdit* edit = nullptr;
  if (meterType >= 2 && meterType <= 4) {
    auto* listening = new CFocusEditCtrl(parent);
    listening->m_bZeroKey = 1;
    listening->m_bAdvance = 0;
    edit = listening;
  } else {
    edit = new QLineEdit(parent);
  }
  SetControlId(edit, id);
  return edit;
}

QLineEdit* MakeEdit(QWidget* parent, int id, bool readOnly) {
  auto* edit = new QLineEdit(parent);
  edit->setReadOnly(readOnly);
  SetControlId(edit, id);
  return edit;
}

QPushButton* MakeButton(QWidget* parent, int id, const QString& text) {
  auto* button = new QPushButton(text, parent);
  // Inside a QDialog a push button is auto-default unless told otherwise, and Enter could then
  // press it.
  button->setAutoDefault(false);
  SetControlId(button, id);
  return button;
}

// Only the cancelling button is connected here. The caller must connect the returned OK, or it
// does nothing.
QPushButton* AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, const QString& cancelText) {
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  auto* ok = MakeButton(dialog, 1, "OK");
  ok->setDefault(true);
  auto* cancel = MakeButton(dialog, 2, cancelText);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return ok;
}

void AddRow(QGridLayout* grid, int row, const QString& label, QWidget* field) {
  auto* caption = new QLabel(label, field->parentWidget());
  // The buddy makes an "&" in the label work: its shortcut moves the focus to the field.
  caption->setBuddy(field);
  grid->addWidget(caption, row, 0);
  grid->addWidget(field, row, 1);
}

QString ShownText(const std::string& text) {
  return FromProgram(text);
}

std::string FieldText(const QLineEdit* edit) {
  return ToProgram(edit->text());
}

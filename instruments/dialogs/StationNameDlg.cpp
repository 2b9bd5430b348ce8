/*
 * Asks for a station name in a modal dialog. The name is copied in as the proposal and copied back
 * only after OK, so Cancel leaves the caller's string as it was.
 */
#include "instruments/dialogs/StationNameDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "instruments/dialogs/StationDialogWidgets.h"

CStationName::CStationName(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Enter name");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  m_pName = MakeEdit(this, IDC_NAME);
  AddRow(grid, 0, "Station Name", m_pName);
  layout->addLayout(grid);
  // OK goes straight to accept without looking at the text, so an empty name is a possible result.
  connect(AddOkCancelRow(this, layout), &QPushButton::clicked, this, &QDialog::accept);
}

bool CStationName::DoModal() {
  m_pName->setText(ShownText(m_strName));
  // Typing replaces the proposal.
  m_pName->selectAll();
  m_pName->setFocus();
  if (exec() != QDialog::Accepted) return false;
  m_strName = FieldText(m_pName);
  return true;
}

bool RunStationNameDlg(QWidget* parent, std::string& name) {
  CStationName dialog(parent);
  dialog.m_strName = name;
  if (!dialog.DoModal()) return false;
  name = dialog.m_strName;
  return true;
}

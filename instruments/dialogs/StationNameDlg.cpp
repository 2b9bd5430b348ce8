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
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  auto* ok = MakeButton(this, IDC_OK, "OK");
  ok->setDefault(true);
  auto* cancel = MakeButton(this, IDC_CANCEL, "Cancel");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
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

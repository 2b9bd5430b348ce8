/*
 * Shows a ModifyStationForm in a modal window and carries text both ways: ReadFields copies the
 * edits into the form, ShowFields copies the form's strings back. The form does the work on the
 * stations, while the handlers here decide only when to copy and whether the window closes. Start
 * it through DoModal, which lets the form set itself up and fills the station list; exec alone
 * would open it unfilled.
 */
#include "instruments/dialogs/ModifyStationDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "instruments/dialogs/StationDialogWidgets.h"
#include "ui/BaseDialog.h"

CModifyStation::CModifyStation(QWidget* parent, CKOVDoc& doc, int meterType) : QDialog(parent), m_form(doc) {
  setWindowTitle("Edit Station");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout();
  m_pStation = new QComboBox(this);
  SetControlId(m_pStation, IDC_STATION);
  AddRow(top, 0, "Station No.", m_pStation);
  layout->addLayout(top);

  auto* group = new QGroupBox("Station Coordinates", this);
  auto* grid = new QGridLayout(group);
  m_pX = MakeEdit(group, IDC_X);
  m_pY = MakeEdit(group, IDC_Y);
  m_pZ = MakeEdit(group, IDC_Z);
  m_pHeight = MakeHeightEdit(group, IDC_HEIGHT, meterType);
  AddRow(grid, 0, "X:", m_pX);
  AddRow(grid, 1, "Y:", m_pY);
  AddRow(grid, 2, "Z:", m_pZ);
  AddRow(grid, 3, "&Trgt/Inst Ht", m_pHeight);
  layout->addWidget(group);

  auto* buttons = new QHBoxLayout();
  auto* apply = MakeButton(this, IDC_APPLY, "&Apply");
  apply->setDefault(true);
  auto* ok = MakeButton(this, IDC_OK, "OK");
  auto* cancel = MakeButton(this, IDC_CANCEL, "Cancel");
  auto* remove = MakeButton(this, IDC_DELETE, "&Delete");
  for (QPushButton* b : {apply, ok, cancel, remove}) buttons->addWidget(b);
  layout->addLayout(buttons);

  // The fields are not read first, so edits not yet applied are replaced by what the form holds
  // after the change of station.
  connect(m_pStation, &QComboBox::currentIndexChanged, this, [this](int index) {
    m_form.OnSelchangeStation(index);
    ShowFields();
  });
  connect(apply, &QPushButton::clicked, this, [this] {
    ReadFields();
    m_form.OnApply();
    ShowFields();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    ReadFields();
    m_form.OnOK();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The window stays open, its fields untouched, when OnDelete returns false.
  connect(remove, &QPushButton::clicked, this, [this] {
    if (m_form.OnDelete()) accept();
  });
}

void CModifyStation::ReadFields() {
  m_form.m_strX = FieldText(m_pX);
  m_form.m_strY = FieldText(m_pY);
  m_form.m_strZ = FieldText(m_pZ);
  m_form.m_strHeight = FieldText(m_pHeight);
}

void CModifyStation::ShowFields() {
  {
    // Without the blocker a changed index would emit currentIndexChanged and run
    // OnSelchangeStation in the middle of a refresh.
    const QSignalBlocker block(m_pStation);
    m_pStation->setCurrentIndex(m_form.m_nSelected);
  }
  m_pX->setText(ShownText(m_form.m_strX));
  m_pY->setText(ShownText(m_form.m_strY));
  m_pZ->setText(ShownText(m_form.m_strZ));
  m_pHeight->setText(ShownText(m_form.m_strHeight));
}

bool CModifyStation::DoModal() {
  m_form.OnInitDialog();
  {
    // clear() and the first addItem move the current index, to -1 and then to 0. Blocked, neither
    // reaches the form as if the user had picked a station.
    const QSignalBlocker block(m_pStation);
    m_pStation->clear();
    for (const std::string& name : m_form.m_stationNames) m_pStation->addItem(ShownText(name));
  }
  ShowFields();
  return exec() == QDialog::Accepted;
}

bool RunModifyStationDlg(QWidget* parent, CKOVDoc& doc, int meterType) {
  CModifyStation dialog(parent, doc, meterType);
  // A successful Delete accepts the dialog too, so it counts here just as OK does.
  return dialog.DoModal() && dialog.Form().m_bStationsChanged;
}

/*
 * Puts widgets over StationResectionForm, which holds the values and decides what each action
 * does. A list change, a measurement or OK runs the same cycle: ReadFields copies the typed
 * heights into the form, the form's handler works on them, and ShowFields writes the form's state
 * back to the widgets. The constructor only builds and connects; DoModal initialises the form and
 * fills the lists before the dialog is shown.
 */
#include "instruments/dialogs/StationResectionDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "instruments/dialogs/StationDialogWidgets.h"
#include "ui/BaseDialog.h"

CStationResectionDlg::CStationResectionDlg(QWidget* parent, CKOVDoc& doc, TotalStation& station,
                                           StationDialogs& dialogs, int meterType)
    : QDialog(parent), m_form(doc, station, dialogs) {
  setWindowTitle("Station Resection");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* sides = new QHBoxLayout();
  sides->addWidget(MakeSide("&Left Station", "Measure", IDC_FIRST_STATION, IDC_MEASURE_FIRST, IDC_FIRST_X, IDC_FIRST_Y,
                            IDC_FIRST_Z, IDC_FIRST_TARGET_HT, meterType, m_left));
  sides->addWidget(MakeSide("&Right Station", "&Measure", IDC_SECOND_STATION, IDC_MEASURE_SECOND, IDC_SECOND_X,
                            IDC_SECOND_Y, IDC_SECOND_Z, IDC_SECOND_TARGET_HT, meterType, m_right));
  layout->addLayout(sides);

  auto* resected = new QGroupBox("Resected Station", this);
  auto* grid = new QGridLayout(resected);
  m_pInstrumentHeight = MakeHeightEdit(resected, IDC_INSTRUMENT_HT, meterType);
  AddRow(grid, 0, "&Instrument Ht", m_pInstrumentHeight);
  layout->addWidget(resected);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  // Neither button is made the default, unlike in AddOkCancelRow, so Enter does not press OK.
  m_pOk = MakeButton(this, IDC_OK, "OK");
  auto* cancel = MakeButton(this, IDC_CANCEL, "Cancel");
  buttons->addWidget(m_pOk);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(m_pOk, &QPushButton::clicked, this, &CStationResectionDlg::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // ReadFields has to come first: ShowFields rewrites the height fields at the end, and a height
  // typed since the last cycle would be lost.
  connect(m_left.list, &QComboBox::currentIndexChanged, this, [this](int index) {
    ReadFields();
    m_form.OnSelchangeFirstStation(index);
    ShowFields();
  });
  connect(m_right.list, &QComboBox::currentIndexChanged, this, [this](int index) {
    ReadFields();
    m_form.OnSelchangeSecondStation(index);
    ShowFields();
  });
  // MakeSide does not hand out its button, so it is found by its id. This needs both sides built
  // already, and the cast relies on the id belonging to a QPushButton.
  connect(static_cast<QPushButton*>(FindControl(this, IDC_MEASURE_FIRST)), &QPushButton::clicked, this, [this] {
    ReadFields();
    m_form.OnMeasureFirst();
    ShowFields();
  });
  connect(static_cast<QPushButton*>(FindControl(this, IDC_MEASURE_SECOND)), &QPushButton::clicked, this, [this] {
    ReadFields();
    m_form.OnMeasureSecond();
    ShowFields();
  });
}

// Builds one side as a group and stores in side the widgets that ReadFields and ShowFields use
// later. The list and the button span both columns in rows 0 and 1; the labelled fields follow in
// rows 2 to 5.
QWidget* CStationResectionDlg::MakeSide(const QString& title, const QString& measureText, int listId, int measureId,
                                        int xId, int yId, int zId, int heightId, int meterType, SideWidgets& side) {
  auto* group = new QGroupBox(title, this);
  auto* grid = new QGridLayout(group);
  side.list = new QComboBox(group);
  SetControlId(side.list, listId);
  grid->addWidget(side.list, 0, 0, 1, 2);
  grid->addWidget(MakeButton(group, measureId, measureText), 1, 0, 1, 2);
  side.x = MakeEdit(group, xId, true);
  side.y = MakeEdit(group, yId, true);
  side.z = MakeEdit(group, zId, true);
  side.targetHeight = MakeHeightEdit(group, heightId, meterType);
  AddRow(grid, 2, "X:", side.x);
  AddRow(grid, 3, "Y:", side.y);
  AddRow(grid, 4, "Z:", side.z);
  AddRow(grid, 5, "&Target Ht", side.targetHeight);
  return group;
}

// Only the heights are read: the coordinates are read-only, and the chosen row reaches the form as
// the handler's index.
void CStationResectionDlg::ReadFields() {
  m_form.m_left.targetHeight = FieldText(m_left.targetHeight);
  m_form.m_right.targetHeight = FieldText(m_right.targetHeight);
  m_form.m_strInstrumentHeight = FieldText(m_pInstrumentHeight);
}

void CStationResectionDlg::ShowFields() {
  const auto show = [](SideWidgets& widgets, const StationResectionForm::Side& side) {
    // setCurrentIndex emits currentIndexChanged when the row differs. Without the block, showing
    // the form's row would start the selection handler again from inside its own cycle.
    const QSignalBlocker block(widgets.list);
    widgets.list->setCurrentIndex(side.index);
    widgets.x->setText(ShownText(side.x));
    widgets.y->setText(ShownText(side.y));
    widgets.z->setText(ShownText(side.z));
    widgets.targetHeight->setText(ShownText(side.targetHeight));
  };
  show(m_left, m_form.m_left);
  show(m_right, m_form.m_right);
  m_pInstrumentHeight->setText(ShownText(m_form.m_strInstrumentHeight));
  m_pOk->setEnabled(m_form.m_bOkEnabled);
}

void CStationResectionDlg::OnOK() {
  ReadFields();
  // When the form refuses, the dialog stays open and shows the values the form now holds.
  if (m_form.OnOK()) {
    accept();
    return;
  }
  ShowFields();
}

bool CStationResectionDlg::DoModal() {
  // Must precede the loop, which takes the names from the form.
  m_form.OnInitDialog();
  for (QComboBox* list : {m_left.list, m_right.list}) {
    // Clearing the list and adding its first item both move the current row; unblocked, they would
    // run the selection handler on a half-filled list.
    const QSignalBlocker block(list);
    list->clear();
    for (const std::string& name : m_form.m_stationNames) list->addItem(ShownText(name));
  }
  ShowFields();
  return exec() == QDialog::Accepted;
}

bool RunStationResectionDlg(QWidget* parent, CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs,
                            int meterType) {
  CStationResectionDlg dialog(parent, doc, station, dialogs, meterType);
  // Form() is asked only after OK; Cancel gives false whatever the flag says.
  return dialog.DoModal() && dialog.Form().m_bStationsChanged;
}

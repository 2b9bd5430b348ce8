/*
 * Offers the choice between the instrument and typed readings, carried as a number in m_nChoice.
 * The constructor builds the window; DoModal turns the number into button states before showing
 * it, and the button states back into a number after OK. RunTpsOptionsDlg wraps this around the
 * caller's variable, which keeps its value when the box is cancelled.
 */
#include "instruments/dialogs/TpsOptionsDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "instruments/dialogs/StationDialogWidgets.h"
#include "ui/BaseDialog.h"

CTpsOptions::CTpsOptions(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Options");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  auto* angles = new QGroupBox("Measured Angle Settings", this);
  auto* anglesLayout = new QVBoxLayout(angles);
  anglesLayout->addWidget(new QLabel("Acceptable tolerance between rounds of angles (Seconds)", angles));
  auto* tolerance = MakeEdit(angles, IDC_TOLERANCE);
  anglesLayout->addWidget(tolerance);
  auto* useTolerance = new QCheckBox("Use Tolerance", angles);
  SetControlId(useTolerance, IDC_USE_TOLERANCE);
  anglesLayout->addWidget(useTolerance);
  auto* faceLeft = new QRadioButton("Measure Face Left", angles);
  SetControlId(faceLeft, IDC_FACE_LEFT);
  auto* doubleFace = new QRadioButton("Double Face", angles);
  SetControlId(doubleFace, IDC_DOUBLE_FACE);
  anglesLayout->addWidget(faceLeft);
  anglesLayout->addWidget(doubleFace);
  // The list type is spelled out because the four widgets have different classes, from which no
  // common element type could be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{tolerance, useTolerance, faceLeft, doubleFace})
    w->setEnabled(false);
  layout->addWidget(angles);

  auto* distance = new QGroupBox("Distance Settings", this);
  distance->setEnabled(false);
  distance->setLayout(new QVBoxLayout());
  layout->addWidget(distance);

  // The reading choice sits in a group of its own, apart from the face buttons.
  auto* device = new QGroupBox("Ha Va Sd Device", this);
  auto* deviceLayout = new QHBoxLayout(device);
  m_pTps = new QRadioButton("&TPS", device);
  SetControlId(m_pTps, IDC_TPS);
  m_pManual = new QRadioButton("&Manual", device);
  SetControlId(m_pManual, IDC_MANUAL);
  deviceLayout->addWidget(m_pTps);
  deviceLayout->addWidget(m_pManual);
  layout->addWidget(device);

  connect(AddOkCancelRow(this, layout), &QPushButton::clicked, this, &QDialog::accept);
}

bool CTpsOptions::DoModal() {
  // Neither button is checked for a choice of -1.
  m_pTps->setAutoExclusive(false);
  // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is off for both
  // while the states are set. Otherwise a second run going from 0 to -1 would still show TPS
  // checked.
  m_pManual->setAutoExclusive(false);
  m_pTps->setChecked(m_nChoice == 0);
  m_pManual->setChecked(m_nChoice == 1);
  m_pTps->setAutoExclusive(true);
  m_pManual->setAutoExclusive(true);
  if (exec() != QDialog::Accepted) return false;
  if (m_pTps->isChecked()) {
    m_nChoice = 0;
  } else if (m_pManual->isChecked()) {
    m_nChoice = 1;
  } else {
    // Reached when the box opened without a choice and OK came without a pick; after a pick,
    // exclusivity keeps one button checked.
    m_nChoice = -1;
  }
  return true;
}

bool RunTpsOptionsDlg(QWidget* parent, int& choice) {
  CTpsOptions dialog(parent);
  dialog.m_nChoice = choice;
  if (!dialog.DoModal()) return false;
  choice = dialog.m_nChoice;
  return true;
}

#include "instruments/dialogs/StationSetupDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "instruments/dialogs/StationDialogWidgets.h"
#include "platform/gui/ProgramText.h"
#include "ui/BaseDialog.h"
#include "ui/Units.h"

namespace {

QString HeightText(double value) {
  return QString::number(value, 'g', 15);
}

}  // namespace

CStationSetupDlg::CStationSetupDlg(QWidget* parent, CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs,
                                   int meterType)
    : QDialog(parent), m_form(doc, station, dialogs) {
  setWindowTitle(tr("Station Setup"));

  auto* atGroup = new QGroupBox(tr("AT"), this);
  auto* atLayout = new QGridLayout(atGroup);
  m_pAtList = new QComboBox(atGroup);
  SetControlId(m_pAtList, StationSetupForm::IDC_AT_STATION);
  m_pNewStation = new QPushButton(atGroup);
  SetControlId(m_pNewStation, StationSetupForm::IDC_NEW_STATION);
  m_pAtX = MakeEdit(atGroup, StationSetupForm::IDC_AT_X, true);
  m_pAtY = MakeEdit(atGroup, StationSetupForm::IDC_AT_Y, true);
  m_pAtZ = MakeEdit(atGroup, StationSetupForm::IDC_AT_Z, true);
  m_pInstHeight = MakeHeightEdit(atGroup, StationSetupForm::IDC_INST_HEIGHT, meterType);
  auto* atLabel = new QLabel(tr("&AT Station"), atGroup);
  atLabel->setBuddy(m_pAtList);
  auto* instLabel = new QLabel(tr("&Inst Ht"), atGroup);
  instLabel->setBuddy(m_pInstHeight);
  atLayout->addWidget(atLabel, 0, 0);
  atLayout->addWidget(m_pAtList, 0, 1);
  atLayout->addWidget(m_pNewStation, 0, 2);
  atLayout->addWidget(new QLabel(tr("X:"), atGroup), 1, 0);
  atLayout->addWidget(m_pAtX, 1, 1);
  atLayout->addWidget(new QLabel(tr("Y:"), atGroup), 2, 0);
  atLayout->addWidget(m_pAtY, 2, 1);
  atLayout->addWidget(new QLabel(tr("Z:"), atGroup), 3, 0);
  atLayout->addWidget(m_pAtZ, 3, 1);
  atLayout->addWidget(instLabel, 4, 0);
  atLayout->addWidget(m_pInstHeight, 4, 1);

  auto* roGroup = new QGroupBox(tr("RO"), this);
  auto* roLayout = new QGridLayout(roGroup);
  m_pRoList = new QComboBox(roGroup);
  SetControlId(m_pRoList, StationSetupForm::IDC_RO_STATION);
  m_pNewStationRo = new QPushButton(tr("&New Station"), roGroup);
  SetControlId(m_pNewStationRo, StationSetupForm::IDC_NEW_STATION_RO);
  m_pRoX = MakeEdit(roGroup, StationSetupForm::IDC_RO_X, true);
  m_pRoY = MakeEdit(roGroup, StationSetupForm::IDC_RO_Y, true);
  m_pRoZ = MakeEdit(roGroup, StationSetupForm::IDC_RO_Z, true);
  m_pTargetHeight = MakeHeightEdit(roGroup, StationSetupForm::IDC_TARGET_HEIGHT, meterType);
  auto* roLabel = new QLabel(tr("&RO Station"), roGroup);
  roLabel->setBuddy(m_pRoList);
  auto* targetLabel = new QLabel(tr("&Target Ht"), roGroup);
  targetLabel->setBuddy(m_pTargetHeight);
  roLayout->addWidget(roLabel, 0, 0);
  roLayout->addWidget(m_pRoList, 0, 1);
  roLayout->addWidget(m_pNewStationRo, 0, 2);
  roLayout->addWidget(new QLabel(tr("X:"), roGroup), 1, 0);
  roLayout->addWidget(m_pRoX, 1, 1);
  roLayout->addWidget(new QLabel(tr("Y:"), roGroup), 2, 0);
  roLayout->addWidget(m_pRoY, 2, 1);
  roLayout->addWidget(new QLabel(tr("Z:"), roGroup), 3, 0);
  roLayout->addWidget(m_pRoZ, 3, 1);
  roLayout->addWidget(targetLabel, 4, 0);
  roLayout->addWidget(m_pTargetHeight, 4, 1);

  m_pSetRo = new QPushButton(tr("&Set RO"), this);
  SetControlId(m_pSetRo, StationSetupForm::IDC_SET_RO);
  m_pCheckRo = new QPushButton(tr("&Check RO"), this);
  SetControlId(m_pCheckRo, StationSetupForm::IDC_CHECK_RO);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  for (QPushButton* button : {m_pNewStation, m_pNewStationRo, m_pSetRo, m_pCheckRo}) button->setAutoDefault(false);

  auto* groups = new QHBoxLayout;
  groups->addWidget(atGroup);
  groups->addWidget(roGroup);
  auto* actions = new QHBoxLayout;
  actions->addWidget(m_pSetRo);
  actions->addWidget(m_pCheckRo);
  actions->addStretch();
  actions->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addLayout(actions);

  connect(buttons, &QDialogButtonBox::accepted, this, &CStationSetupDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CStationSetupDlg::reject);
  connect(m_pNewStation, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnNewStation(); }); });
  connect(m_pNewStationRo, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnNewStationRo(); }); });
  connect(m_pSetRo, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnSetRo(); }); });
  connect(m_pCheckRo, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnCheckRo(); }); });
  connect(m_pAtList, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_bPushing) Run([this] { m_form.OnSelchangeAtStation(); });
  });
  connect(m_pRoList, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_bPushing) Run([this] { m_form.OnSelchangeRoStation(); });
  });
  m_pInstHeight->installEventFilter(this);
  m_pTargetHeight->installEventFilter(this);

  m_form.OnInitDialog();
  Push();
}

bool CStationSetupDlg::eventFilter(QObject* watched, QEvent* event) {
  // A box a handler opens takes the focus too; that is no edit of the height.
  if (event->type() == QEvent::FocusOut && !m_bPushing && !m_bRunning) {
    if (watched == m_pInstHeight) Run([this] { m_form.OnKillfocusInstHeight(); });
    if (watched == m_pTargetHeight) Run([this] { m_form.OnKillfocusTargetHeight(); });
  }
  return QDialog::eventFilter(watched, event);
}

void CStationSetupDlg::Run(const std::function<void()>& handler) {
  if (m_bRunning) return;
  m_bRunning = true;
  Pull();
  handler();
  Push();
  m_bRunning = false;
}

void CStationSetupDlg::Pull() {
  m_form.m_nATIndex = m_pAtList->currentIndex();
  m_form.m_nROIndex = m_pRoList->currentIndex();
  m_form.m_dInstrumentHeight = CStringToDouble(m_pInstHeight->text());
  m_form.m_dTargetHeight = CStringToDouble(m_pTargetHeight->text());
}

void CStationSetupDlg::Push() {
  m_bPushing = true;
  for (QComboBox* list : {m_pAtList, m_pRoList}) {
    while (list->count() > static_cast<int>(m_form.m_stationNames.size())) list->removeItem(list->count() - 1);
    for (int i = 0; i < static_cast<int>(m_form.m_stationNames.size()); ++i) {
      const QString name = FromProgram(m_form.m_stationNames[static_cast<std::size_t>(i)]);
      if (i < list->count()) {
        list->setItemText(i, name);
      } else {
        list->addItem(name);
      }
    }
  }
  m_pAtList->setCurrentIndex(m_form.m_nATIndex);
  m_pRoList->setCurrentIndex(m_form.m_nROIndex);
  m_pAtX->setText(FromProgram(m_form.m_strATX));
  m_pAtY->setText(FromProgram(m_form.m_strATY));
  m_pAtZ->setText(FromProgram(m_form.m_strATZ));
  m_pRoX->setText(FromProgram(m_form.m_strROX));
  m_pRoY->setText(FromProgram(m_form.m_strROY));
  m_pRoZ->setText(FromProgram(m_form.m_strROZ));
  m_pInstHeight->setText(HeightText(m_form.m_dInstrumentHeight));
  m_pTargetHeight->setText(HeightText(m_form.m_dTargetHeight));
  m_pNewStation->setText(FromProgram(m_form.m_strNewStationText));
  m_pNewStation->setEnabled(m_form.m_bNewStationEnabled);
  m_pNewStationRo->setEnabled(m_form.m_bNewStationRoEnabled);
  m_pNewStationRo->setVisible(m_form.m_bNewStationRoVisible);
  m_pSetRo->setEnabled(m_form.m_bSetRoEnabled);
  m_pCheckRo->setEnabled(m_form.m_bCheckRoEnabled);
  m_bPushing = false;
}

void CStationSetupDlg::accept() {
  Pull();
  m_form.OnOK();
  QDialog::accept();
}

bool RunStationSetupDlg(QWidget* parent, CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs, int meterType) {
  CStationSetupDlg dialog(parent, doc, station, dialogs, meterType);
  return dialog.exec() == QDialog::Accepted && dialog.Form().m_bStationsChanged != 0;
}

/*
 * Lets the user pick the AT and RO stations and their heights, with StationSetupForm holding the
 * values and doing the work. Each user action goes through Run: Pull copies the widgets into the
 * form, the form's handler acts, and Push shows the result. Two flags keep this from feeding
 * itself: m_bPushing marks changes the dialog makes to its own widgets, and m_bRunning marks a
 * cycle in progress. OK takes its own way through accept, which pulls once more before the form's
 * OnOK.
 */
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

// Fifteen significant digits hide the binary rounding of a double: 0.1 shows as "0.1", where 17
// digits would give "0.10000000000000001". Trailing zeros go, so a typed "1.50" comes back as
// "1.5".
QString HeightText(double value) {
  return QString::number(value, 'g', 15);
}

// Carries the widgets from the builder to the constructor, which copies the pointers into members.
// The group box owns the widgets.
struct StationGroup {
  QComboBox* list;
  QPushButton* newStation;
  QLineEdit *x, *y, *z, *height;
};

// One end of the set-up in its group: the station list with its New Station button, the
// chosen station's coordinates (shown only) and the height measured over it.
StationGroup BuildStationGroup(QGroupBox* group, const QString& listLabel, int listId, const QString& buttonText,
                               int buttonId, const int (&coordinateIds)[3], const QString& heightLabel, int heightId,
                               int meterType) {
  auto* layout = new QGridLayout(group);
  StationGroup fields{};
  fields.list = new QComboBox(group);
  SetControlId(fields.list, listId);
  fields.newStation = new QPushButton(buttonText, group);
  SetControlId(fields.newStation, buttonId);
  fields.x = MakeEdit(group, coordinateIds[0], true);
  fields.y = MakeEdit(group, coordinateIds[1], true);
  fields.z = MakeEdit(group, coordinateIds[2], true);
  fields.height = MakeHeightEdit(group, heightId, meterType);
  auto* stationLabel = new QLabel(listLabel, group);
  stationLabel->setBuddy(fields.list);
  auto* heightText = new QLabel(heightLabel, group);
  heightText->setBuddy(fields.height);
  layout->addWidget(stationLabel, 0, 0);
  layout->addWidget(fields.list, 0, 1);
  layout->addWidget(fields.newStation, 0, 2);
  const char* const axes[3] = {"X:", "Y:", "Z:"};
  QLineEdit* const coordinates[3] = {fields.x, fields.y, fields.z};
  // Fills rows 1 to 3, between the list in row 0 and the height in row 4.
  for (int i = 0; i < 3; ++i) {
    layout->addWidget(new QLabel(QString::fromLatin1(axes[i]), group), i + 1, 0);
    layout->addWidget(coordinates[i], i + 1, 1);
  }
  layout->addWidget(heightText, 4, 0);
  layout->addWidget(fields.height, 4, 1);
  return fields;
}

}  // namespace

CStationSetupDlg::CStationSetupDlg(QWidget* parent, CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs,
                                   int meterType)
    : QDialog(parent), m_form(doc, station, dialogs) {
  setWindowTitle(tr("Station Setup"));

  auto* atGroup = new QGroupBox(tr("AT"), this);
  // The button starts without text; Push sets it from the form's m_strNewStationText. The RO
  // button below keeps its fixed text, and Push only enables, disables, shows or hides it.
  StationGroup at = BuildStationGroup(
      atGroup, tr("&AT Station"), StationSetupForm::IDC_AT_STATION, QString(), StationSetupForm::IDC_NEW_STATION,
      {StationSetupForm::IDC_AT_X, StationSetupForm::IDC_AT_Y, StationSetupForm::IDC_AT_Z}, tr("&Inst Ht"),
      StationSetupForm::IDC_INST_HEIGHT, meterType);
  m_pAtList = at.list;
  m_pNewStation = at.newStation;
  m_pAtX = at.x;
  m_pAtY = at.y;
  m_pAtZ = at.z;
  m_pInstHeight = at.height;

  auto* roGroup = new QGroupBox(tr("RO"), this);
  StationGroup ro =
      BuildStationGroup(roGroup, tr("&RO Station"), StationSetupForm::IDC_RO_STATION, tr("&New Station"),
                        StationSetupForm::IDC_NEW_STATION_RO,
                        {StationSetupForm::IDC_RO_X, StationSetupForm::IDC_RO_Y, StationSetupForm::IDC_RO_Z},
                        tr("&Target Ht"), StationSetupForm::IDC_TARGET_HEIGHT, meterType);
  m_pRoList = ro.list;
  m_pNewStationRo = ro.newStation;
  m_pRoX = ro.x;
  m_pRoY = ro.y;
  m_pRoZ = ro.z;
  m_pTargetHeight = ro.height;

  m_pSetRo = new QPushButton(tr("&Set RO"), this);
  SetControlId(m_pSetRo, StationSetupForm::IDC_SET_RO);
  m_pCheckRo = new QPushButton(tr("&Check RO"), this);
  SetControlId(m_pCheckRo, StationSetupForm::IDC_CHECK_RO);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
  // Keeps Enter from pressing one of these instead of OK.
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
  // Push sets the list rows too, which emits this same signal; the flag lets only changes from
  // outside the dialog's own updates reach the form.
  connect(m_pAtList, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_bPushing) Run([this] { m_form.OnSelchangeAtStation(); });
  });
  connect(m_pRoList, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_bPushing) Run([this] { m_form.OnSelchangeRoStation(); });
  });
  // The heights are followed by focus, not by keystroke: the form hears of an edit when the field
  // is left.
  m_pInstHeight->installEventFilter(this);
  m_pTargetHeight->installEventFilter(this);

  // Comes last, since Push writes to nearly every widget made above. The form is initialised first
  // so that the dialog opens with its values.
  m_form.OnInitDialog();
  Push();
}

bool CStationSetupDlg::eventFilter(QObject* watched, QEvent* event) {
  // A box a handler opens takes the focus too; that is no edit of the height.
  if (event->type() == QEvent::FocusOut && !m_bPushing && !m_bRunning) {
    if (watched == m_pInstHeight) Run([this] { m_form.OnKillfocusInstHeight(); });
    if (watched == m_pTargetHeight) Run([this] { m_form.OnKillfocusTargetHeight(); });
  }
  // The event is not swallowed, so the field still does its own focus-out work.
  return QDialog::eventFilter(watched, event);
}

// One full cycle around a form handler. A call that arrives during another one is dropped, not
// queued, so handlers never nest.
void CStationSetupDlg::Run(const std::function<void()>& handler) {
  if (m_bRunning) return;
  // Set before the fields are read: the box of a refused height takes the focus, which is no
  // edit of the height either.
  m_bRunning = true;
  if (Pull()) {
    handler();
    // Still inside the running state, so a focus change caused by the update starts no new cycle.
    Push();
  } else {
    // The lists show what the form holds; the refused field keeps its text.
    m_bPushing = true;
    // For example, the form holds row 1 and the user picks row 3 while a height reads "1,55": Pull
    // fails before it takes the row, so the list goes back to 1.
    m_pAtList->setCurrentIndex(m_form.m_nATIndex);
    m_pRoList->setCurrentIndex(m_form.m_nROIndex);
    m_bPushing = false;
  }
  m_bRunning = false;
}

// All or nothing: both heights are read into locals first, and the form is written only when both
// are numbers. The second field is not read when the first is refused, so one attempt refuses one
// field at most.
bool CStationSetupDlg::Pull() {
  // Read as the numeric fields read: "1,55" is no number, not 1.
  double instrumentHeight = 0.0;
  double targetHeight = 0.0;
  if (!ReadNumberField(m_pInstHeight, instrumentHeight, kMaxTypedLength) ||
      !ReadNumberField(m_pTargetHeight, targetHeight, kMaxTypedLength)) {
    return false;
  }
  m_form.m_nATIndex = m_pAtList->currentIndex();
  m_form.m_nROIndex = m_pRoList->currentIndex();
  m_form.m_dInstrumentHeight = instrumentHeight;
  m_form.m_dTargetHeight = targetHeight;
  return true;
}

void CStationSetupDlg::Push() {
  m_bPushing = true;
  // The rows are updated in place rather than cleared and refilled. Going from 5 names to 3
  // removes rows 4 and 3 and renames 0 to 2; going from 3 to 5 renames 0 to 2 and adds 3 and 4.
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
  // Set after the names, because a row has to exist before it can be made current.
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

// Replaces QDialog::accept so that closing with OK first brings the latest widget values into the
// form. OK is ignored while a handler is still running.
void CStationSetupDlg::accept() {
  if (m_bRunning) return;
  // Covers only the reading: a focus loss caused by a refused height must not start a cycle. It is
  // reset before the early return, or every later action would be ignored.
  m_bRunning = true;
  const bool read = Pull();
  m_bRunning = false;
  // A height that is no number keeps the dialog open, and the form's OnOK is not called.
  if (!read) return;
  m_form.OnOK();
  QDialog::accept();
}

bool RunStationSetupDlg(QWidget* parent, CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs, int meterType) {
  CStationSetupDlg dialog(parent, doc, station, dialogs, meterType);
  // True needs both OK and a change of the stations; an accepted dialog that changed nothing gives
  // false.
  return dialog.exec() == QDialog::Accepted && dialog.Form().m_bStationsChanged != 0;
}

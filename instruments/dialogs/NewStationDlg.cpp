/*
 * Puts a window around NewStationForm, which holds the values and decides which buttons are
 * enabled. A button's handler goes through Run, which pulls the editable fields into the form,
 * calls the form and pushes the whole form back to the widgets. Cancel pulls but does not push, as
 * the window closes. Entering the name field starts the form's name handler through a queued call.
 * The flag m_bRunning keeps handlers from nesting, and m_bNamePending keeps that call from being
 * queued twice.
 */
#include "instruments/dialogs/NewStationDlg.h"

#include <QEvent>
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

QLineEdit* CNewStationDlg::AddField(int id, bool readOnly) {
  return MakeEdit(this, id, readOnly);
}

// The order matters: Push writes to every field, the height label and the buttons, so all of them
// must exist before it runs, and OnInitDialog must come before it so that there are values to
// show.
CNewStationDlg::CNewStationDlg(QWidget* parent, CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs,
                               const std::string& caption, int meterType)
    : QDialog(parent), m_form(doc, station, dialogs, caption) {
  m_pName = AddField(NewStationForm::IDC_NAME, false);
  m_pX = AddField(NewStationForm::IDC_X, false);
  m_pY = AddField(NewStationForm::IDC_Y, false);
  m_pZ = AddField(NewStationForm::IDC_Z, false);
  m_pHeight = MakeHeightEdit(this, NewStationForm::IDC_HEIGHT, meterType);
  // The fields from here on are read-only results: Push fills them, and Pull does not read them
  // back.
  m_pStnRo = AddField(NewStationForm::IDC_STN_RO, true);
  m_pStnNew = AddField(NewStationForm::IDC_STN_NEW, true);
  m_pFaceLeftRo = AddField(NewStationForm::IDC_FL_RO, true);
  m_pFaceLeftNew = AddField(NewStationForm::IDC_FL_NEW, true);
  m_pAngleFaceLeft = AddField(NewStationForm::IDC_ANGLE_FL, true);
  m_pFaceRightRo = AddField(NewStationForm::IDC_FR_RO, true);
  m_pFaceRightNew = AddField(NewStationForm::IDC_FR_NEW, true);
  m_pAngleFaceRight = AddField(NewStationForm::IDC_ANGLE_FR, true);
  m_pMeanSd = AddField(NewStationForm::IDC_MEAN_SD, true);
  m_pZDiff = AddField(NewStationForm::IDC_Z_DIFF, true);
  m_pReadings = AddField(NewStationForm::IDC_READINGS, true);

  auto makeButton = [this](const QString& text, int id) { return MakeButton(this, id, text); };
  m_pSingleMeasure = makeButton(tr("Single Measure"), NewStationForm::IDC_SINGLE_MEASURE);
  m_pSetStation = makeButton(tr("&Set Station"), NewStationForm::IDC_SET_STATION);
  m_pSetStation->setDefault(true);
  auto* cancel = makeButton(tr("Cancel"), 2);
  m_pBeginTraverse = makeButton(tr("&Begin Traverse Observation"), NewStationForm::IDC_BEGIN_TRAVERSE);
  m_pAdd = makeButton(tr("Add "), NewStationForm::IDC_ADD);
  m_pDiscard = makeButton(tr("Discard"), NewStationForm::IDC_DISCARD);

  auto* coords = new QGroupBox(tr("Station Co-Ords"), this);
  auto* coordsLayout = new QGridLayout(coords);
  // Created without text, since the wording comes from the form's m_strHeightLabel with each Push.
  // The buddy lets a mnemonic in that text move the focus to the height field.
  m_pHeightLabel = new QLabel(coords);
  m_pHeightLabel->setBuddy(m_pHeight);
  coordsLayout->addWidget(new QLabel(tr("New Station No."), coords), 0, 0);
  coordsLayout->addWidget(m_pName, 0, 1);
  coordsLayout->addWidget(new QLabel(tr("X:"), coords), 1, 0);
  coordsLayout->addWidget(m_pX, 1, 1);
  coordsLayout->addWidget(new QLabel(tr("Y:"), coords), 2, 0);
  coordsLayout->addWidget(m_pY, 2, 1);
  coordsLayout->addWidget(new QLabel(tr("Z:"), coords), 3, 0);
  coordsLayout->addWidget(m_pZ, 3, 1);
  coordsLayout->addWidget(m_pHeightLabel, 4, 0);
  coordsLayout->addWidget(m_pHeight, 4, 1);

  auto* rounds = new QGroupBox(tr("Rounds of Angles"), this);
  auto* roundsLayout = new QGridLayout(rounds);
  roundsLayout->addWidget(new QLabel(tr("Stn (RO)"), rounds), 0, 1);
  roundsLayout->addWidget(new QLabel(tr("Stn (new)"), rounds), 0, 2);
  roundsLayout->addWidget(m_pStnRo, 1, 1);
  roundsLayout->addWidget(m_pStnNew, 1, 2);
  roundsLayout->addWidget(new QLabel(tr("Face Left"), rounds), 2, 0);
  roundsLayout->addWidget(m_pFaceLeftRo, 2, 1);
  roundsLayout->addWidget(m_pFaceLeftNew, 2, 2);
  roundsLayout->addWidget(new QLabel(tr("Angle FL"), rounds), 2, 3);
  roundsLayout->addWidget(m_pAngleFaceLeft, 2, 4);
  roundsLayout->addWidget(new QLabel(tr("Face Right"), rounds), 3, 0);
  roundsLayout->addWidget(m_pFaceRightRo, 3, 1);
  roundsLayout->addWidget(m_pFaceRightNew, 3, 2);
  roundsLayout->addWidget(new QLabel(tr("Angle FR"), rounds), 3, 3);
  roundsLayout->addWidget(m_pAngleFaceRight, 3, 4);
  roundsLayout->addWidget(new QLabel(tr("Mean SD"), rounds), 4, 0);
  roundsLayout->addWidget(m_pMeanSd, 4, 1);
  roundsLayout->addWidget(new QLabel(tr("Z Diff"), rounds), 4, 2);
  roundsLayout->addWidget(m_pZDiff, 4, 3);
  roundsLayout->addWidget(new QLabel(tr("Reading(s)"), rounds), 5, 0);
  roundsLayout->addWidget(m_pReadings, 5, 1);
  roundsLayout->addWidget(m_pBeginTraverse, 6, 0, 1, 2);
  roundsLayout->addWidget(m_pAdd, 6, 3);
  roundsLayout->addWidget(m_pDiscard, 6, 4);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_pSingleMeasure);
  buttons->addStretch();
  buttons->addWidget(m_pSetStation);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(coords);
  layout->addWidget(rounds);
  layout->addLayout(buttons);

  // The outer lambda is the click handler; the inner one is the form call that Run places between
  // Pull and Push.
  connect(m_pSingleMeasure, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnSingleMeasure(); }); });
  connect(m_pBeginTraverse, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnBeginTraverse(); }); });
  connect(m_pAdd, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnAddRound(); }); });
  connect(m_pDiscard, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnDiscardRound(); }); });
  // Connected to the overrides instead of Run: accept calls Run itself, and Enter and Escape reach
  // the same two functions.
  connect(m_pSetStation, &QPushButton::clicked, this, &CNewStationDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CNewStationDlg::reject);
  m_pName->installEventFilter(this);

  m_form.OnInitDialog();
  setWindowTitle(FromProgram(m_form.m_strCaption));
  Push();
  // Starting in X keeps the name field from taking the first focus, which would open the name box
  // as soon as the window appears.
  m_pX->setFocus();
}

// Only watches: the event is passed on in every case, so the name field still gets its normal
// focus handling. Focus that returns to the field while a handler runs is ignored because
// m_bRunning is set.
bool CNewStationDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pName && event->type() == QEvent::FocusIn && !m_bRunning && !m_bNamePending) {
    // The name box opens once the focus event is done; the focus moves on first, so that closing
    // the name box does not open it again.
    m_bNamePending = true;
    // With the dialog as context object, Qt drops the queued call if the dialog is destroyed
    // before it is delivered.
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Cleared before the name handler runs, so that a later visit to the field can queue a
          // new call. While the handler is busy, m_bRunning does the guarding.
          m_bNamePending = false;
          Pull();
          m_pX->setFocus();
          Run([this] { m_form.OnSetfocusName(); });
        },
        Qt::QueuedConnection);
  }
  return QDialog::eventFilter(watched, event);
}

// A handler may run an event loop of its own, for instance for a message box. A click delivered
// meanwhile finds m_bRunning set and is dropped, not kept for later.
void CNewStationDlg::Run(const std::function<void()>& handler) {
  if (m_bRunning) return;
  m_bRunning = true;
  Pull();
  handler();
  // Still guarded by m_bRunning: disabling the button that has the focus makes Qt move the focus
  // on, and if it lands on the name field the name box must not open.
  Push();
  m_bRunning = false;
}

// Takes only the five fields the user can edit. The form must have them before any Push, which
// would otherwise overwrite freshly typed text with the form's older strings.
void CNewStationDlg::Pull() {
  m_form.m_strName = ToProgram(m_pName->text());
  m_form.m_strX = ToProgram(m_pX->text());
  m_form.m_strY = ToProgram(m_pY->text());
  m_form.m_strZ = ToProgram(m_pZ->text());
  m_form.m_strHeight = ToProgram(m_pHeight->text());
}

void CNewStationDlg::Push() {
  m_pName->setText(FromProgram(m_form.m_strName));
  m_pX->setText(FromProgram(m_form.m_strX));
  m_pY->setText(FromProgram(m_form.m_strY));
  m_pZ->setText(FromProgram(m_form.m_strZ));
  m_pHeight->setText(FromProgram(m_form.m_strHeight));
  m_pHeightLabel->setText(FromProgram(m_form.m_strHeightLabel));
  m_pStnRo->setText(FromProgram(m_form.m_strStnRo));
  m_pStnNew->setText(FromProgram(m_form.m_strStnNew));
  m_pFaceLeftRo->setText(FromProgram(m_form.m_strFaceLeftRo));
  m_pFaceLeftNew->setText(FromProgram(m_form.m_strFaceLeftNew));
  m_pAngleFaceLeft->setText(FromProgram(m_form.m_strAngleFaceLeft));
  m_pFaceRightRo->setText(FromProgram(m_form.m_strFaceRightRo));
  m_pFaceRightNew->setText(FromProgram(m_form.m_strFaceRightNew));
  m_pAngleFaceRight->setText(FromProgram(m_form.m_strAngleFaceRight));
  m_pMeanSd->setText(FromProgram(m_form.m_strMeanSd));
  m_pZDiff->setText(FromProgram(m_form.m_strZDiff));
  m_pReadings->setText(QString::number(m_form.m_nReadings));
  // The form alone decides what can be pressed; accept checks the same m_bSetStationEnabled flag
  // that is shown here.
  m_pSingleMeasure->setEnabled(m_form.m_bSingleMeasureEnabled);
  m_pSetStation->setEnabled(m_form.m_bSetStationEnabled);
  m_pBeginTraverse->setEnabled(m_form.m_bBeginTraverseEnabled);
  m_pAdd->setEnabled(m_form.m_bAddEnabled);
  m_pDiscard->setEnabled(m_form.m_bDiscardEnabled);
}

void CNewStationDlg::accept() {
  // Set Station is the default button; Enter while it is disabled (an observation waiting to be
  // added or discarded) must not append a station.
  if (!m_form.m_bSetStationEnabled || m_bRunning) return;
  // Run has cleared m_bRunning again by the time the base class closes the window.
  Run([this] { m_form.OnSetStation(); });
  QDialog::accept();
}

// Escape and the window's close button arrive here as well. While a handler runs they do nothing,
// so the dialog cannot close underneath it. OnCancel gets the current field texts through Pull.
void CNewStationDlg::reject() {
  if (m_bRunning) return;
  Pull();
  m_form.OnCancel();
  QDialog::reject();
}

// The constructor has already initialised the form and filled the fields, so a plain exec is
// enough. The form ends with the dialog on return, so a caller that needs its values must create
// the dialog itself and use Form().
bool RunNewStationDlg(QWidget* parent, CKOVDoc& doc, TotalStation& station, StationDialogs& dialogs,
                      const std::string& caption, int meterType) {
  CNewStationDlg dialog(parent, doc, station, dialogs, caption, meterType);
  return dialog.exec() == QDialog::Accepted;
}

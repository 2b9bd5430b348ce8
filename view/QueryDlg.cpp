/*
 * Shows a running list of measurement lines beside the drawing and turns the ticked snap radio
 * into the view's snap mode. Create empties the list, takes the stored choice and shows the
 * window; AddResult then appends one line per call. A click on a radio goes through its handler to
 * ChooseSnap, which keeps the choice in m_nSnapChoice and passes it to the view's m_capture.
 * reject stores that choice for the next Create and tells the view that the pane has closed.
 */
#include "view/QueryDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/core/Text.h"
#include "platform/gui/Messages.h"
#include "platform/gui/ProgramText.h"
#include "platform/gui/Settings.h"
#include "ui/BaseDialog.h"
#include "view/KOVView.h"

namespace {

const QString kOperational = "Operational Settings";
const QString kDefaultSnap = "defaultsnap";

}  // namespace

CQueryDlg::CQueryDlg(CKOVView* view) : QDialog(view), m_pView(view) {
  setModal(false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  m_pResults = new QListWidget(this);
  SetControlId(m_pResults, kResultList);
  // Measurement lines are padded to line up in columns.
  QFont fixed("Courier New");
  fixed.setStyleHint(QFont::Monospace);
  m_pResults->setFont(fixed);

  auto* clear = new QPushButton("C&lear", this);
  SetControlId(clear, kClearButton);
  auto* close = new QPushButton("&Close", this);
  SetControlId(close, 2);

  auto* snapBox = new QGroupBox("Snap", this);
  m_pSnap = new QButtonGroup(this);
  auto* snapLayout = new QVBoxLayout(snapBox);
  // The group holds each radio under its snap choice, not its control id, so checkedId and
  // idClicked give the choice directly: Symbol has control id 1300 but choice 3.
  const struct {
    int id;
    int choice;
    const char* text;
  } radios[] = {{kVertexRadio, kSnapVertex, "Vertex"},
                {kPerpendicularRadio, kSnapPerpendicular, "Perpendicular"},
                {kNoneRadio, kSnapNone, "None"},
                {kSymbolRadio, kSnapSymbol, "Symbol"}};
  for (const auto& r : radios) {
    auto* radio = new QRadioButton(r.text, snapBox);
    SetControlId(radio, r.id);
    m_pSnap->addButton(radio, r.choice);
    snapLayout->addWidget(radio);
  }

  auto* captions = new QHBoxLayout;
  captions->addWidget(new QLabel("Dim", this));
  captions->addWidget(new QLabel("Bearing", this));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(clear);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(captions);
  layout->addWidget(m_pResults, 1);
  layout->addWidget(snapBox);
  layout->addLayout(buttons);

  connect(clear, &QPushButton::clicked, this, &CQueryDlg::OnClear);
  connect(close, &QPushButton::clicked, this, &CQueryDlg::reject);
  connect(m_pSnap, &QButtonGroup::idClicked, this, [this](int choice) {
    switch (choice) {
      case kSnapVertex:
        OnVertex();
        break;
      case kSnapPerpendicular:
        OnPerpendicular();
        break;
      case kSnapNone:
        OnNone();
        break;
      // The group's ids run from 0 to 3, so only kSnapSymbol is left for this branch.
      default:
        OnSymbol();
        break;
    }
  });
}

void CQueryDlg::Create() {
  // Each query starts with an empty list, as a new window would.
  m_pResults->clear();
  OnInitDialog();
  show();
}

void CQueryDlg::OnInitDialog() {
  // Docked beside the drawing, clear of the left pane's mode and prompt.
  if (m_pView != nullptr) m_pView->DockPaneWindow(this);
  m_nSnapChoice = Settings::Instance().GetInt(kOperational, kDefaultSnap, kSnapPerpendicular);
  // A stored value that names no choice counts as absent.
  if (m_nSnapChoice < kSnapVertex || m_nSnapChoice > kSnapSymbol) m_nSnapChoice = kSnapPerpendicular;
  // A stored 3 gives snap mode 3, while a stored 7 has just become choice 1 and gives mode 2. In a
  // drawing without rooms the view keeps the snap mode it had.
  if (DocumentHasRooms()) m_pView->m_capture.snapMode = SnapModeFor(m_nSnapChoice);
  UpdateData(false);
}

void CQueryDlg::UpdateData(bool saveAndValidate) {
  if (saveAndValidate) {
    // checkedId is -1 when no radio is ticked.
    m_nSnapChoice = m_pSnap->checkedId();
    return;
  }
  // No radio is ticked for a choice outside the group.
  m_pSnap->setExclusive(false);
  // An exclusive group refuses to untick its ticked radio, so exclusivity is off during this loop.
  // setChecked does not raise idClicked, so filling the radios does not run ChooseSnap.
  for (QAbstractButton* b : m_pSnap->buttons()) b->setChecked(m_pSnap->id(b) == m_nSnapChoice);
  m_pSnap->setExclusive(true);
}

// Choices and modes are numbered differently: choices 0, 1, 2 and 3 give modes 1, 2, 0 and 3. An
// unknown choice gives 0, the same as None.
int CQueryDlg::SnapModeFor(int choice) {
  switch (choice) {
    case kSnapVertex:
      return 1;
    case kSnapPerpendicular:
      return 2;
    case kSnapSymbol:
      return 3;
    default:
      return 0;
  }
}

bool CQueryDlg::DocumentHasRooms() const {
  return m_pView != nullptr && m_pView->GetDocument() != nullptr && !m_pView->GetDocument()->m_rooms.IsEmpty();
}

void CQueryDlg::ChooseSnap(int choice) {
  // Recorded before the view is checked, so reject stores the choice even when there is no view to
  // apply it to.
  m_nSnapChoice = choice;
  if (m_pView == nullptr) return;
  m_pView->m_capture.symbolGripPick = choice == kSnapSymbol;
  m_pView->InvalidateAll();
  // Snapping needs something to snap to; "None" needs nothing.
  if (choice == kSnapNone || DocumentHasRooms()) m_pView->m_capture.snapMode = SnapModeFor(choice);
}

void CQueryDlg::OnVertex() {
  ChooseSnap(kSnapVertex);
}
void CQueryDlg::OnPerpendicular() {
  ChooseSnap(kSnapPerpendicular);
}
void CQueryDlg::OnNone() {
  ChooseSnap(kSnapNone);
}
void CQueryDlg::OnSymbol() {
  ChooseSnap(kSnapSymbol);
}

void CQueryDlg::AddResult(const std::string& text) {
  m_pResults->addItem(FromProgram(text));
  // Rows count from zero, so after the third line is added row 2 becomes the current one.
  m_pResults->setCurrentRow(m_pResults->count() - 1);
}

void CQueryDlg::OnClear() {
  m_pResults->clear();
  if (m_pView != nullptr) m_pView->ShowSelectionAndRepaint();
}

void CQueryDlg::reject() {
  // The choice is written before the view is told, since the view answers the message by
  // destroying the pane.
  Settings::Instance().WriteInt(kOperational, kDefaultSnap, m_nSnapChoice);
  PostMessageTo(m_pView, UWM_QUERY_CLOSED, 2, 0);
  QDialog::reject();
}

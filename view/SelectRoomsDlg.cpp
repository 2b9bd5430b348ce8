/*
 * Lets the user mark rooms in the plan and hands the marked ones to the view as a room set. Show
 * resets the choices and records the view's prompt step, which later decides whether rooms from a
 * tile grid may be marked. While the pane is open, m_nSelectionKind tells how rooms are being
 * picked, and the marks themselves live in the state of each room's first region, not in the pane.
 * accept gathers the marks into m_rooms before it tells the view; reject clears them by running
 * OnSelectAll with neither Add nor Remove ticked.
 */
#include "view/SelectRoomsDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/KOVDoc.h"
#include "platform/core/Prompt.h"
#include "platform/gui/Messages.h"
#include "ui/BaseDialog.h"
#include "view/KOVView.h"

namespace {

// Sets the group's radios from a value; none is ticked for a value outside the group.
void CheckRadio(QButtonGroup* group, int value) {
  // While the group is exclusive its ticked radio cannot be unticked, so a value such as -1 could
  // not leave the group empty.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(group->id(b) == value);
  group->setExclusive(true);
}

}  // namespace

CSelectRoomsDlg::CSelectRoomsDlg(CKOVView* view) : QDialog(view), m_pView(view) {
  setModal(false);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* modeBox = new QGroupBox("Mode", this);
  auto* modeLayout = new QVBoxLayout(modeBox);
  // All five radios share one box, so two button groups are needed to keep a click on Linked from
  // unticking Add or Remove.
  m_pAddRemove = new QButtonGroup(this);
  m_pKind = new QButtonGroup(this);
  const struct {
    QButtonGroup* group;
    int id;
    int value;
    const char* text;
  } radios[] = {{m_pAddRemove, kAddRadio, 0, "Add"},
                {m_pAddRemove, kRemoveRadio, 1, "Remove"},
                {m_pKind, kIndividualRadio, 0, "Individual"},
                {m_pKind, kCrossingRadio, 1, "By Crossing"},
                {m_pKind, kLinkedRadio, 2, "Linked"}};
  for (const auto& r : radios) {
    auto* radio = new QRadioButton(r.text, modeBox);
    SetControlId(radio, r.id);
    r.group->addButton(radio, r.value);
    modeLayout->addWidget(radio);
    if (r.id == kRemoveRadio) modeLayout->addSpacing(8);
  }

  auto* selectAll = new QPushButton("Select All", this);
  SetControlId(selectAll, kSelectAllButton);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
  SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(modeBox);
  layout->addWidget(selectAll);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &CSelectRoomsDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CSelectRoomsDlg::reject);
  connect(selectAll, &QPushButton::clicked, this, &CSelectRoomsDlg::OnSelectAll);
  // Both handlers only reread the radios; marks already in the plan stay until a room is picked
  // again or Select All is pressed.
  connect(m_pAddRemove, &QButtonGroup::idClicked, this, [this](int value) { value == 0 ? OnAdd() : OnRemove(); });
  connect(m_pKind, &QButtonGroup::idClicked, this, [this](int value) {
    if (value == 1)
      OnByCrossing();
    else if (value == 2)
      OnLinked();
    else
      OnIndividual();
  });
}

void CSelectRoomsDlg::Show() {
  m_nSelectionKind = kClosed;
  OnInitDialog();
  show();
}

void CSelectRoomsDlg::OnInitDialog() {
  // Kept for OnSelectAll, which lets tile-grid rooms be marked only if this step is kDeleteStep.
  // Without a view it is 0, which rules them out.
  m_nStartingStep = m_pView != nullptr ? m_pView->PromptStep() : 0;
  m_nAddOrRemove = 0;
  UpdateData(false);
  m_rooms.RemoveAll();
  m_nSelectionKind = kIndividual;
  // The radio value and the selection kind are numbered apart: radios 0, 1 and 2 stand for kinds
  // 1, 3 and 4.
  m_nKindChoice = 0;
  // Docked beside the drawing, clear of the left pane's mode and prompt.
  if (m_pView != nullptr) m_pView->DockPaneWindow(this);
  UpdateData(false);
}

void CSelectRoomsDlg::UpdateData(bool saveAndValidate) {
  if (saveAndValidate) {
    m_nAddOrRemove = m_pAddRemove->checkedId();
    m_nKindChoice = m_pKind->checkedId();
    return;
  }
  CheckRadio(m_pAddRemove, m_nAddOrRemove);
  CheckRadio(m_pKind, m_nKindChoice);
}

void CSelectRoomsDlg::OnAdd() {
  UpdateData(true);
}

void CSelectRoomsDlg::OnRemove() {
  UpdateData(true);
}

void CSelectRoomsDlg::OnByCrossing() {
  m_nSelectionKind = kByCrossing;
  // The zoom-window rectangle then marks the rooms it crosses.
  if (m_pView != nullptr) m_pView->SetMode(16);
}

void CSelectRoomsDlg::OnIndividual() {
  // Mode 10 is set only when leaving the crossing window, so the old kind must be tested before it
  // is overwritten below.
  if (m_nSelectionKind == kByCrossing && m_pView != nullptr) m_pView->SetMode(10);
  m_nSelectionKind = kIndividual;
}

void CSelectRoomsDlg::OnLinked() {
  if (m_nSelectionKind == kByCrossing && m_pView != nullptr) m_pView->SetMode(10);
  m_nSelectionKind = kLinkedRooms;
}

void CSelectRoomsDlg::OnSelectAll() {
  // The radios are read afresh because the kind handlers set m_nSelectionKind but leave
  // m_nKindChoice alone.
  UpdateData(true);
  if (m_pView == nullptr || m_pView->GetDocument() == nullptr) return;
  CRoomArray& rooms = m_pView->GetDocument()->m_rooms;
  for (int i = 0; i < rooms.GetSize(); ++i) {
    CRoom* room = rooms.GetAt(i);
    CRegion* region = room->FirstRegion();
    // A room without regions has nothing to carry a mark.
    if (region == nullptr) continue;
    m_pView->SetCurrentRegion(region);
    // Rooms of a referenced drawing are never chosen; rooms made from a tile grid only for
    // deleting them.
    const bool mayMark = region->m_nGridRegion != 1 || m_nStartingStep == kDeleteStep;
    // With m_nAddOrRemove 0 the region is marked; both 1 and -1 unmark it, and reject relies on
    // the latter. A region whose m_nGridRegion is 1 gets here with mayMark true only when the
    // starting step was 86.
    if (mayMark && room->m_strFloor != kXrefFloor)
      region->m_nState = m_nAddOrRemove == 0 ? kRegionStateMarked : kRegionStateNone;
  }
  m_pView->InvalidateAll();
  // Brings the selection kind back in line with the ticked radio; only By Crossing also changes
  // the view's mode.
  switch (m_nKindChoice) {
    case 1:
      m_nSelectionKind = kByCrossing;
      m_pView->SetMode(16);
      break;
    case 2:
      m_nSelectionKind = kLinkedRooms;
      break;
    default:
      m_nSelectionKind = kIndividual;
      break;
  }
}

void CSelectRoomsDlg::accept() {
  if (m_pView == nullptr || m_pView->GetDocument() == nullptr) {
    QDialog::accept();
    return;
  }
  // Emptied first so that pressing OK again after the message below starts from a fresh set.
  m_rooms.RemoveAll();
  // Rooms made from a beam can be marked but are never handed over.
  const CRoomArray& rooms = m_pView->GetDocument()->m_rooms;
  for (int i = 0; i < rooms.GetSize(); ++i) {
    CRoom* room = rooms.GetAt(i);
    const CRegion* region = room->FirstRegion();
    // With three rooms marked, one of them with a nonzero m_nBeamLink, two are handed over. If
    // that one is the only room marked, the set is empty and the pane stays open with the message.
    if (region != nullptr && region->m_nState == kRegionStateMarked && region->m_nBeamLink == 0) m_rooms.Add(room);
  }
  if (m_rooms.IsEmpty()) {
    ShowMessage("No rooms selected");
    return;
  }
  m_nSelectionKind = kClosed;
  // The pane stays open: the view reads the room set, then destroys the pane.
  PostMessageTo(m_pView, UWM_SELECTROOMS_DONE, 1, 0);
}

void CSelectRoomsDlg::reject() {
  m_nAddOrRemove = -1;
  UpdateData(false);
  // With neither Add nor Remove chosen, Select All clears the mark of every room it may touch.
  OnSelectAll();
  m_nSelectionKind = kClosed;
  m_nAddOrRemove = -1;
  // Reset only after OnSelectAll has run: with the step already 0, tile-grid rooms marked for
  // deletion would keep their marks.
  m_nStartingStep = 0;
  CKOVView* view = m_pView;
  if (view != nullptr) {
    UpdateData(true);
    PostMessageTo(view, UWM_SELECTROOMS_DONE, 2, 0);
  } else {
    QDialog::reject();
  }
  // A pane without its own view still resets the main view, if there is one. Mode 0 also ends the
  // crossing mode that OnSelectAll sets when By Crossing is ticked.
  if (view == nullptr) view = GetMainView();
  if (view != nullptr) view->SetMode(0);
}

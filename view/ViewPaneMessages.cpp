// What the tool panes report to the view. A pane never tears itself down: it posts its message
// and returns, and the handler here, run later from the queue, destroys the pane's window (or
// forgets the pane), restores the mode and the selection and hides the docking pane. A pane is
// read before it is forgotten, never after.

#include <QPointer>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "model/Room.h"
#include "platform/core/Prompt.h"
#include "platform/gui/ProgramText.h"
#include "platform/gui/Settings.h"
#include "view/KOVView.h"
#include "view/SelectRoomsDlg.h"

void CKOVView::ClearCurrentRegionSelection() {
  if (m_regions.current != nullptr) ResetSelection(*m_regions.current);
}

void CKOVView::ShowToolPane(ToolPane& pane) {
  QWidget* window = pane.CreateWindow();
  if (pane.PaneId() != 0) {
    m_pShell->ShowDialogPane(pane.PaneId(), window, pane.TemplateId());
  } else {
    DockPaneWindow(window);
  }
}

void CKOVView::DockPaneWindow(QWidget* window) {
  if (window == nullptr) return;
  // Docked beside the drawing, a pane hides neither the left pane's mode and prompt nor the plan.
  if (m_pShell->DockToolWindow(window)) return;
  if (window->parentWidget() != this || !window->isWindow()) window->setParent(this, Qt::Tool);
  window->adjustSize();
  window->move(mapToGlobal(QPoint(std::max(0, width() - window->width()), 0)));
  window->show();
}

// --- The edit-wall pane's result ----------------------------------------------------------------

std::intptr_t CKOVView::OnPaneResult(int wParam, std::intptr_t) {
  m_pShell->SetLayerSelection(ToProgram(AppSettings().m_WallLayer));
  EditWallValues values;
  ChangeLengthPane& pane = *m_panes.wallLength;
  values.length = pane.lengthValue;
  values.measuredBearing = pane.measuredBearing;
  values.currentBearing = pane.currentBearing;
  const std::intptr_t result = ApplyPaneResult(wParam, values);
  // The pane shows the bearings as the result took them (degrees).
  pane.measuredBearing = values.measuredBearing;
  pane.currentBearing = values.currentBearing;
  return result;
}

// --- Close handlers ------------------------------------------------------------------------------

void CKOVView::OnBraceLengthClosed() {
  m_panes.braceLength->DestroyWindow();
  ClearRoomSelectionFlags();
  if (m_regions.current != nullptr) SetCurrentRoom(m_regions.current);
  m_panes.braceLength->brace = nullptr;
  ShowSelectionAndRepaint();
}

void CKOVView::OnBufferViewClosed() {
  // The downloaded-readings list belongs to the laser meter's commands, which close it.
}

void CKOVView::OnNewSymbolClosed() {
  // The pane's height is kept for the next time it opens.
  // The window may be gone already (Esc and Cancel destroy it before this message comes).
  const NewSymbolPane* pane = m_panes.newSymbol.get();
  const int height = pane != nullptr ? std::max(pane->WindowHeight(), pane->KeptHeight()) : 0;
  m_panes.newSymbol.reset();
  RestoreMode();
  ClearCurrentRegionSelection();
  ClearRoomSelectionFlags();
  InvalidateAll();
  NewSymbolPane::StoreHeight(height);
  m_pShell->HideDialogPane(kNewSymbolPaneId, true);
  m_callbacks.FireVisibility(1, 5);
}

void CKOVView::OnRoomPropertiesClosed() {
  m_panes.roomProperties->DestroyWindow();
  m_panes.roomProperties->room = nullptr;
  SetMode(kModeReady);
  StorePromptDirectly(kStepNone);
  RepaintOverlay();
}

void CKOVView::OnMisclosureClosed() {
  m_panes.misclosure->DestroyWindow();
  ClearRoomSelectionFlags();
  SetMode(kModeReady);
}

void CKOVView::OnRecessClosed() {
  ClearRoomSelectionFlags();
  RestoreMode();
  InvalidateAll();
  m_panes.recess->DestroyWindow();
  m_pShell->HideDialogPane(kRecessPaneId, false);
}

void CKOVView::OnBeamClosed() {
  BeamPane& pane = *m_panes.beam;
  m_pShell->SetLayerSelection(ToProgram(AppSettings().m_WallLayer));
  SetMode(kModeReady);
  RestoreMode();
  // The pane's regions are only used while they are still the drawing's.
  CRegion* first = IsRegionInDocument(pane.first.region) ? pane.first.region : nullptr;
  CRegion* second = IsRegionInDocument(pane.second.region) ? pane.second.region : nullptr;
  if (pane.editing == 1) {
    if (first != nullptr) ResetSelection(*first);
    if (second != nullptr) ResetSelection(*second);
  }
  if (first != nullptr && first != second && pane.editing == 1) {
    m_regions.current = first;
    m_regions.previous = second;
    ShowSelectionAndRedrawRegion();
  } else {
    InvalidateAll();
  }
  for (auto& point : pane.measuredPoints) point.reset();
  pane.DestroyWindow();
  pane.first.region = nullptr;
  pane.second.region = nullptr;
  ClearCurrentRegionSelection();
  // A beam added during wall capture: the room being captured takes the next wall.
  if (m_state.promptStep == kStepPlaceWalls && IsRegionInDocument(m_regions.beamReturn))
    m_regions.current = m_regions.beamReturn;
  ClearRoomSelectionFlags();
  InvalidateAll();
  m_pShell->HideDialogPane(kBeamPaneId, false);
}

void CKOVView::OnStairsClosed() {
  m_panes.stairs.reset();
  RestoreMode();
  ClearCurrentRegionSelection();
  ClearRoomSelectionFlags();
  ShowSelectionAndRepaint();
  m_pShell->HideDialogPane(kStairsPaneId, true);
}

void CKOVView::OnQuickSymbolClosed() {
  QuickSymbolPane& pane = *m_panes.quickSymbol;
  pane.DeleteButtons();
  const int docked = pane.dockedSize;
  pane.DestroyWindow();
  m_pShell->HideDialogPane(kQuickSymbolPaneId, true);
  Settings::Instance().WriteInt("Display Settings", QString::number(pane.TemplateId()), docked);
}

void CKOVView::OnTileSettingClosed() {
  m_panes.tileSetting.reset();
  ClearCurrentRegionSelection();
  ClearRoomSelectionFlags();
  SetMode(kModeReady);
  InvalidateAll();
  m_pShell->HideDialogPane(kTileSettingPaneId, true);
}

void CKOVView::OnPhotoClosed() {
  // Everything the pane holds is read before the slot lets it go.
  if (IsPaneOpen(m_panes.photo)) {
    m_panes.photo->captureFlag = 0;
    m_panes.photo->KillCaptureTimer();
  }
  const bool hadWindow = IsPaneOpen(m_panes.photo);
  m_panes.photo.reset();
  if (m_regions.current != nullptr)
    for (CPlacedSymbol* camera : m_regions.current->m_cameras) camera->m_bHighlight = 0;
  SetMode(kModeReady);
  InvalidateAll();
  if (hadWindow || m_pShell->IsDialogPaneVisible(kPhotoPaneId)) m_pShell->HideDialogPane(kPhotoPaneId, true);
}

void CKOVView::OnCalculatorClosed() {
  if (m_panes.calculator != nullptr) m_panes.calculator->hide();
  m_pShell->HideDialogPane(kCalculatorPaneId, false);
}

void CKOVView::OnMarkerClosed() {
  m_panes.marker.reset();
  SetMode(kModeReady);
  InvalidateAll();
  m_pShell->HideDialogPane(kMarkerPaneId, true);
}

// --- The select-rooms pane's report ----------------------------------------------------------------

void CKOVView::OnSelectRoomsDone(int result) {
  CSelectRoomsDlg* pane = m_panes.selectRooms.data();
  if (pane == nullptr) return;
  // Rooms deleted while the pane was open are no longer the pane's.
  for (int i = pane->m_rooms.GetSize() - 1; i >= 0; --i)
    if (m_pDoc == nullptr || m_pDoc->m_rooms.IndexOf(pane->m_rooms.GetAt(i)) < 0) pane->m_rooms.RemoveAt(i);

  switch (pane->m_nStartingStep) {
    case kStepTransformMenu:
      SetMode(kModeTransformRoom);
      SetPrompt(kStepTransformMenu);
      ShowPromptId(178);
      m_capture.transformUnchanged = 1;
      break;
    case kStepFloorMarkerPick:
      UpdateFloorMarkersOfSelectedRooms();
      SetMode(kModeReady);
      break;
    case 83:
      EditSelectedRoomsProperties();
      SetMode(kModeReady);
      break;
    case kStepDeleteRooms:
      DeleteChosenRooms();
      SetMode(kModeReady);
      break;
    case kStepMisclosures:
      ShowMisclosureReport();
      SetMode(kModeMisclosureReport);
      break;
    default:
      break;
  }
  if (result == 2) {
    InvalidateAll();
    pane->hide();
    return;
  }
  if (pane->m_nStartingStep == kStepTransformMenu && m_pDoc != nullptr) {
    // Every room of the drawing as the transformation began.
    m_selectedRooms.RemoveAll();
    for (CRoom* room : m_pDoc->m_rooms) m_selectedRooms.Add(room);
    m_pDoc->SaveUndoState();
  }
  ShowSelectionAndRepaint();
  pane->hide();
}

void CKOVView::SetRoomProperties() {
  // A click while the attribute editor is open: the room under the cursor is the one edited.
  CRegion* before = m_regions.current;
  CRegion* region = FindRoomAtCursorRegion();
  if (region == nullptr) return;
  if (before != nullptr && before != region && IsRegionInDocument(before)) before->m_nState = kRegionStateNone;
  if (CRegion* first = region->m_pOwner != nullptr ? region->m_pOwner->FirstRegion() : region)
    first->m_nState = kRegionStateMarked;
  m_panes.roomProperties->Create();
  ShowSelectionAndRepaint();
}

void CKOVView::EditSelectedRoomsProperties() {
  CSelectRoomsDlg* pane = m_panes.selectRooms.data();
  if (pane == nullptr || pane->m_rooms.IsEmpty()) return;
  // The attribute editor opens on the first room chosen.
  CRoom* room = pane->m_rooms.GetAt(0);
  if (room->FirstRegion() != nullptr) m_regions.current = room->FirstRegion();
  m_panes.roomProperties->Create();
}

void CKOVView::ShowMisclosureReport() {
  CSelectRoomsDlg* pane = m_panes.selectRooms.data();
  MisclosurePane& report = *m_panes.misclosure;
  report.rows.clear();
  if (pane != nullptr)
    for (CRoom* room : pane->m_rooms)
      for (CRegion* region : room->m_regions)
        report.rows.push_back({room->m_strName, region->m_referencePoint.x, region->m_referencePoint.y});
  ShowToolPane(report);
}

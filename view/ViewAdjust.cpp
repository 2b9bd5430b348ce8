// The adjust-room mode and the room and wall editing commands: spreading a misclosure, the adjust
// keys, adding a vertex, matching heights, and making a region current for adjusting.
//
// Not built yet (they need panes that do not exist yet, or steps other tools own): Edit Walls,
// Add and Edit Cross-Brace with the brace steps 6, 12 and 13, matching the angle of a wall,
// adding a vertex and matching heights. Their commands are not
// defined here and their keys are not handled.

#include <algorithm>
#include <cmath>
#include <memory>

#include "model/Adjust.h"
#include "model/Brace.h"
#include "model/Services.h"
#include "platform/core/Prompt.h"
#include "platform/gui/CommandRegistry.h"
#include "ui/Units.h"
#include "view/KOVView.h"

namespace {

constexpr char kNoVerticesLeft[] = "There are no verticies left";
constexpr char kAdjustNotComputable[] =
    "The error cannot be spread over the walls: the result is too large to compute.\nThe room is left as it was.";
constexpr char kTooFewToDelete[] = "Three or more verticies are required to delete a vertex";

void ClearRegionSelection(CRegion& region) {
  region.m_nSelectedItem = -1;
  region.m_nCurrent = 0;
}

// A marker that was never placed sits at the unset point.
bool IsAtUnsetPoint(const CPrecisionPoint& p) {
  return IsBelowHundredThousandth(p.x - kUnsetCoordinate) && IsBelowHundredThousandth(p.y - kUnsetCoordinate);
}

// Whether leaving adjust mode must place the room's labels again: the room has a name that no
// free text of the region shows, or a ceiling or floor-level marker was never placed.
bool LabelsNeedPlacing(const CRegion& region) {
  const CRoom* room = region.m_pOwner;
  if (room != nullptr && !room->m_strName.empty()) {
    bool shown = false;
    for (const CTextMessage* text : region.m_texts)
      if (text->m_strText == room->m_strName) shown = true;
    if (!shown) return true;
  }
  if (!region.m_ceilingMarkers.IsEmpty() && IsAtUnsetPoint(*region.m_ceilingMarkers.GetAt(0))) return true;
  if (!region.m_floorLevelMarkers.IsEmpty() && IsAtUnsetPoint(*region.m_floorLevelMarkers.GetAt(0))) return true;
  return false;
}

// Moves the selection to the previous (direction -1) or next vertex over the whole list, closing
// vertex included, skipping the first vertex of the freeze being built and frozen vertices; false
// when no vertex qualifies. At the second vertex a Left that meets an unusable last vertex goes to
// vertex 0 as it is.
bool StepFreezeSelection(CRegion& region, int direction, int promptStep) {
  const int n = region.m_vertices.GetSize();
  if (n == 0) return false;
  const int from = region.m_freezes.IsEmpty() ? kUnsetIndex : region.m_freezes.GetLast()->m_nFrom;
  int s = region.m_nSelectedItem;
  for (int tries = 0; tries < n; ++tries) {
    if (direction < 0)
      s = s <= 0 || s > n - 1 ? n - 1 : s - 1;
    else
      s = s >= n - 1 || s < 0 ? 0 : s + 1;
    const bool usable = s != from && !region.IsVertexFrozen(s, promptStep);
    if (!usable && direction < 0 && promptStep == kStepFreezeSecondVertex && s == n - 1) {
      region.m_nSelectedItem = 0;
      return true;
    }
    if (usable) {
      region.m_nSelectedItem = s;
      return true;
    }
  }
  return false;
}

constexpr char kUnableToBrace[] = "Unable to brace from selected vertex";

// Whether a vertex may end the cross-brace being built (the region's last brace): not inside a
// frozen run and, for its second end, not the first end, not beside it, and not joined to it by
// another brace already.
bool UsableBraceVertex(const CRegion& region, int vertex, int promptStep) {
  if (region.IsVertexFrozen(vertex, promptStep)) return false;
  if (promptStep != kStepBraceSecondVertex || region.m_braces.IsEmpty()) return true;
  const int corners = region.CornerCount();
  const int from = region.m_braces.GetLast()->m_nFrom;
  if (corners <= 0 || vertex == from) return false;
  if (vertex == (from + 1) % corners || vertex == (from + corners - 1) % corners) return false;
  for (int k = 0; k + 1 < region.m_braces.GetSize(); ++k) {
    const CBrace* other = region.m_braces.GetAt(k);
    if ((other->m_nFrom == from && other->m_nTo == vertex) || (other->m_nFrom == vertex && other->m_nTo == from))
      return false;
  }
  return true;
}

// Moves the selection to the next usable vertex in the direction, over the distinct corners
// (the closing vertex is the first one again). False when none is usable: at the second end the
// search has passed the first end once more.
bool StepBraceSelection(CRegion& region, int direction, int promptStep) {
  const int corners = region.CornerCount();
  if (corners <= 0) return false;
  int s = region.m_nSelectedItem;
  if (s < 0 || s >= corners) s = 0;
  for (int tries = 0; tries < corners; ++tries) {
    s = direction < 0 ? (s + corners - 1) % corners : (s + 1) % corners;
    if (UsableBraceVertex(region, s, promptStep)) {
      region.m_nSelectedItem = s;
      return true;
    }
  }
  return false;
}

void UpdateRoomDataFields(CKOVDoc* doc, CRegion* region) {
  AttributeService* attributes = GetAttributeService();
  if (attributes != nullptr && doc != nullptr && region != nullptr && region->m_pOwner != nullptr)
    attributes->UpdateRoomDataFields(*doc, *region->m_pOwner);
}

}  // namespace

// --- Spreading the misclosure -----------------------------------------------------------------

bool CKOVView::AdjustRoomError(CRegion& region) {
  if (region.m_vertices.GetSize() < 2) return true;  // no wall: nothing to spread
  if (!region.SpreadMisclosure()) {
    ShowMessage(kAdjustNotComputable);
    return false;
  }
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
  return true;
}

bool CKOVView::AdjustRoomErrorToPoint(CRegion& region, CRegion* other, const CPrecisionPoint& target, int end) {
  const CPrecisionPoint start = region.m_vertices.IsEmpty() ? CPrecisionPoint() : *region.m_vertices.GetAt(0);
  // The walk's start moves onto the target with end 0: that move must give numbers too.
  const CPrecisionPoint shift(target.x - start.x, target.y - start.y, 0.0);
  if (region.m_vertices.GetSize() >= 2 &&
      ((end == 0 && !shift.IsFinite()) || !region.SpreadMisclosureToPoint(target, end))) {
    ShowMessage(kAdjustNotComputable);
    return false;
  }
  if (region.m_vertices.GetSize() >= 2) {
    if (end == 0) {
      // The walk's first vertex goes onto the target and its far end stays, and the room moves
      // with its path. The spread leaves the first vertex displaced by its turns; the outline is
      // put back on its start first, so that the path and labels move exactly as the first
      // vertex does and the path still ends on the room. The closing is a plan operation:
      // heights stay.
      const CPrecisionPoint& first = *region.m_vertices.GetAt(0);
      region.Offset(CPrecisionPoint(start.x - first.x, start.y - first.y, 0.0));
      if (region.m_pOwner != nullptr)
        region.m_pOwner->Offset(shift, true);
      else
        region.Offset(shift);
    }
  }
  if (other != nullptr) {
    other->m_nCurrent = 0;
    other->m_nSelectedItem = -1;
    other->m_nState = kRegionStateNone;
  }
  InvalidateAll();
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
  return true;
}

// --- Entering and leaving adjust mode -------------------------------------------------------

void CKOVView::OnRoomAdjustRoom() {
  if (FindRegionAtCursor(0) == nullptr || m_regions.current == nullptr) {
    ShowMessage("You need to place the cursor in the room that you want to modify.");
    return;
  }
  StartAdjustRoom();
}

bool CKOVView::StartAdjustRoom() {
  if (m_pDoc == nullptr || !m_pDoc->HasNonXrefRoom()) {
    ShowMessage("File must contain a room");
    return false;
  }
  if (m_regions.current == nullptr) return false;
  if (m_regions.current->m_pOwner != nullptr && m_regions.current->m_pOwner->m_regions.GetSize() > 1) {
    ShowMessage("This room is made up of more than one region.  Unable to continue.");
    return false;
  }
  m_pDoc->SaveUndoState();
  // Taking the snapshot re-reads the referenced rooms and finds the current region again: only
  // what the view holds after it is used.
  CRegion* region = m_regions.current;
  if (region == nullptr) return false;
  m_regions.second = region;
  region->m_nState = kRegionStateNone;
  if (region == m_regions.previous) {
    InvalidateAll();
  } else {
    if (CRegion* previous = m_regions.previous) {
      previous->m_nSelectedItem = -1;
      previous->m_nSecondIndex = -1;
      previous->m_nCurrent = 0;
      previous->m_nState = kRegionStateNone;
    }
    ShowSelectionAndRedrawRegion();
  }
  return SetCurrentRoom(region) != 0;
}

int CKOVView::SetCurrentRoom(CRegion* region) {
  if (region == nullptr || region->m_vertices.IsEmpty()) {
    ShowMessage(kNoVerticesLeft);
    return 0;
  }
  m_regions.current = region;
  region->m_nCurrent = 1;
  region->m_nSelectedItem = -1;
  region->ClearStatus();
  SetMode(kModeAdjustingRoom);
  return 1;
}

void CKOVView::RestoreUndoSnapshot() {
  if (m_pDoc == nullptr) return;
  // The capture undo copy belongs to a walk the restore abandons, and may refer to its room.
  if (m_regions.undo) {
    m_regions.undo->DeleteAll(false);
    m_regions.undo.reset();
  }
  // A restore that replaces the rooms has the view forget every pointer into them first; the
  // document then finds the current region again by its id.
  m_pDoc->RestoreUndoState();
  m_regions.previous = m_regions.current;
}

// --- Adjust-menu commands ---------------------------------------------------------------------

void CKOVView::OnFreeze() {
  CRegion* region = m_regions.current;
  if (region == nullptr) return;
  if (region->m_vertices.GetSize() < 5) {
    ShowMessage("You need at least 4 verticies to freeze");
    SetCurrentRoom(region);
    return;
  }
  if (region->m_nSelectedItem < 0) region->m_nSelectedItem = 0;
  region->m_nState = kRegionStateVertex;
  region->m_freezes.Add(std::make_unique<CBrace>(kUnsetIndex, kUnsetIndex, -2.0));
  SetPrompt(kStepFreezeFirstVertex);
  InvalidateAll();
}

void CKOVView::OnAddBrace() {
  CRegion* region = m_regions.current;
  if (region == nullptr) return;
  if (region->m_vertices.GetSize() < 5) {
    ShowMessage("Three or more verticies are required to delete a vertex");
    SetCurrentRoom(region);
    return;
  }
  if (region->m_nSelectedItem < 0) region->m_nSelectedItem = 0;
  region->m_braces.Add(std::make_unique<CBrace>(kUnsetIndex, kUnsetIndex, -2.0));
  region->m_nState = kRegionStateVertex;
  SetPrompt(kStepBraceFirstVertex);
  InvalidateAll();
}

bool CKOVView::KeyAddBrace(CRegion& region, int key) {
  const int step = m_state.promptStep;
  auto dropBrace = [this, &region] {
    if (!region.m_braces.IsEmpty()) region.m_braces.DeleteAt(region.m_braces.GetSize() - 1);
    SetCurrentRoom(&region);
  };
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
      if (!StepBraceSelection(region, key == VK_LEFT ? -1 : 1, step)) {
        ShowMessage(kUnableToBrace);
        dropBrace();
        return true;
      }
      ShowSelectionAndRepaint();
      return true;
    case VK_ESCAPE:
      dropBrace();
      return true;
    case VK_RETURN:
      break;
    default:
      return false;
  }
  CBrace* brace = region.m_braces.IsEmpty() ? nullptr : region.m_braces.GetLast();
  const int selected = region.m_nSelectedItem;
  if (brace == nullptr || brace->m_nTo != kUnsetIndex || selected < 0 || selected >= region.CornerCount()) {
    ShowMessage(kSystemFailedMessage);
    RestoreUndoSnapshot();
    SetMode(kModeReady);
    return true;
  }
  if (step == kStepBraceFirstVertex) {
    brace->m_nFrom = selected;
    SetPrompt(kStepBraceSecondVertex);
    // The selection steps back to a vertex the brace can end on.
    if (!StepBraceSelection(region, -1, kStepBraceSecondVertex)) {
      ShowMessage(kUnableToBrace);
      dropBrace();
      return true;
    }
    ShowSelectionAndRepaint();
    return true;
  }
  if (!UsableBraceVertex(region, selected, step)) return true;
  brace->m_nTo = selected;
  // A brace of length -1 holds the distance its ends have now.
  brace->m_dLength = -1.0;
  SetCurrentRoom(&region);
  region.m_nState = kRegionStateBrace;
  region.m_nSelectedItem = region.m_braces.GetSize() - 1;
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
  // The new brace goes to the brace pane, which can fix its length.
  BraceLengthPane& pane = *m_panes.braceLength;
  if (!pane.HasWindow()) {
    pane.brace = brace;
    pane.mode = 2;
    ShowToolPane(pane);
    pane.UpdateData(true);
    pane.UpdateFixLabel(1);
    pane.ShowBraceLength();
    setFocus();
  }
  InvalidateAll();
  return true;
}

// --- Editing a brace ------------------------------------------------------------------------------

void CKOVView::OnChangeBrace() {
  CRegion* region = m_regions.current;
  if (region == nullptr) return;
  if (region->m_braces.IsEmpty()) {
    ShowMessage("There are no braces to change");
    SetCurrentRoom(region);
    return;
  }
  if (region->m_nSelectedItem < 0 || region->m_nSelectedItem >= region->m_braces.GetSize()) region->m_nSelectedItem = 0;
  BraceLengthPane& pane = *m_panes.braceLength;
  if (!pane.HasWindow()) {
    pane.brace = region->m_braces.GetAt(region->m_nSelectedItem);
    pane.mode = 1;
    ShowToolPane(pane);
    pane.ShowBraceLength();
    pane.UpdateFixLabel(0);
    setFocus();
  }
  region->m_nState = kRegionStateBrace;
  SetPrompt(kStepSelectBrace);
  InvalidateAll();
}

void CKOVView::ShowBraceLength() {
  CRegion* region = m_regions.current;
  BraceLengthPane& pane = *m_panes.braceLength;
  if (region != nullptr && region->m_nSelectedItem >= 0 && region->m_nSelectedItem < region->m_braces.GetSize()) {
    pane.brace = region->m_braces.GetAt(region->m_nSelectedItem);
    pane.ShowBraceLength();
    pane.UpdateFixLabel(0);
  }
  ShowSelectionAndRepaint();
}

bool CKOVView::KeyEditBrace(CRegion& region, int key) {
  const int count = region.m_braces.GetSize();
  int& s = region.m_nSelectedItem;
  switch (key) {
    case VK_RETURN:
      if (s >= 0 && s < count) {
        m_panes.braceLength->brace = region.m_braces.GetAt(s);
        m_panes.braceLength->UpdateFixLabel(1);
        InvalidateAll();
      } else {
        ShowMessage(kSystemFailedMessage);
        SetCurrentRoom(&region);
      }
      return true;
    case VK_ESCAPE:
      m_panes.braceLength->DestroyWindow();
      m_panes.braceLength->brace = nullptr;
      SetCurrentRoom(&region);
      InvalidateAll();
      return true;
    case VK_LEFT:
    case VK_RIGHT:
      if (count > 0) {
        if (key == VK_LEFT)
          s = s <= 0 || s >= count ? count - 1 : s - 1;
        else
          s = s < 0 || s >= count - 1 ? 0 : s + 1;
      }
      ShowBraceLength();
      return true;
    default:
      return false;
  }
}

// --- The edit-wall pane ----------------------------------------------------------------------------

void CKOVView::OnChangeLength() {
  CRegion* region = m_regions.current;
  if (region == nullptr) return;
  if (region->m_nSelectedItem < 1 || region->m_nSelectedItem >= region->m_vertices.GetSize())
    region->m_nSelectedItem = 1;
  ChangeLengthPane& pane = *m_panes.wallLength;
  if (!pane.HasWindow()) {
    pane.ResetValues();
    m_pShell->RefreshLeftPane();
    ShowToolPane(pane);
    const int i = region->m_nSelectedItem;
    if (i >= 1 && i < region->m_vertices.GetSize()) {
      const CPrecisionPoint& a = *region->m_vertices.GetAt(i - 1);
      const CPrecisionPoint& b = *region->m_vertices.GetAt(i);
      const CWall* wall = i < region->m_walls.GetSize() ? region->m_walls.GetAt(i) : nullptr;
      FillEditWallPane(a.Distance(b), CLine(a, b).GetBearing(), wall != nullptr ? wall->m_dLength : kUnsetLength,
                       wall != nullptr ? wall->m_dBearing : 0.0);
    }
    if (region->m_pOwner != nullptr) region->m_pOwner->UpdateBeams();
  }
  region->m_nState = kRegionStateWall;
  SetPrompt(kStepEditWall);
  InvalidateAll();
  setFocus();
}

void CKOVView::FillEditWallPane(double length, double bearing, double measuredLength, double measuredBearing) {
  ChangeLengthPane& pane = *m_panes.wallLength;
  pane.SetMeasuredBearing(measuredBearing);
  pane.SetCurrentBearing(bearing);
  pane.SetCurrentLength(length);
  pane.SetValueText(length);
  pane.measuredLength = measuredLength;
  pane.UpdateData(true);
}

void CKOVView::OnThaw() {
  CRegion* region = m_regions.current;
  if (region == nullptr) return;
  if (region->m_freezes.IsEmpty()) {
    ShowMessage("There are no frozen walls to thaw");
    SetCurrentRoom(region);
    return;
  }
  if (region->m_nSelectedItem < 0) region->m_nSelectedItem = 0;
  region->m_nState = kRegionStateFreeze;
  SetPrompt(kStepSelectFreeze);
  InvalidateAll();
}

void CKOVView::OnCompute() {
  CRegion* region = m_regions.current;
  if (region == nullptr) return;
  CPrecisionPointArray before;
  before.CopyFrom(region->m_vertices);
  if (region->Compute(m_pDoc, m_state.promptStep)) {
    InvalidateAll();
    int continueAsDisplayed = 0;
    if (CloseRoomAtStart(continueAsDisplayed)) {
      m_selectedRooms.DeleteRooms();
      if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
      PlaceRoomNameLabel(*region, 1);
      PlaceFloorCoveringLabel(*region, 1);
      PlaceCeilingHeightLabels(*region, 1);
      PlaceFloorLevelLabel(*region, 1);
      InvalidateAll();
      SetMode(kModeReady);
      SetSavedSlot2Mode(0);
      SetSavedSlot2Step(0);
    } else if (continueAsDisplayed == 0 && before.GetSize() <= region->m_vertices.GetSize()) {
      // No: the computation is undone and adjusting goes on.
      region->CopyVertices(before);
    }
  }
  region->ComputeExtents();
  UpdateRoomDataFields(m_pDoc, region);
  if (region->m_pOwner != nullptr) region->m_pOwner->UpdateBeams();
  InvalidateAll();
}

void CKOVView::OnRestoreMeasuredLengths() {
  if (CRegion* region = m_regions.current) region->RestoreOriginalLengths();
  ShowSelectionAndRepaint();
}

void CKOVView::DefineAdjustCommands(CommandRegistry& commands) {
  auto define = [this, &commands](int id, const QString& text, CommandRegistry::Action action,
                                  const QKeySequence& shortcut = {}) {
    commands.Define(id, text, std::move(action), UpdateRuleFor(id), shortcut);
  };
  define(
      ID_ROOM_ADJUSTROOM, "Ad&just Room", [this] { OnRoomAdjustRoom(); },
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
  define(
      ID_CHANGELENGTH, "Edit Walls", [this] { OnChangeLength(); }, QKeySequence(Qt::SHIFT | Qt::Key_W));
  define(ID_ADDBRACE, "Add Cross-Brace", [this] { OnAddBrace(); });
  define(ID_CHANGEBRACE, "Edit Cross-Brace", [this] { OnChangeBrace(); });
  define(ID_FREEZE, "Freez Walls", [this] { OnFreeze(); });
  define(ID_THAW, "Thaw Walls", [this] { OnThaw(); });
  define(
      ID_COMPUTE, "Compute", [this] { OnCompute(); }, QKeySequence(Qt::CTRL | Qt::Key_Y));
  define(ID_ROOM_RESTOREMEASUREDLENGTHS, "Restore Measured Lengths", [this] { OnRestoreMeasuredLengths(); });
}

// --- Editing a wall -----------------------------------------------------------------------------

void CKOVView::ChangeWallLength(CRegion& region, double angle, int vertex) {
  region.TurnSidesAfter(angle, vertex);
}

std::intptr_t CKOVView::ApplyPaneResult(int wParam, EditWallValues& values) {
  CRegion* region = m_regions.current;
  const double length = values.length;
  if (!(std::fabs(length) >= 0.0001)) {
    ShowMessage("The dimension entered is not valid");
  } else {
    const double measured = DmsToDegrees(values.measuredBearing);
    const double current = DmsToDegrees(values.currentBearing);
    values.measuredBearing = measured;
    values.currentBearing = current;
    const int i = region != nullptr ? region->m_nSelectedItem : -1;
    if (wParam == 1) {
      if (region == nullptr || i < 1 || i > region->m_vertices.GetSize() - 1) {
        ShowMessage(kSystemFailedMessage);
      } else {
        const CPrecisionPoint& a = *region->m_vertices.GetAt(i - 1);
        const CPrecisionPoint& b = *region->m_vertices.GetAt(i);
        const double h = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        if (!(h > 0.0)) {
          // A side of no length has no direction to stretch along.
          ShowMessage("The dimension entered is not valid");
        } else {
          // Worked out aside: a result that is not a number leaves the walls as they were.
          CPrecisionPointArray edited;
          edited.CopyFrom(region->m_vertices);
          const bool turned = TurnSidesAfter(edited, (measured - current) / kRadToDeg, i - 1);
          const CPrecisionPoint& from = *edited.GetAt(i - 1);
          const CPrecisionPoint& to = *edited.GetAt(i);
          const double factor = length / h - 1.0;
          const double dx = (to.x - from.x) * factor;
          const double dy = (to.y - from.y) * factor;
          for (int k = i; k < edited.GetSize(); ++k) {
            edited.GetAt(k)->x += dx;
            edited.GetAt(k)->y += dy;
          }
          values.measuredBearing = current;
          if (!turned || !region->CopyVertices(edited)) {
            ShowMessage(kAdjustNotComputable);
          } else {
            if (i < region->m_walls.GetSize()) {
              region->m_walls.GetAt(i)->m_dLength = length;
              region->m_walls.GetAt(i)->m_dBearing = current;
            }
            if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
          }
        }
      }
    }
  }
  if (m_panes.wallLength) m_panes.wallLength->DestroyWindow();
  InvalidateAll();
  if (m_regions.current != nullptr) SetCurrentRoom(m_regions.current);
  return 0;
}

// --- Keys of adjust mode -----------------------------------------------------------------------

bool CKOVView::OnKeyDown_AdjustRegion(int key, int repeatCount, int keyFlags) {
  (void)repeatCount;
  CRegion* region = m_regions.current;
  switch (m_state.promptStep) {
    case kStepAdjustMenu: {
      if (key != VK_ESCAPE) return false;
      const PromptResult answer = ShowMessage("Accept changes to room?", PromptButtons::yesNoCancel, PromptResult::no);
      if (answer == PromptResult::cancel) return false;
      if (answer == PromptResult::no) {
        const int index = GetRoomIndex(region);
        RestoreUndoSnapshot();
        region = nullptr;
        if (m_pDoc != nullptr && index >= 0 && index < m_pDoc->m_rooms.GetSize())
          region = m_pDoc->m_rooms.GetAt(index)->FirstRegion();
        m_regions.current = region;
        m_regions.previous = region;
      } else {
        m_selectedRooms.DeleteRooms();
      }
      UpdateRoomDataFields(m_pDoc, region);
      if (region != nullptr && LabelsNeedPlacing(*region)) {
        ClearRegionSelection(*region);
        PlaceRoomNameLabel(*region, 1);
        PlaceFloorCoveringLabel(*region, 1);
        PlaceCeilingHeightLabels(*region, 1);
        PlaceFloorLevelLabel(*region, 1);
        SetMode(kModeReady);
        SetSavedSlot2Mode(0);
        SetSavedSlot2Step(0);
      } else {
        SetMode(kModeReady);
      }
      InvalidateAll();
      return true;
    }

    case kStepDeleteVertex:
      if (region == nullptr) return false;
      if (key == VK_LEFT || key == VK_RIGHT) return SelectVertexByArrowKey(key, keyFlags);
      if (key == VK_ESCAPE) {
        SetCurrentRoom(region);
        return true;
      }
      if (key != VK_RETURN) return false;
      if (region->m_vertices.GetSize() < 3) {
        ShowMessage(kTooFewToDelete);
        SetCurrentRoom(region);
        return true;
      }
      if (region->m_nSelectedItem < 0 || region->m_nSelectedItem >= region->m_vertices.GetSize()) {
        // The selection ran past the end (the last vertex went before it).
        ShowMessage(kSystemFailedMessage);
        SetCurrentRoom(region);
        return true;
      }
      region->DeleteVertex(region->m_nSelectedItem);
      if (region->m_pOwner != nullptr) region->m_pOwner->UpdateBeams();
      if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
      InvalidateAll();
      return true;

    case kStepFreezeFirstVertex:
    case kStepFreezeSecondVertex: {
      if (region == nullptr) return false;
      const int step = m_state.promptStep;
      switch (key) {
        case VK_LEFT:
        case VK_RIGHT:
          if (!StepFreezeSelection(*region, key == VK_LEFT ? -1 : 1, step)) return false;
          ShowSelectionAndRepaint();
          return true;
        case VK_ESCAPE:
          if (region->m_freezes.IsEmpty())
            ShowMessage(kSystemFailedMessage);
          else
            region->m_freezes.DeleteAt(region->m_freezes.GetSize() - 1);
          SetCurrentRoom(region);
          return true;
        case VK_RETURN:
          break;
        default:
          return false;
      }
      const int n = region->m_vertices.GetSize();
      const int selected = region->m_nSelectedItem;
      CBrace* freeze = region->m_freezes.IsEmpty() ? nullptr : region->m_freezes.GetLast();
      if (freeze == nullptr || (freeze->m_nFrom != kUnsetIndex && freeze->m_nTo != kUnsetIndex) || selected < 0 ||
          selected >= n) {
        ShowMessage(kSystemFailedMessage);
        SetMode(kModeReady);
        region->m_nSelectedItem = -1;
        return true;
      }
      if (step == kStepFreezeFirstVertex) {
        freeze->m_nFrom = selected;
        StepFreezeSelection(*region, selected == n - 1 ? -1 : 1, step);
        SetPrompt(kStepFreezeSecondVertex);
        return true;
      }
      // The run is checked in order, but stored only when it is accepted: a refused second vertex
      // must leave the first one chosen.
      const int a = std::min(freeze->m_nFrom, selected);
      const int b = std::max(freeze->m_nFrom, selected);
      for (int k = 0; k + 1 < region->m_freezes.GetSize(); ++k) {
        const CBrace* other = region->m_freezes.GetAt(k);
        if (a < other->m_nTo && other->m_nFrom < b) {
          ShowMessage("Frozen section overlaps an existing section\nSelect a different vertex or ESC to quit");
          freeze->m_nTo = kUnsetIndex;
          return true;
        }
      }
      freeze->m_nFrom = a;
      freeze->m_nTo = b;
      SetCurrentRoom(region);
      return true;
    }

    case kStepSelectFreeze: {
      if (region == nullptr) return false;
      const int count = region->m_freezes.GetSize();
      int& s = region->m_nSelectedItem;
      switch (key) {
        case VK_RETURN:
          if (s >= 0 && s < count)
            region->m_freezes.DeleteAt(s);
          else
            ShowMessage(kSystemFailedMessage);
          SetCurrentRoom(region);
          break;
        case VK_ESCAPE:
          SetCurrentRoom(region);
          break;
        case VK_LEFT:
          if (count > 0) s = s <= 0 || s >= count ? count - 1 : s - 1;
          break;
        case VK_RIGHT:
          if (count > 0) s = s < 0 || s >= count - 1 ? 0 : s + 1;
          break;
        default:
          return false;
      }
      InvalidateAll();
      return true;
    }

    case kStepEditWall:
      if (region == nullptr) return false;
      if (key == VK_LEFT || key == VK_RIGHT) {
        const bool moved = SelectWallByArrowKey(key);
        setFocus();
        return moved;
      }
      if (key == VK_RETURN) {
        const int i = region->m_nSelectedItem;
        if (i >= 1 && i <= region->m_vertices.GetSize() - 1) {
          const CPrecisionPoint& a = *region->m_vertices.GetAt(i - 1);
          const CPrecisionPoint& b = *region->m_vertices.GetAt(i);
          const CWall* wall = i < region->m_walls.GetSize() ? region->m_walls.GetAt(i) : nullptr;
          FillEditWallPane(a.Distance(b), CLine(a, b).GetBearing(), wall != nullptr ? wall->m_dLength : kUnsetLength,
                           wall != nullptr ? wall->m_dBearing : 0.0);
          if (m_panes.wallLength) m_panes.wallLength->FocusPane();
        } else {
          ShowMessage(kSystemFailedMessage);
          RestoreUndoSnapshot();
          SetMode(kModeReady);
        }
        return true;
      }
      if (key == VK_ESCAPE) {
        PostMessageTo(this, UWM_PANE_RESULT, 2, 0);
        SetCurrentRoom(region);
        InvalidateAll();
        return true;
      }
      return false;

    case kStepBraceFirstVertex:
    case kStepBraceSecondVertex:
      return region != nullptr && KeyAddBrace(*region, key);

    case kStepSelectBrace:
      return region != nullptr && KeyEditBrace(*region, key);

    default:
      return false;
  }
}

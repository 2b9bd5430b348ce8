// Closing a room: on its own first vertex (Ctrl+X) or on a vertex of another room (Ctrl+P), with
// its misclosure shown in the "Room Error" box, and the rectangle completed from two walls. Ctrl+X
// also ends a walkthrough path and the walk of a move to a measured point.

#include <QKeySequence>
#include <cmath>
#include <memory>

#include "model/Line.h"
#include "model/Services.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "platform/gui/CommandRegistry.h"
#include "ui/Units.h"
#include "view/CaptureDialogs.h"
#include "view/KOVView.h"
#include "view/ModalDialogs.h"

namespace {

inline constexpr int kRoomErrorYes = 1;

// A difference that counts as no misclosure at all: below 0.00001. Compared on the doubles, so
// that a huge or undefined difference is an error too.
bool IsNegligible(double difference) {
  return std::fabs(difference) * 100000.0 < 1.0;
}

// A misclosure the box can show and the adjustment can spread: both differences and the distance
// between the two points are numbers. Walls of lengths no building has overflow on the way.
bool IsComputableMisclosure(double dx, double dy) {
  return std::isfinite(dx) && std::isfinite(dy) && std::isfinite(std::sqrt(dx * dx + dy * dy));
}

constexpr char kMisclosureNotComputable[] =
    "The misclosure of this room is too large to compute.\nCheck the lengths of its walls; the room is left as it "
    "was.";

// A measured bearing turned round, kept as the walls keep it (above 360 wraps).
double ReverseBearing(double bearing) {
  double reverse = bearing + 180.0;
  if (reverse > 360.0) reverse -= 360.0;
  return reverse;
}

}  // namespace

void CKOVView::DefineClosingCommands(CommandRegistry& commands) {
  commands.Define(
      ID_ENDROOM_ATSTARTOFROOM, "At &Start of Room", [this] { OnEndRoomAtStartOfRoom(); },
      UpdateRuleFor(ID_ENDROOM_ATSTARTOFROOM), QKeySequence(Qt::CTRL | Qt::Key_X));
  commands.Define(
      ID_ENDROOM_ATANOTHERROOM, "At &Another Room", [this] { OnEndRoomAtAnotherRoom(); },
      UpdateRuleFor(ID_ENDROOM_ATANOTHERROOM), QKeySequence(Qt::CTRL | Qt::Key_P));
  commands.Define(
      ID_CREATE_RECTANGLE, "&Create Rectangle", [this] { OnCreateRectangle(); }, UpdateRuleFor(ID_CREATE_RECTANGLE));
}

// --- Ctrl+X ---------------------------------------------------------------------------------------

void CKOVView::OnEndRoomAtStartOfRoom() {
  if (m_state.mode == kModeAddingPath) {
    EndPathAndStartRoom();
    return;
  }
  if (m_state.mode == kModeTransformRoom) {
    CompleteMeasuredPointMove();
    return;
  }
  CRegion* region = m_regions.current;
  if (region == nullptr || region->m_vertices.GetSize() < 2) {
    ShowMessage("Room must contain at least one wall");
    return;
  }
  region->ComputeExtents();
  int continueAsDisplayed = 0;
  // Not done: adjusting has begun with the room's undo copy, or the close was refused and
  // capture goes on.
  if (CloseRoomAtStart(continueAsDisplayed)) {
    if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
    PlaceRoomNameLabel(*region, 1);
    PlaceFloorCoveringLabel(*region, 1);
    PlaceCeilingHeightLabels(*region, 1);
    PlaceFloorLevelLabel(*region, 1);
    ShowSelectionAndRepaint();
    SetMode(kModeReady);
    SetSavedSlot2Mode(0);
    SetSavedSlot2Step(0);
  }
  if (AttributeService* attributes = GetAttributeService();
      attributes != nullptr && m_pDoc != nullptr && region->m_pOwner != nullptr)
    attributes->UpdateRoomDataFields(*m_pDoc, *region->m_pOwner);
}

void CKOVView::EndPathAndStartRoom() {
  if (m_pDoc == nullptr || m_pDoc->m_rooms.IsEmpty()) return;
  CKOVDoc& doc = *m_pDoc;
  CRoom* pathRoom = doc.m_rooms.GetLast();
  m_regions.previous = m_regions.current;
  // The room starts where the path ends, wherever the mouse happens to be.
  CPrecisionPoint at;
  if (!pathRoom->m_path.IsEmpty())
    at = *pathRoom->m_path.GetLast();
  else if (m_capture.capturePoint)
    at = *m_capture.capturePoint;
  else
    ScreenToWorld(m_nav.cursor, at);
  const int regionsBefore = pathRoom->m_regions.GetSize();
  StartRoom(at.x, at.y, 0.0, 1);
  if (pathRoom->m_regions.GetSize() == regionsBefore) return;  // no room was started

  const ApplicationSettings& settings = AppSettings();
  if (settings.m_NoRoomDialog != 0) return;
  if (settings.m_PathThenRoomDlg != 1) {
    // The notice goes by itself after a second; the surveyor goes on capturing meanwhile.
    const Color text = Colours()[0];
    const Color ground = Colours()[15];
    CStartroom::ShowNotice("STARTING ROOM", mapToGlobal(QPoint(width() / 2, height() / 2)),
                           QColor(text.r, text.g, text.b), QColor(ground.r, ground.g, ground.b));
    return;
  }
  RoomPropertiesEntry entry;
  entry.floor = "AUTO";
  entry.exclude = pathRoom->m_bExcludeFromStatistics;
  if (!Shell().Dialogs().EditRoomProperties(entry)) {
    if (ShowMessage("Abandon room?", PromptButtons::yesNoCancel, PromptResult::yes, PromptIcon::question) ==
        PromptResult::yes) {
      DeleteRoom(*pathRoom, false);
      SetMode(kModeReady);
      FindRoomAtCursor();
      InvalidateAll();
    }
    return;
  }
  pathRoom->m_strFloor = "AUTO";
  pathRoom->m_strName = entry.roomName;
  pathRoom->m_strFloorCovering = entry.floorCover;
  pathRoom->m_strNotes = entry.notes;
  if (!entry.structuralCeiling.empty()) pathRoom->m_dCeilingHeight = CStringToDouble(entry.structuralCeiling);
  if (!entry.falseCeiling.empty()) pathRoom->m_dFalseCeilingHeight = CStringToDouble(entry.falseCeiling);
  if (!entry.floorLevel.empty()) pathRoom->m_dFloorLevel = CStringToDouble(entry.floorLevel);
  pathRoom->m_bExcludeFromStatistics = entry.exclude;
  ShowSelectionAndRedrawRegion();
}

int CKOVView::ShowMisclosureBox(double dx, double dy, int continueDisabled, int& continueAsDisplayed) {
  RoomErrorEntry entry;
  entry.message = FormatC("X difference: %.3f\nY difference: %.3f\n Distance: %.3f\nAcceptable?", std::fabs(dx),
                          std::fabs(dy), std::sqrt(dx * dx + dy * dy));
  entry.continueDisabled = continueDisabled;
  const QPoint origin = Shell().LeftPaneOrigin();
  entry.originX = origin.x();
  entry.originY = origin.y();
  const int answer = Shell().Dialogs().ShowRoomError(entry);
  if (entry.continueResult == 1) continueAsDisplayed = 1;
  return answer;
}

bool CKOVView::AskAdjustOrLeaveOpen() {
  // Until one of the two is answered Yes; there is no way to cancel.
  for (;;) {
    if (ShowMessage("Adjust error?", PromptButtons::yesNo, PromptResult::yes) != PromptResult::no) return true;
    if (ShowMessage("Leave room open?", PromptButtons::yesNo, PromptResult::no) == PromptResult::yes) return false;
  }
}

bool CKOVView::CloseRoomAtStart(int& continueAsDisplayed) {
  continueAsDisplayed = 0;
  CRegion* region = m_regions.current;
  if (region == nullptr) return true;
  const int n = region->m_vertices.GetSize();

  if (n == 3 && m_state.promptStep != kStepAdjustMenu) {
    // Two walls: the room may be completed as a rectangle instead.
    if (ShowMessage("Do you wish to create a rectangle?", PromptButtons::yesNo, PromptResult::no) ==
        PromptResult::yes) {
      const CPrecisionPoint a = *region->m_vertices.GetAt(0);
      const CPrecisionPoint b = *region->m_vertices.GetAt(1);
      const CPrecisionPoint c = *region->m_vertices.GetAt(2);
      const CLine first(a, b);
      const CLine second(b, c);
      double angle = first.GetBearing() - 180.0;
      if (angle < 0.0) angle += 360.0;
      angle /= 57.29577951308232;
      const double length1 = first.GetLength();
      const CPrecisionPoint fourth(c.x + length1 * std::sin(angle), c.y + length1 * std::cos(angle), 0.0);
      if (!fourth.IsFinite() || !std::isfinite(second.GetLength())) {
        ShowMessage(kMisclosureNotComputable);
        return false;
      }
      region->AddVertexWithLengths(std::make_unique<CPrecisionPoint>(fourth), length1,
                                   ReverseBearing(first.GetBearing()));
      region->AddVertexWithLengths(std::make_unique<CPrecisionPoint>(a.x, a.y, 0.0), second.GetLength(),
                                   ReverseBearing(second.GetBearing()));
      region->m_nClosed = 1;
    } else {
      region->m_nClosed = 0;
    }
    region->ClearStatus();
    if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
    return true;
  }
  if (n < 3) {
    region->m_nClosed = 0;
    region->ClearStatus();
    if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
    return true;
  }

  const CPrecisionPoint& first = *region->m_vertices.GetAt(0);
  const CPrecisionPoint& last = *region->m_vertices.GetAt(n - 1);
  const double dx = last.x - first.x;
  const double dy = last.y - first.y;
  if (!IsComputableMisclosure(dx, dy)) {
    ShowMessage(kMisclosureNotComputable);
    return false;
  }
  const int continueDisabled = m_state.promptStep == kStepAdjustMenu ? 0 : 1;
  int pressedContinue = 0;
  const int answer = ShowMisclosureBox(dx, dy, continueDisabled, pressedContinue);
  if (answer == kRoomErrorYes) {
    if (!IsNegligible(dx) || !IsNegligible(dy)) {
      if (AskAdjustOrLeaveOpen()) {
        // A spread that would not give numbers is refused; the walk stays open as it was.
        if (!AdjustRoomError(*region)) return false;
        region->m_nSelectedItem = -1;
        region->m_nCurrent = 0;
      } else {
        // Left open: the closed flag stays as it was and nothing is marked modified here.
        region->m_nSelectedItem = -1;
        region->m_nCurrent = 0;
        region->ClearStatus();
        InvalidateAll();
        return true;
      }
    }
    region->m_nClosed = 1;
    region->ClearStatus();
    if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
    InvalidateAll();
    return true;
  }
  if (pressedContinue == 1) {
    continueAsDisplayed = 1;
    InvalidateAll();
    return false;
  }
  InvalidateAll();
  AdjustAfterNo(*region);
  return false;
}

bool CKOVView::AdjustAfterNo(CRegion& region) {
  // At the adjust menu (through Compute) the copy taken on entry stays the one No goes back to.
  if (m_state.mode == kModeAdjustingRoom) return SetCurrentRoom(&region) != 0;
  m_regions.current = &region;
  return StartAdjustRoom();
}

// --- Ctrl+P ---------------------------------------------------------------------------------------

void CKOVView::OnEndRoomAtAnotherRoom() {
  CRegion* region = m_regions.current;
  if (region == nullptr) return;
  SaveMode();
  SetSavedSlot2Step(m_state.promptStep);
  m_capture.rememberedCaptureStep = m_state.promptStep;
  StorePromptDirectly(kStepCloseOnRoom);
  StoreModeDirectly(kModeCloseOnAnotherRoom);
  m_regions.previous = region;
  m_regions.second = region;
  NearestVertex();
  if (region->m_nSelectedItem < 0) region->m_nSelectedItem = 1;
  region->m_nState = kRegionStateVertex;
  region->m_nCurrent = 1;
  StorePromptDirectly(kStepCloseOnVertex);
  ShowPromptId(226);
  ShowSelectionAndRepaint();
}

bool CKOVView::CanMergeInto(const CRegion& region, const CRegion& other) const {
  // Only a room of its own, whole: a region of the captured room would join itself, and the
  // further regions of a room of several would go with the room.
  const CRoom* room = other.m_pOwner;
  return room != nullptr && room != region.m_pOwner && room->m_regions.GetSize() == 1 && m_pDoc != nullptr &&
         m_pDoc->m_rooms.Contains(room);
}

bool CKOVView::CloseRoomOnVertex(CRegion* other, const CPrecisionPoint& target, int end) {
  CRegion* region = m_regions.current;
  if (region == nullptr || region->m_vertices.IsEmpty()) return false;
  const CPrecisionPoint& freeEnd =
      end == 0 ? *region->m_vertices.GetAt(0) : *region->m_vertices.GetAt(region->m_vertices.GetSize() - 1);
  const double dx = target.x - freeEnd.x;
  const double dy = target.y - freeEnd.y;
  if (!IsComputableMisclosure(dx, dy)) {
    ShowMessage(kMisclosureNotComputable);
    return false;
  }
  const int continueDisabled = m_state.promptStep == kStepAdjustMenu ? 0 : 1;
  int pressedContinue = 0;
  const int answer = ShowMisclosureBox(dx, dy, continueDisabled, pressedContinue);

  auto releaseOther = [other] {
    if (other == nullptr) return;
    other->m_nCurrent = 0;
    other->m_nSelectedItem = -1;
    other->m_nState = kRegionStateNone;
  };

  if (answer == kRoomErrorYes) {
    if (IsNegligible(dx) && IsNegligible(dy)) {
      region->m_nClosed = 0;
      if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
      InvalidateAll();
      return true;
    }
    if (!AskAdjustOrLeaveOpen()) {
      region->m_nSelectedItem = -1;
      region->m_nCurrent = 0;
      region->ClearStatus();
      if (other != nullptr) {
        releaseOther();
        m_regions.second = other;
        m_paint.twoRegionsShown = true;
      }
      InvalidateAll();
      return true;
    }
    if (!AdjustRoomErrorToPoint(*region, other, target, end)) {
      releaseOther();
      InvalidateAll();
      return false;
    }
    region->m_nSelectedItem = -1;
    region->m_nCurrent = 0;
    region->m_nClosed = 0;
    region->ClearStatus();
    // The walk ends on the other room's first vertex: the two rooms may become one.
    if (end == 1 && other != nullptr && !other->m_vertices.IsEmpty() &&
        other->m_vertices.GetAt(0)->IsSamePosition(target) && CanMergeInto(*region, *other) &&
        ShowMessage("Merge Rooms?", PromptButtons::yesNo, PromptResult::no) == PromptResult::yes) {
      CRoom* otherRoom = other->m_pOwner;
      // The view lets go of the region before it is joined and deleted; the room, emptied, goes
      // through the view's deletion, which renumbers the links of the rooms after it.
      ForgetRegion(other);
      std::unique_ptr<CRegion> joined = otherRoom->m_regions.Detach(other);
      joined->m_pOwner = nullptr;
      region->JoinRegion(*joined, 0);
      joined.reset();
      DeleteRoom(*otherRoom, false);
      m_regions.current = region;
    }
    if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
    InvalidateAll();
    return true;
  }

  releaseOther();
  region->m_nSelectedItem = -1;
  region->m_nCurrent = 0;
  region->m_nClosed = 0;
  region->ClearStatus();
  InvalidateAll();
  AdjustAfterNo(*region);
  return false;
}

// --- Command 32933 ------------------------------------------------------------------------------

void CKOVView::OnCreateRectangle() {
  if (m_regions.current != nullptr && m_regions.current->m_vertices.GetSize() == 3)
    PostMessageTo(this, WM_KEYDOWN, 'X', 0);
  else
    ShowMessage("You can only create a rectangle\nfrom two walls");
}

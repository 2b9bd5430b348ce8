// Transforming rooms (moving, rotating, placing by measured points), the file transformation's
// pane, and matching the bearing to a wall.
//
// The rooms chosen in the select-rooms pane move together. Each applied step clears the
// "unchanged" flag and returns to the transform menu (step 53); Esc there ends the
// transformation and asks whether to keep the changes, the undo snapshot taken when the rooms
// were chosen bringing the drawing back otherwise.

#include <QKeySequence>
#include <QTimer>
#include <cmath>

#include "model/FileTransformation.h"
#include "model/PlacedSymbol.h"
#include "model/Room.h"
#include "model/Shapes.h"
#include "model/Station.h"
#include "platform/core/Prompt.h"
#include "platform/gui/CommandRegistry.h"
#include "ui/Units.h"
#include "view/KOVView.h"
#include "view/LaserMeterLink.h"
#include "view/MatchBearing.h"
#include "view/ModalDialogs.h"
#include "view/SelectRoomsDlg.h"

namespace {

constexpr int kTranslateTemplate = 140;
constexpr int kFileTransformConfirmed = 4;  // the file-transformation pane's step after OK

// How long a self-sending meter settles after the pick of the point measured from.
constexpr int kMeterSettleMs = 200;
const char* const kTransformDebugMessage = "Shouldn't be in _TRANSFORM_DEBUG mode";
const char* const kAcceptChangesQuestion = "Accept changes to room?";

// A typed point or move the plan can take: finite and inside every national grid.
bool IsTypedCoordinate(double v) {
  return std::isfinite(v) && std::fabs(v) <= kMaxTypedCoordinate;
}

void ResetSymbolGrips(CRegion& region) {
  for (CPlacedSymbol* symbol : region.m_placedSymbols) symbol->m_nSelectedGrip = -1;
}

// Every room's first region loses its selection and state; with grips its symbols' grips too.
void ResetFirstRegions(CKOVDoc* doc, bool grips) {
  if (doc == nullptr) return;
  for (CRoom* room : doc->m_rooms) {
    CRegion* first = room->FirstRegion();
    if (first == nullptr) continue;
    ClearSelectionKeepState(*first);
    first->m_nState = kRegionStateNone;
    if (grips) ResetSymbolGrips(*first);
  }
}

void ResetAllSymbolGrips(CKOVDoc* doc) {
  if (doc == nullptr) return;
  for (CRoom* room : doc->m_rooms)
    if (CRegion* first = room->FirstRegion()) ResetSymbolGrips(*first);
}

void ClearStationHighlights(CKOVDoc* doc) {
  if (doc == nullptr) return;
  for (CStation* station : doc->m_stations) station->m_bHighlight = 0;
}

// An angle in degrees brought into [0, 360); whole turns are taken off at once, so that no
// typed value, however large, keeps the loop of adding 360 going.
double IntoTurn(double degrees) {
  double d = std::fmod(degrees, 360.0);
  if (d < 0.0) d += 360.0;
  return d >= 360.0 ? 0.0 : d;
}

// What the details box shows of a coordinate or bearing: cut down to hundredths.
double FloorToHundredths(double v) {
  return std::floor(v * 100.0) / 100.0;
}

// The value the user left as shown stands for the exact value behind it; a changed one is the
// user's.
double ExactUnlessChanged(double returned, double shown, double exact) {
  return returned == shown ? exact : returned;
}

}  // namespace

// --- Helpers of the steps -------------------------------------------------------------------

namespace {

bool InChosenSet(const CKOVView& view, const CRegion* region) {
  return region != nullptr && view.m_panes.selectRooms != nullptr &&
         view.m_panes.selectRooms->m_rooms.ContainsRegion(region);
}

CRoomSet* ChosenSet(CKOVView& view) {
  return view.m_panes.selectRooms != nullptr ? &view.m_panes.selectRooms->m_rooms : nullptr;
}

// A step applied: the current region leaves its selection (marked again when its room is one of
// the chosen), the chosen rooms and, when asked, the stations move by `move`, and the
// transformation has changed something.
template <class Move>
void ApplyToChosenRooms(CKOVView& view, CRegion* region, Move move) {
  if (region != nullptr) {
    ClearSelectionKeepState(*region);
    region->m_nState = InChosenSet(view, region) ? kRegionStateMarked : kRegionStateNone;
  }
  view.m_capture.transformUnchanged = 0;
  CKOVDoc* doc = view.GetDocument();
  CRoomSet* set = ChosenSet(view);
  move(set, view.m_capture.transformStations != 0 && doc != nullptr ? &doc->m_stations : nullptr);
  if (doc != nullptr) doc->SetModifiedFlag();
  view.SetMode(kModeTransformRoom);
  view.SetPrompt(kStepTransformMenu);
}

// The point a step works from (the moved point, the pivot): the symbol grip when grips are
// picked, else the current region's selected vertex (for steps 31 and 33 the middle of the
// selected side when the side is chosen). False when there is none.
bool BasePoint(CKOVView& view, int step, CPrecisionPoint& out) {
  CKOVDoc* doc = view.GetDocument();
  if (view.m_capture.symbolGripPick) {
    if (IsUnsetPoint(view.m_capture.gripPoint)) return false;
    out = view.m_capture.gripPoint;
    if (step == kStepMoveToPoint || step == kStepRotateByAngle)
      ResetAllSymbolGrips(doc);
    else
      ResetFirstRegions(doc, true);
    return true;
  }
  CRegion* region = view.m_regions.current;
  if (region == nullptr) return false;
  const int n = region->m_vertices.GetSize();
  const int k = region->m_nSelectedItem;
  if (k < 0 || k >= n) return false;
  if ((step == kStepMovedRoomPoint || step == kStepMeasuredFromPoint) && region->m_nSideFlag == 1 && k < n - 1) {
    const CPrecisionPoint& a = *region->m_vertices.GetAt(k);
    const CPrecisionPoint& b = *region->m_vertices.GetAt(k + 1);
    out = CPrecisionPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, 0.0);
    region->m_nSideFlag = 0;
    return true;
  }
  out = *region->m_vertices.GetAt(k);
  return true;
}

}  // namespace

bool CKOVView::FileTransformPaneOpen() const {
  return IsPaneOpen(m_panes.fileTransform);
}

void CKOVView::CancelFileTransformPane() {
  if (m_panes.fileTransform != nullptr) m_panes.fileTransform->AbandonMeasure();
}

// --- Typed moves and turns (steps 30 and 35) ----------------------------------------------------

bool CKOVView::MoveChosenToTypedPoint(CRegion* region, const CPrecisionPoint& base) {
  MarkerEntry entry;
  entry.kind = 2;
  entry.caption = "Translate";
  entry.x = base.x;
  entry.y = base.y;
  if (!Shell().Dialogs().EditMarker(entry) || !IsTypedCoordinate(entry.x) || !IsTypedCoordinate(entry.y)) return false;
  const CPrecisionPoint vector(entry.x - base.x, entry.y - base.y, 0.0);
  ApplyToChosenRooms(*this, region, [&vector](CRoomSet* set, CStationArray* stations) {
    if (set != nullptr) set->Offset(vector);
    if (stations != nullptr) stations->Translate(vector);
  });
  return true;
}

bool CKOVView::TurnChosenByTypedAngle(CRegion* region, const CPrecisionPoint& base) {
  LengthEntry entry;
  entry.caption = "Enter Angle:";
  entry.prompt = "Angle(DMS)";
  if (!Shell().Dialogs().EnterLength(entry) || !std::isfinite(entry.value)) return false;
  // The angle is read as degrees-minutes-seconds with its sign before it is brought into the
  // full turn: -10.3 is -10.5 degrees, so 349.5, not 349.7.
  const double angle = IntoTurn(DmsToDegrees(entry.value)) * kPi / 180.0;
  ApplyToChosenRooms(*this, region, [&base, angle](CRoomSet* set, CStationArray* stations) {
    if (set != nullptr) set->Rotate(base, angle);
    if (stations != nullptr) stations->Rotate(base, angle);
  });
  return true;
}

// --- The key dispatch of modes 10 and 11 ----------------------------------------------------

bool CKOVView::TransformKey(int key, int, int keyFlags) {
  const int step = m_state.promptStep;
  CRegion* region = m_regions.current;
  // Puts the chosen rooms back as the menu shows them and returns to it.
  auto leaveToMenu = [this](bool resetGrips) {
    if (resetGrips) ResetAllSymbolGrips(m_pDoc);
    if (CRegion* current = m_regions.current) {
      ClearSelectionKeepState(*current);
      current->m_nState = kRegionStateNone;
      if (InChosenSet(*this, current)) current->m_nState = kRegionStateMarked;
    }
    if (CRoomSet* set = ChosenSet(*this)) set->SelectAll();
    SetMode(kModeTransformRoom);
    SetPrompt(kStepTransformMenu);
    if (resetGrips)
      InvalidateAll();
    else
      ShowSelectionAndRepaint();
  };

  switch (step) {
    case kStepTranslateBox:
      // No key reaches the view while the translate box is open.
      ShowMessage(kTransformDebugMessage);
      ShowMessage(kSystemFailedMessage);
      SetMode(kModeReady);
      return true;

    case kStepMoveToPoint:
    case kStepRotateByAngle: {
      if (SelectVertexByArrowKey(key, keyFlags)) return true;
      if (key == VK_ESCAPE) {
        leaveToMenu(m_capture.symbolGripPick);
        return true;
      }
      if (key != VK_RETURN) break;
      CPrecisionPoint base;
      if (!BasePoint(*this, step, base)) {
        ShowSelectionAndRepaint();
        return true;
      }
      ShowPromptId(155);
      const bool applied =
          step == kStepMoveToPoint ? MoveChosenToTypedPoint(region, base) : TurnChosenByTypedAngle(region, base);
      if (!applied) ShowPromptId(154);
      InvalidateAll();
      return true;
    }

    case kStepMovedRoomPoint:
      if (TransformPickMovedPoint(key, keyFlags)) return true;
      break;
    case kStepMeasuredFromRoom:
      if (TransformPickFromRoom(key)) return true;
      break;
    case kStepMeasuredFromPoint:
      return TransformPickFromPoint(key, keyFlags);
    case kStepMeasuredPath:
      return TransformWalkKey(key);
    case kStepRotatePivot:
      return TransformPickPivot(key, keyFlags);
    case kStepRotateRoomWall:
      return TransformPickRoomWall(key);
    case kStepRotateTargetRoom:
      if (TransformPickTargetRoom(key)) return true;
      break;
    case kStepRotateTargetWall:
      return TransformRotateToWall(key);

    case kStepFileTransformFirst:
    case kStepFileTransformSecond: {
      if (!FileTransformPaneOpen()) break;
      if (SelectVertexByArrowKey(key, keyFlags)) return true;
      CFileTransformationManager& manager = m_pDoc->m_fileTransformations;
      if (key == VK_RETURN) {
        if (manager.m_transformations.IsEmpty()) return false;
        FileTransformation& t = *manager.m_transformations.GetLast();
        // The point the measuring kind takes: the selected vertex or the nearest station.
        auto takePoint = [this, &manager](int kind, CPrecisionPoint& point, int& stationIndex) {
          stationIndex = -1;
          if (kind == 1) {
            CRegion* current = m_regions.current;
            if (current == nullptr) return false;
            const int k = current->m_nSelectedItem;
            if (k < 0 || k >= current->m_vertices.GetSize()) return false;
            point = *current->m_vertices.GetAt(k);
            return true;
          }
          if (kind == 2) {
            const int i = manager.m_nNearestStation;
            if (i < 0 || i >= m_pDoc->m_stations.GetSize()) return false;
            point = m_pDoc->m_stations.GetAt(i)->m_position;
            stationIndex = i;
            return true;
          }
          return false;
        };
        if (step == kStepFileTransformFirst) {
          if (!t.m_first.IsUnset()) return false;
          CPrecisionPoint point;
          int station = -1;
          const int kind = manager.m_nNearestKind;
          if (!takePoint(kind, point, station)) return false;
          if (kind == 2) {
            t.m_nWork = station;
            t.m_nTieKind = 2;
          }
          manager.m_nMeasureStep = kind;
          t.m_first = point;
          m_pDoc->m_stations.Add(std::make_unique<CStation>(point, "FTrans P1", 0.0));
          m_pDoc->SetModifiedFlag();
          SetPrompt(kStepFileTransformSecond);
          InvalidateAll();
          return true;
        }
        if (t.m_second.IsUnset()) {
          CPrecisionPoint point;
          int station = -1;
          if (!takePoint(manager.m_nMeasureStep, point, station)) return false;
          if (manager.m_nMeasureStep == 2) t.m_nLink = station;
          t.m_second = point;
          m_pDoc->m_stations.Add(std::make_unique<CStation>(point, "FTrans P2", 0.0));
        }
        if (t.m_first.IsUnset()) return false;
        const CLine line(t.m_first, t.m_second);
        const double lineBearing = line.GetBearing();
        TransformDetailEntry shown;
        shown.nearestKind = manager.m_nNearestKind;
        shown.name = t.m_strName;
        shown.bearing = FloorToHundredths(lineBearing);
        shown.x1 = FloorToHundredths(t.m_first.x);
        shown.y1 = FloorToHundredths(t.m_first.y);
        shown.x2 = FloorToHundredths(t.m_second.x);
        shown.y2 = FloorToHundredths(t.m_second.y);
        shown.flag = 1;
        TransformDetailEntry entry = shown;
        const bool ok = Shell().Dialogs().TransformationDetails(entry) && std::isfinite(entry.bearing) &&
                        std::isfinite(entry.x1) && std::isfinite(entry.y1) && std::isfinite(entry.x2) &&
                        std::isfinite(entry.y2);
        if (ok) {
          if (CRegion* current = m_regions.current) {
            ClearSelectionKeepState(*current);
            current->m_nState = kRegionStateMarked;
          }
          m_capture.transformUnchanged = 0;
          t.m_strName = entry.name;
          // The box shows the points cut to hundredths: a field left as shown means the exact
          // point, so that OK without a change moves nothing.
          const double bearing = IntoTurn(ExactUnlessChanged(entry.bearing, shown.bearing, lineBearing));
          const double x1 = ExactUnlessChanged(entry.x1, shown.x1, t.m_first.x);
          const double y1 = ExactUnlessChanged(entry.y1, shown.y1, t.m_first.y);
          const double x2 = ExactUnlessChanged(entry.x2, shown.x2, t.m_second.x);
          const double y2 = ExactUnlessChanged(entry.y2, shown.y2, t.m_second.y);
          t.m_dBearing = lineBearing;
          t.m_dAngle = bearing - lineBearing;
          const double angle = t.m_dAngle * kPi / 180.0;
          t.m_offset = CPrecisionPoint(x1 - t.m_first.x, y1 - t.m_first.y, 0.0);
          t.m_first.Offset(t.m_offset);
          t.m_second.Offset(t.m_offset);
          t.m_second.RotateAbout(t.m_first, angle);
          manager.m_rooms.Offset(t.m_offset);
          m_pDoc->m_stations.Translate(t.m_offset);
          // No turn leaves every point exactly where it is (a turn by 0 may round).
          if (angle != 0.0) {
            manager.m_rooms.Rotate(t.m_first, angle);
            m_pDoc->m_stations.Rotate(t.m_first, angle);
          }
          if (t.m_nTieKind == 2) t.m_tie = CPrecisionPoint(x2, y2, 0.0);
          m_pDoc->SetModifiedFlag();
          ResetFirstRegions(m_pDoc, false);
          SetMode(kModeFileTransformation);
          InvalidateAll();
          manager.m_rooms.RemoveAll();
          // The pane is told directly: it is not a window of its own the view posts to.
          if (m_panes.fileTransform != nullptr) m_panes.fileTransform->lastStepMessage = kFileTransformConfirmed;
        } else {
          manager.m_transformations.DeleteAt(manager.m_transformations.GetSize() - 1);
          manager.m_rooms.RemoveAll();
          m_panes.fileTransform->DeleteTempStations();
          ResetAllSymbolGrips(m_pDoc);
          SetMode(kModeFileTransformation);
          InvalidateAll();
          m_panes.fileTransform->ShowAgain();
        }
        return true;
      }
      if (step == kStepFileTransformFirst) {
        if (key != VK_ESCAPE) return false;
        ResetAllSymbolGrips(m_pDoc);
        ClearStationHighlights(m_pDoc);
        return true;
      }
      ResetFirstRegions(m_pDoc, key == VK_ESCAPE);
      ClearStationHighlights(m_pDoc);
      return key == VK_ESCAPE;
    }

    case kStepTransformMenu:
      if (key != VK_ESCAPE) return false;
      EndTransformation();
      return true;

    default:
      break;
  }

  if (key != VK_ESCAPE) return false;
  if (CRegion* current = m_regions.current) {
    current->m_nState = kRegionStateMarked;
    ClearSelectionKeepState(*current);
  }
  SetMode(kModeTransformRoom);
  SetPrompt(kStepTransformMenu);
  ShowSelectionAndRepaint();
  return true;
}

// --- Room geometry -------------------------------------------------------------------------

void CKOVView::RotateRoomWalls(CRegion& region, double angle) {
  ::RotateRoomWalls(region, angle);
}

void CKOVView::OffsetLinkedRooms(CRoom& room, const CPrecisionPoint& vector, bool cascade, bool withPath) {
  if (m_pDoc == nullptr) {
    room.Offset(vector, withPath);
    return;
  }
  ::OffsetLinkedRooms(m_pDoc->m_rooms, room, vector, cascade, withPath);
  m_pDoc->SetModifiedFlag();
}

// --- Matching the bearing to a wall --------------------------------------------------------

double RoundToDecimals(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double p = scale * 10.0;
  const double shifted = value >= 0.0 ? (p * value + 5.0) / 10.0 : (p * value - 5.0) / 10.0;
  return std::trunc(shifted) / scale;
}

double FoldBearingToNorth(double bearing) {
  if (!std::isfinite(bearing)) return 0.0;
  double b = std::fmod(bearing, 360.0);
  if (b < 0.0) b += 360.0;
  if (b > 45.0)
    while (b <= 315.0) b += 90.0;
  while (b >= 360.0) b -= 360.0;
  return b;
}

double WallBearingForMatch(const CPrecisionPoint& p, const CPrecisionPoint& q) {
  const double phi = SafeAtan2(q.y - p.y, q.x - p.x);
  const double c = 90.0 - phi * 180.0 / kPi;
  return c < 0.0 ? c + 360.0 : c;
}

double PaneBearingForWall(const CLine& wall, const CLine& matchLine) {
  const double alpha = wall.AngleTo(matchLine, 2);
  return RoundToDecimals(alpha > kPi / 2 ? wall.GetReverseBearing() : wall.GetBearing(), 2);
}

bool CKOVView::StartMatchAngle() {
  CRegion* region = m_regions.current;
  if (region == nullptr) return false;
  const int k = region->m_nSelectedItem;
  if (k < 1 || k >= region->m_vertices.GetSize()) return false;
  SaveMode2();
  SaveMode();
  m_regions.previous = region;
  m_regions.second = region;
  m_capture.matchLine = CLine(*region->m_vertices.GetAt(k - 1), *region->m_vertices.GetAt(k));
  m_capture.matchedWall = k;
  SetMode(kModeMatchAngle);
  SetPrompt(kStepMatchWall);
  return true;
}

bool CKOVView::RotateToWallKey(int key, int, int) {
  switch (m_state.promptStep) {
    case kStepMatchRegion:
      return MatchPickRegion(key);
    case kStepMatchWall:
      return MatchPickWall(key);
    default:
      return false;
  }
}

bool CKOVView::MatchPickRegion(int key) {
  if (key == VK_RETURN) {
    m_regions.previous = m_regions.current;
    if (FindRoomAtCursorRegion() == nullptr || m_regions.current == nullptr) {
      ShowMessage("You need to place the cursor in the region that contains the wall you want to match to.");
      return true;
    }
    CRegion* region = m_regions.current;
    if (region->m_nSelectedItem == -1) region->m_nSelectedItem = 1;
    region->m_nState = kRegionStateWall;
    SetPrompt(kStepMatchWall);
  } else if (key == VK_ESCAPE) {
    RestoreMode();
    if (CRegion* region = m_regions.current) {
      region->m_nCurrent = 0;
      region->m_nSelectedItem = -1;
    }
  } else {
    return false;
  }
  RedrawNewCurrentRegion();
  return true;
}

bool CKOVView::MatchPickWall(int key) {
  if (SelectWallByArrowKey(key)) return true;
  if (key != VK_RETURN && key != VK_ESCAPE) return false;
  CRegion* region = m_regions.current;
  auto clearSelection = [region] {
    if (region == nullptr) return;
    region->m_nCurrent = 0;
    region->m_nSecondIndex = -1;
    region->m_nSelectedItem = -1;
  };
  // After the walk of a transformation the transform region takes over again.
  auto backToTransform = [this, region] {
    if (region != nullptr) {
      const bool inSet = m_panes.selectRooms != nullptr && m_panes.selectRooms->m_rooms.ContainsRegion(region);
      region->m_nState = inSet ? kRegionStateMarked : kRegionStateNone;
    }
    m_regions.previous = region;
    return m_regions.transform;
  };

  CRegion* next = nullptr;
  if (key == VK_RETURN) {
    const int k = region != nullptr ? region->m_nSelectedItem : -1;
    if (region == nullptr || k < 1 || k >= region->m_vertices.GetSize()) {
      // No wall is chosen (the arrows can step off the walls): the step waits for one.
      ShowSelectionAndRepaint();
      return true;
    }
    const CPrecisionPoint& p = *region->m_vertices.GetAt(k - 1);
    const CPrecisionPoint& q = *region->m_vertices.GetAt(k);
    // The edit-wall pane takes the wall's bearing (the reverse one for a wall that runs against
    // the wall being edited) and applies it. The pane keeps bearings as dd.mmss.
    if (WallLengthPaneOpen()) {
      ChangeLengthPane& pane = *m_panes.wallLength;
      pane.currentBearing = DecimalToDms(PaneBearingForWall(CLine(p, q), m_capture.matchLine));
      pane.UpdateData(true);
      pane.ApplyLength();
    }
    m_capture.bearing = WallBearingForMatch(p, q);
    m_capture.baseBearing = FoldBearingToNorth(m_capture.bearing);
    m_capture.bearing = m_capture.baseBearing;
    RestoreMode();
    clearSelection();
    if (m_state.promptStep == kStepMeasuredPath) {
      next = backToTransform();
    } else {
      m_regions.previous = region;
      next = m_regions.second;
    }
  } else {
    RestoreMode();
    clearSelection();
    if (WallLengthPaneOpen()) {
      m_panes.wallLength->ApplyLength();
      m_regions.previous = m_regions.current;
      m_regions.current = m_regions.second;
      return true;
    }
    const int step = m_state.promptStep;
    if (step == kStepMeasuredPath)
      next = backToTransform();
    else if (step == kStepPlaceWalls || step == kStepPlaceWallsBefore)
      next = m_regions.second;
    else
      next = m_regions.previous;
  }
  m_regions.current = next;
  if (m_regions.current == m_regions.previous)
    ShowSelectionAndRepaint();
  else
    ShowSelectionAndRedrawRegion();
  return true;
}

// --- Wall picks ------------------------------------------------------------------------------

void CKOVView::NearestItemByMode(int mode) {
  if (mode == 1) NearestWall();
}

// --- Move to a measured point (steps 31 to 34) ---------------------------------------------

bool CKOVView::TransformPickMovedPoint(int key, int keyFlags) {
  if (SelectVertexByArrowKey(key, keyFlags)) return true;
  if (key == VK_ESCAPE) {
    // The common Esc then returns to the menu.
    ResetFirstRegions(m_pDoc, true);
    return false;
  }
  if (key != VK_RETURN) return false;
  CRegion* moved = m_regions.current;
  CPrecisionPoint base;
  if (moved == nullptr || !BasePoint(*this, kStepMovedRoomPoint, base)) {
    ShowSelectionAndRepaint();
    return true;
  }
  // A grip pick may have taken the current region's selection away with every other.
  m_transform.reference = base;
  moved->m_nSelectedItem = -1;
  moved->m_nCurrent = 0;
  m_regions.previous = moved;
  m_regions.transform = moved;
  moved->m_nState = kRegionStateMarked;
  if (PickRoomAtCursor() == 0 || m_regions.current == moved) {
    // No other room under the cursor: the room measured from is picked at its own step.
    SetPrompt(kStepMeasuredFromRoom);
    ShowSelectionAndRepaint();
    return true;
  }
  CRegion* from = m_regions.current;
  if (from->m_nSelectedItem < 0 || from->m_nSelectedItem >= from->m_vertices.GetSize()) from->m_nSelectedItem = 0;
  from->m_nState = kRegionStateVertex;
  from->m_nCurrent = 1;
  SetPrompt(kStepMeasuredFromPoint);
  ClearSelectionKeepState(*moved);
  moved->m_nState = kRegionStateMarked;
  ShowSelectionAndRedrawRegion();
  return true;
}

bool CKOVView::TransformPickFromRoom(int key) {
  if (key != VK_RETURN) return false;
  m_regions.previous = m_regions.current;
  if (FindRoomAtCursorRegion() == nullptr || m_regions.current == nullptr) {
    ShowMessage("Place cursor in a room");
    return true;
  }
  CRegion* from = m_regions.current;
  if (from->m_nSelectedItem < 0 || from->m_nSelectedItem >= from->m_vertices.GetSize()) from->m_nSelectedItem = 0;
  from->m_nState = kRegionStateVertex;
  from->m_nCurrent = 1;
  SetPrompt(kStepMeasuredFromPoint);
  RedrawNewCurrentRegion();
  return true;
}

bool CKOVView::TransformPickFromPoint(int key, int keyFlags) {
  if (SelectVertexByArrowKey(key, keyFlags)) return true;
  CRegion* moved = m_regions.transform;
  if (key == VK_ESCAPE) {
    ResetFirstRegions(m_pDoc, true);
    m_capture.bearing = 0.0;
    if (CRegion* current = m_regions.current) ClearSelectionKeepState(*current);
    if (moved != nullptr) {
      m_regions.current = moved;
      moved->m_nState = kRegionStateMarked;
    }
    SetMode(kModeTransformRoom);
    SetPrompt(kStepTransformMenu);
    ShowSelectionAndRedrawRegion();
    return true;
  }
  if (key != VK_RETURN) return false;
  CRegion* from = m_regions.current;
  CPrecisionPoint start;
  if (from == nullptr || !BasePoint(*this, kStepMeasuredFromPoint, start)) {
    ShowSelectionAndRepaint();
    return true;
  }
  if (moved == nullptr || moved->m_pOwner == nullptr) {
    // The room to move is gone (deleted meanwhile): nothing is left to walk for.
    ShowMessage(kSystemFailedMessage);
    SetMode(kModeTransformRoom);
    SetPrompt(kStepTransformMenu);
    ShowSelectionAndRepaint();
    return true;
  }
  m_capture.capturePoint = std::make_unique<CPrecisionPoint>(start);
  m_capture.bearing = 0.0;
  ClearSelectionKeepState(*from);
  m_transform.measuredFromId = from->m_nId;
  m_regions.previous = from;
  m_regions.current = moved;
  CPrecisionPointPlusArray& path = moved->m_pOwner->m_path;
  path.SaveBackup();
  path.DeleteAllElements();
  path.Add(start);
  SetPrompt(kStepMeasuredPath);
  ClearSelectionKeepState(*from);
  from->m_nState = kRegionStateNone;
  ShowSelectionAndRedrawRegion();

  LaserMeterLink* meter = Shell().LaserMeter();
  if (meter != nullptr && SendsReadingsItself(meter->MeterType())) {
    // The meter settles after the pick before its reader listens again; the window stays live
    // meanwhile, and a walk left in the meantime starts no reader.
    QTimer::singleShot(kMeterSettleMs, this, [this] {
      LaserMeterLink* link = Shell().LaserMeter();
      if (m_state.promptStep == kStepMeasuredPath && link != nullptr && !link->IsReading() && link->IsConnected())
        StartBluetoothHandler();
    });
  }
  return true;
}

bool CKOVView::TransformWalkKey(int key) {
  if (BearingKey(key)) return true;
  if (OnKeyDown_WallLetters(key)) return true;

  CRegion* moved = m_regions.transform;
  double length = -1.0;
  bool lengthKey = false;
  if (key == 'O' || key == 'R') {
    lengthKey = true;
    if (m_pDoc == nullptr) return true;
    CDistoBufferArray& buffer = m_pDoc->m_distoBuffer;
    if (buffer.IsEmpty()) {
      ShowSelectionAndRepaint();
    } else if (buffer.m_nCursor >= buffer.GetSize()) {
      // After the last reading the key does nothing.
      return true;
    } else {
      if (LaserMeterLink* meter = Shell().LaserMeter()) meter->MoveBufferSelection(1);
      if (CDistoBuffer* reading = buffer.GetNext()) {
        length = reading->m_dValue;
        // The first reading of a download never turns the bearing.
        if (key == 'R' && buffer.m_nCursor > 1) {
          if (reading->m_strLabel == "R") {
            m_capture.bearing += 90.0;
            if (m_capture.bearing >= 360.0) m_capture.bearing -= 360.0;
            RepaintOverlay();
          } else if (reading->m_strLabel == "L") {
            m_capture.bearing -= 90.0;
            if (m_capture.bearing <= 0.0) m_capture.bearing += 360.0;
            RepaintOverlay();
          }
        }
        if (!(length >= 0.001)) {
          LengthEntry entry;
          entry.caption = "Enter Length";
          entry.prompt = "Length:";
          length = Shell().Dialogs().EnterLength(entry) && IsTypedLengthInRange(entry.value) ? entry.value : -1.0;
        }
      }
    }
  } else if (key == 'D' || key == VK_SPACE) {
    lengthKey = true;
    LaserMeterLink* meter = Shell().LaserMeter();
    if (meter == nullptr || !meter->IsConnected()) {
      ShowMessage("Cannot connect to bluetooth device");
      return true;
    }
    length = meter->MeasureDistance();
  } else if (key != VK_RETURN) {
    length = PromptLength(key);
    lengthKey = length > 0.0;
  }

  if (length > 0.0) {
    if (moved == nullptr || moved->m_pOwner == nullptr) return true;
    // The walk goes on from the cursor at the current bearing; the room's path records it.
    ApplyLengthToCapture(length);
    ShowSelectionAndRepaint();
    return true;
  }

  switch (key) {
    case VK_ESCAPE:
      if (moved != nullptr && moved->m_pOwner != nullptr) moved->m_pOwner->m_path.RestoreBackup();
      m_capture.bearing = 0.0;
      if (CRegion* current = m_regions.current) ClearSelectionKeepState(*current);
      if (moved != nullptr) {
        m_regions.current = moved;
        moved->m_nState = kRegionStateMarked;
      }
      SetMode(kModeTransformRoom);
      SetPrompt(kStepTransformMenu);
      ShowSelectionAndRedrawRegion();
      return true;
    case VK_BACK:
      if (moved != nullptr) m_regions.current = moved;
      return DeletePreviousWall();
    default:
      return lengthKey;
  }
}

void CKOVView::CompleteMeasuredPointMove() {
  if (m_state.promptStep != kStepMeasuredPath) return;
  CRegion* moved = m_regions.transform;
  CRoom* room = moved != nullptr ? moved->m_pOwner : nullptr;
  if (room == nullptr || !m_capture.capturePoint || m_pDoc == nullptr) {
    ShowMessage(kSystemFailedMessage);
    SetMode(kModeTransformRoom);
    SetPrompt(kStepTransformMenu);
    InvalidateAll();
    return;
  }
  const CPrecisionPoint end = *m_capture.capturePoint;
  const CPrecisionPoint& start = m_transform.reference;
  // The floor levels of the moved room at the walk's end and at its own point.
  const CRegion* atEnd = m_regions.current != nullptr ? m_regions.current : moved;
  const double dz = HeightAtPoint(atEnd->m_floorLevelMarkers, end.x, end.y) -
                    HeightAtPoint(moved->m_floorLevelMarkers, start.x, start.y);
  const CPrecisionPoint vector(end.x - start.x, end.y - start.y, std::isfinite(dz) ? dz : 0.0);

  // The walk is the moved room's path where it now lies: the rooms move without it (the set
  // leaves the path of its second region in place).
  CRegion* second = m_regions.second;
  m_regions.second = room->FirstRegion();
  if (CRoomSet* set = ChosenSet(*this)) set->Offset(vector);
  m_regions.second = second;
  room->m_path.ClearBackup();

  if (CRegion* from = FindRegionById(m_transform.measuredFromId); from != nullptr && from->m_pOwner != room) {
    const int index = GetRoomIndex(from);
    if (index >= 0) room->m_nLinkIndex = index;
  }
  if (m_capture.transformStations != 0 && !m_pDoc->m_stations.IsEmpty()) m_pDoc->m_stations.Translate(vector);
  m_pDoc->SetModifiedFlag();

  SetMode(kModeTransformRoom);
  SetPrompt(kStepTransformMenu);
  m_regions.current = moved;
  moved->m_nState = kRegionStateMarked;
  ClearSelectionKeepState(*moved);
  m_capture.transformUnchanged = 0;
  InvalidateAll();
}

// --- Rotate to match a wall (steps 39 to 42) -------------------------------------------------

bool CKOVView::TransformPickPivot(int key, int keyFlags) {
  if (SelectVertexByArrowKey(key, keyFlags)) return true;
  CRegion* region = m_regions.current;
  auto redraw = [this] {
    if (m_capture.symbolGripPick)
      InvalidateAll();
    else
      ShowSelectionAndRepaint();
  };
  if (key == VK_ESCAPE) {
    if (m_capture.symbolGripPick) ResetAllSymbolGrips(m_pDoc);
    if (region != nullptr) {
      ClearSelectionKeepState(*region);
      region->m_nState = InChosenSet(*this, region) ? kRegionStateMarked : kRegionStateNone;
    }
    if (CRoomSet* set = ChosenSet(*this)) set->SelectAll();
    SetMode(kModeTransformRoom);
    SetPrompt(kStepTransformMenu);
    redraw();
    return true;
  }
  if (key != VK_RETURN) return false;
  CPrecisionPoint pivot;
  if (region == nullptr || region->m_vertices.GetSize() < 2 || !BasePoint(*this, kStepRotatePivot, pivot)) {
    ShowSelectionAndRepaint();
    return true;
  }
  m_transform.reference = pivot;
  const int n = region->m_vertices.GetSize();
  int& selected = region->m_nSelectedItem;
  if (selected < 0) selected = 0;  // a grip pick leaves no vertex: the walls start at the first
  region->m_nSecondIndex = selected;
  region->m_nState = kRegionStateWall;
  // The wall that ends at the pivot is the one offered first.
  if (selected == 0)
    selected = n - 1;
  else if (selected >= n)
    selected = 1;
  if (region->m_nSecondIndex <= 0) region->m_nSecondIndex = n + region->m_nSecondIndex - 1;
  SetPrompt(kStepRotateRoomWall);
  redraw();
  m_regions.previous = region;
  return true;
}

bool CKOVView::TransformPickRoomWall(int key) {
  if (SelectWallByArrowKey(key)) return true;
  CRegion* region = m_regions.current;
  if (key == VK_ESCAPE) {
    if (region != nullptr) {
      ClearSelectionKeepState(*region);
      region->m_nState = InChosenSet(*this, region) ? kRegionStateMarked : kRegionStateNone;
    }
    SetMode(kModeTransformRoom);
    SetPrompt(kStepTransformMenu);
    ShowSelectionAndRepaint();
    return true;
  }
  if (key != VK_RETURN) return false;
  // The wall shown selected is the one matched.
  const int k = region != nullptr ? region->m_nSelectedItem : -1;
  if (region == nullptr || k < 1 || k >= region->m_vertices.GetSize()) {
    ShowSelectionAndRepaint();
    return true;
  }
  m_capture.matchLine = CLine(*region->m_vertices.GetAt(k - 1), *region->m_vertices.GetAt(k));
  if (InChosenSet(*this, region)) {
    region->m_nState = kRegionStateMarked;
    region->m_nCurrent = 0;
  }
  region->m_nSecondIndex = k;
  region->m_nCurrent = 0;
  m_regions.previous = region;
  SetPrompt(kStepRotateTargetWall);
  ShowSelectionAndRepaint();
  return true;
}

bool CKOVView::TransformPickTargetRoom(int key) {
  if (key != VK_RETURN) return false;
  m_regions.previous = m_regions.current;
  if (FindRoomAtCursorRegion() == nullptr || m_regions.current == nullptr) {
    ShowMessage("Move the cursor to the room that contains the wall you want to rotate to.");
    return true;
  }
  CRegion* target = m_regions.current;
  if (target->m_nSelectedItem == -1) target->m_nSelectedItem = 1;
  target->m_nState = kRegionStateWall;
  target->m_nCurrent = 0;
  SetPrompt(kStepRotateTargetWall);
  RedrawNewCurrentRegion();
  return true;
}

bool CKOVView::TransformRotateToWall(int key) {
  if (SelectWallByArrowKey(key)) return true;
  CRegion* region = m_regions.current;
  double x = 0.0;
  if (key == VK_RETURN) {
    const int k = region != nullptr ? region->m_nSelectedItem : -1;
    if (region == nullptr || k < 1 || k >= region->m_vertices.GetSize()) {
      // No wall is chosen yet (a click or the arrows choose one).
      ShowSelectionAndRepaint();
      return true;
    }
    const CLine target(*region->m_vertices.GetAt(k - 1), *region->m_vertices.GetAt(k));
    x = target.AngleTo(m_capture.matchLine, 1);
    // The turn that makes the walls parallel the short way: a wall that differs by 170
    // degrees is turned by -10, not by 170.
    if (x <= kPi) {
      if (x > kPi / 2) x += kPi;
    } else if (x < 3 * kPi / 2) {
      x -= kPi;
    }
    if (!std::isfinite(x)) x = 0.0;
  }
  const CPrecisionPoint pivot = m_transform.reference;
  ApplyToChosenRooms(*this, region, [&pivot, x](CRoomSet* set, CStationArray* stations) {
    if (set != nullptr) set->Rotate(pivot, x);
    if (stations != nullptr) stations->Rotate(pivot, x);
  });
  InvalidateAll();
  return true;
}

// --- Ending the transformation (step 53's Esc) ----------------------------------------------

void CKOVView::EndTransformation() {
  if (SelectRoomsPaneVisible()) return;
  CRoomSet* chosen = ChosenSet(*this);
  if (chosen != nullptr) chosen->DeselectAll();
  bool keep = true;
  if (m_capture.transformUnchanged != 1 &&
      ShowMessage(kAcceptChangesQuestion, PromptButtons::yesNo, PromptResult::no) == PromptResult::no) {
    keep = false;
    // The restore replaces every room: no set may still refer to the old ones.
    m_selectedRooms.RemoveAll();
    if (chosen != nullptr) chosen->RemoveAll();
    m_regions.transform = nullptr;
    RestoreUndoSnapshot();
    if (m_capture.transformStations != 0 && m_pDoc != nullptr) m_pDoc->m_stations.RestoreBackup();
    // The rooms come back as they were chosen, marked in the set; nothing is chosen now.
    if (m_pDoc != nullptr)
      for (CRoom* room : m_pDoc->m_rooms)
        if (CRegion* first = room->FirstRegion(); first != nullptr && first->m_nState == kRegionStateMarked)
          first->m_nState = kRegionStateNone;
    InvalidateAll();
    m_capture.transformUnchanged = 1;
  }
  if (keep) {
    m_selectedRooms.DeleteRooms();
    if (chosen != nullptr) chosen->DeleteRooms();
  }
  m_selectedRooms.RemoveAll();
  if (chosen != nullptr) chosen->RemoveAll();
  // Temporary rooms of the sets and their region pairs go either way.
  m_selectedRooms.DeleteRooms();
  if (chosen != nullptr) chosen->DeleteRooms();
  if (m_capture.transformStations != 0 && m_pDoc != nullptr) m_pDoc->m_stations.m_backup.DeleteAllElements();
  if (CRegion* current = m_regions.current) current->m_nState = kRegionStateNone;
  SetMode(kModeReady);
  m_regions.transform = nullptr;
  ShowSelectionAndRepaint();
}

// --- Commands -------------------------------------------------------------------------------

void CKOVView::OnRoomTransform() {
  m_capture.transformStations = 0;
  if (m_pDoc == nullptr || m_pDoc->m_rooms.IsEmpty()) {
    ShowMessage(StringTableText(203));
    return;
  }
  CSelectRoomsDlg* pane = m_panes.selectRooms.data();
  if (pane == nullptr || pane->isVisible()) {
    ShowMessage("An Error has occured with the select rooms dialog box");
    return;
  }
  if (!m_pDoc->m_stations.IsEmpty() && ShowMessage("Transform all Stations with room(s)?", PromptButtons::yesNo,
                                                   PromptResult::no) == PromptResult::yes) {
    m_capture.transformStations = 1;
    m_pDoc->m_stations.SaveBackup();
  }
  SetMode(kModeTransformRoom);
  SetPrompt(kStepTransformMenu);
  m_capture.transformUnchanged = 1;
  // The pane takes the step it starts from (53, the transformation) from the view.
  pane->Show();
  pane->setWindowTitle("Transform");
  pane->m_nSelectionKind = CSelectRoomsDlg::kIndividual;
}

void CKOVView::OnMoveByArbitraryAmount() {
  SetPrompt(kStepTranslateBox);
  ShowPromptId(153);
  MarkerEntry entry;
  entry.kind = 2;
  entry.caption = "Translate";
  if (Shell().Dialogs().EditMarker(entry) && IsTypedCoordinate(entry.x) && IsTypedCoordinate(entry.y) &&
      IsTypedCoordinate(entry.z)) {
    const CPrecisionPoint vector(entry.x, entry.y, entry.z);
    if (CRoomSet* set = ChosenSet(*this)) set->Offset(vector);
    if (m_capture.transformStations != 0 && m_pDoc != nullptr) m_pDoc->m_stations.Translate(vector);
    if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
    m_capture.transformUnchanged = 0;
  }
  InvalidateAll();
  SetPrompt(kStepTransformMenu);
}

namespace {

// What every step-setting command does to the current region first: it leaves the set's mark
// for the vertex selection of the step.
bool PrepareStepRegion(CKOVView& view) {
  CRegion* region = view.m_regions.current;
  if (region == nullptr || region->m_vertices.IsEmpty()) return false;
  if (InChosenSet(view, region)) region->m_nState = kRegionStateMarked;
  if (region->m_nSelectedItem < 0 || region->m_nSelectedItem >= region->m_vertices.GetSize())
    region->m_nSelectedItem = 0;
  region->m_nState = kRegionStateVertex;
  region->m_nCurrent = 1;
  return true;
}

}  // namespace

void CKOVView::OnMoveToArbitraryPoint() {
  if (!PrepareStepRegion(*this)) return;
  SetPrompt(kStepMoveToPoint);
  ShowSelectionAndRepaint();
}

void CKOVView::OnMoveToMeasuredPoint() {
  CRoomSet* set = ChosenSet(*this);
  if (!InChosenSet(*this, m_regions.current) && set != nullptr && !set->IsEmpty()) {
    if (CRegion* first = set->GetAt(0)->FirstRegion()) {
      m_regions.previous = m_regions.current;
      m_regions.current = first;
    }
  }
  if (!PrepareStepRegion(*this)) return;
  SetPrompt(kStepMovedRoomPoint);
  ShowSelectionAndRepaint();
}

void CKOVView::OnRotateByArbitraryAmount() {
  if (!PrepareStepRegion(*this)) return;
  SetPrompt(kStepRotateByAngle);
  ShowSelectionAndRepaint();
}

void CKOVView::OnRotateToMatchWall() {
  if (!PrepareStepRegion(*this)) return;
  SetPrompt(kStepRotatePivot);
  ShowSelectionAndRepaint();
}

void CKOVView::DefineTransformCommands(CommandRegistry& commands) {
  auto define = [this, &commands](int id, const QString& text, CommandRegistry::Action action,
                                  const QKeySequence& shortcut = {}) {
    commands.Define(id, text, std::move(action), UpdateRuleFor(id), shortcut);
  };
  define(
      ID_ROOM_TRANSFORM, "Transform Room(s)", [this] { OnRoomTransform(); },
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
  define(ID_ROOM_TRANSLATE_MOVEBYARBITRARYAMOUNT, "By Arbitrary Amount...", [this] { OnMoveByArbitraryAmount(); });
  define(ID_ROOM_TRANSLATE_MOVETOARBITRARYPOINT, "To Arbitrary Point", [this] { OnMoveToArbitraryPoint(); });
  define(ID_ROOM_TRANSLATE_MOVETOMEASUREDPOINT, "Transform to Measured Point", [this] { OnMoveToMeasuredPoint(); });
  define(ID_ROOM_TRANSLATE_ROTATE, "Rotate by Arbitrary Amount", [this] { OnRotateByArbitraryAmount(); });
  define(ID_ROOM_TRANSLATE_ROTATETOMATCHWALL, "Rotate to Match Wall", [this] { OnRotateToMatchWall(); });
}

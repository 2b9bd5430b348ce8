// Wall capture: each length (typed, from the keypad, the calculator or a reading) becomes the
// next wall at the current bearing; the bearing keys, the wall letters and the click that turns
// the bearing.

#include <cmath>

#include "instruments/LaserWords.h"
#include "instruments/MeterReader.h"
#include "model/Services.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "platform/gui/CommandRegistry.h"
#include "ui/Units.h"
#include "view/KOVView.h"
#include "view/LaserMeterLink.h"
#include "view/ModalDialogs.h"

namespace {

constexpr char kSystemFailed[] =
    "The system has failed.  Try saving your work with a *different* filename, then restarting the program";
constexpr char kUnableToFillet[] = "Unable to Fillet";
// A word cut short on the line: its millimetres cannot be read, so no wall is made of it.
constexpr char kIncompleteReading[] = "The laser meter sent an incomplete reading. It was ignored; measure again.";

// A typed length no building reaches: refused before it becomes a wall or a path step.
std::string LengthTooLong() {
  return FormatC("You cannot enter a length of more than %.0f m", kMaxTypedLength);
}

// How long a measurement waits for the reader thread to give up the port.
constexpr int kReaderStopTimeoutMs = 1000;
// How far the fillet lines reach beyond their walls.
constexpr double kFilletReach = 10000.0;

double IntoFullCircle(double degrees) {
  if (!std::isfinite(degrees)) return 0.0;
  degrees = std::fmod(degrees, 360.0);
  if (degrees < 0.0) degrees += 360.0;
  return degrees >= 360.0 ? degrees - 360.0 : degrees;
}

CPrecisionPoint AtBearing(const CPrecisionPoint& from, double length, double bearing) {
  return CPrecisionPoint(from.x + length * SinDegrees(bearing), from.y + length * CosDegrees(bearing), 0.0);
}

bool IsCaptureMode(int mode) {
  return mode == kModeAddingRoom || mode == kModeAddingPath;
}

bool IsDigitKey(int key) {
  return (key >= '0' && key <= '9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9);
}

bool IsPointKey(int key) {
  return key == VK_OEM_PERIOD || key == VK_DECIMAL;
}

// A line through the point in the direction of the side, reaching far both ways.
CLine FarLine(const CPrecisionPoint& through, const CPrecisionPoint& sideStart, const CPrecisionPoint& sideEnd) {
  const CLine side(sideStart, sideEnd);
  const CLine along(through, through.PointAtBearing(side.GetBearingRadians(), 10.0));
  CLine far;
  far.ExtendFrom(along, kFilletReach, 0);
  return far;
}

}  // namespace

// --- Bearings ---------------------------------------------------------------------------------

double CKOVView::ReduceBaseBearing(double base) {
  if (!std::isfinite(base)) return 0.0;
  base = IntoFullCircle(base);
  while (base > 45.0 && base <= 315.0) base += 90.0;
  while (base >= 360.0) base -= 360.0;
  return base;
}

bool CKOVView::BearingKey(int key) {
  double& bearing = m_capture.bearing;
  const double base = m_capture.baseBearing;
  switch (key) {
    case VK_UP:
      bearing = base;
      break;
    case VK_RIGHT:
      bearing = base + 90.0;
      break;
    case VK_DOWN:
      bearing = base + 180.0;
      break;
    case VK_LEFT:
      bearing = base + 270.0;
      break;
    case VK_OEM_4:
      bearing -= 45.0;
      if (bearing < 0.0) bearing += 360.0;
      RepaintOverlay();
      return true;
    case VK_OEM_6:
      bearing += 45.0;
      if (bearing >= 360.0) bearing -= 360.0;
      RepaintOverlay();
      return true;
    default:
      return false;
  }
  while (bearing >= 360.0) bearing -= 360.0;
  RepaintOverlay();
  return true;
}

void CKOVView::SetViewBearing(double dms) {
  const double degrees = DmsToDegrees(dms);
  // Every later wall is drawn along the bearing: one that is no angle never becomes it.
  if (!std::isfinite(degrees)) return;
  m_capture.bearing = degrees;
  m_capture.baseBearing = degrees;
  ShowSelectionAndRepaint();
}

bool CKOVView::ClickBearing(const ScreenPoint& point) {
  const int step = m_state.promptStep;
  if (step != kStepMeasuredPath && step != kStepPlaceWalls && step != kStepPlaceWallsBefore && step != kStepPlacePath)
    return false;
  const CPrecisionPoint* reference = nullptr;
  if (step == kStepMeasuredPath) {
    reference = m_capture.capturePoint.get();
  } else if (step == kStepPlacePath) {
    if (m_pDoc != nullptr && !m_pDoc->m_rooms.IsEmpty() && !m_pDoc->m_rooms.GetLast()->m_path.IsEmpty())
      reference = m_pDoc->m_rooms.GetLast()->m_path.GetLast();
  } else if (m_regions.current != nullptr && !m_regions.current->m_vertices.IsEmpty()) {
    reference = step == kStepPlaceWallsBefore ? m_regions.current->m_vertices.GetAt(0)
                                              : m_regions.current->m_vertices.GetLast();
  }
  if (reference == nullptr) return true;
  CPrecisionPoint clicked;
  ScreenToWorld(point, clicked);
  const double f = BearingDegrees(reference->x, reference->y, clicked.x, clicked.y);
  if (m_pDoc != nullptr && m_pDoc->m_bGridSnap != 0) {
    m_capture.bearing = f;
    m_capture.baseBearing = f;
  } else {
    // The bearing turns by quarter turns toward the click; it stays in [0, 360).
    const double c = m_capture.bearing;
    auto quarter = [](double b) { return b >= 360.0 ? b - 360.0 : b; };
    auto near = [f](double b) { return std::fabs(f - b) < 45.0 || std::fabs(f - b) > 315.0; };
    const double g = quarter(c + 90.0);
    const double h = quarter(c + 180.0);
    const double e = quarter(c + 270.0);
    if (near(g))
      m_capture.bearing = g;
    else if (near(h))
      m_capture.bearing = h;
    else if (near(e))
      m_capture.bearing = e;
  }
  RepaintOverlay();
  return true;
}

// --- Capture sessions -----------------------------------------------------------------------

void CKOVView::NoteCaptureModeChange(int oldMode, int newMode) {
  if (oldMode != newMode && (IsCaptureMode(oldMode) || IsCaptureMode(newMode))) {
    ++m_capture.captureSession;
    // A reader still running (a path that became a room) reads for the new session now.
    if (LaserMeterLink* meter = Shell().LaserMeter()) meter->FollowSession(m_capture.captureSession);
  }
}

// --- The key handler of steps 49 and 50 ---------------------------------------------------------

double CKOVView::LengthFromKey(int key) {
  double length = -1.0;
  if (key == VK_RETURN) {
    length = CStringToDouble(Shell().EntryText());
    Shell().SetEntryText("");
    if (!IsTypedLengthInRange(length)) {
      ShowMessage(LengthTooLong());
      ShowSelectionAndRepaint();
      length = -1.0;
    }
  } else {
    length = PromptLength(key);
  }
  if ((key == 'O' || key == 'R') && m_pDoc != nullptr) {
    CDistoBufferArray& buffer = m_pDoc->m_distoBuffer;
    if (buffer.IsEmpty()) {
      ShowSelectionAndRepaint();
      length = -1.0;
    } else if (buffer.m_nCursor < buffer.GetSize()) {
      if (LaserMeterLink* meter = Shell().LaserMeter()) meter->MoveBufferSelection(1);
      if (CDistoBuffer* reading = buffer.GetNext()) {
        length = reading->m_dValue;
        // The first reading of a download never turns the bearing.
        if (key == 'R' && buffer.m_nCursor > 1) {
          const std::string label = reading->m_strLabel;
          if (label == "R") {
            m_capture.bearing += 90.0;
            if (m_capture.bearing >= 360.0) m_capture.bearing -= 360.0;
            RepaintOverlay();
          } else if (label == "L") {
            m_capture.bearing -= 90.0;
            if (m_capture.bearing < 0.0) m_capture.bearing += 360.0;
            RepaintOverlay();
          }
          // A path only walks to the room's corner: its readings never name symbols (they would
          // land on the room the path was measured from).
          if (label != "L" && m_state.promptStep != kStepPlacePath) length = PlaceSymbolsForReading(label, length);
        }
      }
    }
    if (length < 0.001) length = -1.0;
  }
  return length;
}

bool CKOVView::OnKeyDown_PlaceWalls(int key, int, int) {
  if (BearingKey(key)) return true;
  if (OnKeyDown_WallLetters(key)) return true;

  // 'U' swaps back to the state before this key.
  if (m_regions.undo)
    m_regions.undo->DeleteAll(false);
  else
    m_regions.undo = std::make_unique<CRegion>();
  if (m_regions.current != nullptr) m_regions.undo->Copy(*m_regions.current);

  double length = LengthFromKey(key);

  if (key == 'D' || key == VK_SPACE) {
    LaserMeterLink* meter = Shell().LaserMeter();
    if (meter == nullptr || !meter->IsConnected()) {
      ShowMessage("Cannot connect to bluetooth device");
      return false;
    }
    const bool selfSending = SendsReadingsItself(meter->MeterType());
    // The reader must have let go of the port before the meter is asked: a reader still
    // reading would take the measurement's reply as a reading of its own.
    if (selfSending && meter->IsReading() && !meter->StopReader(kReaderStopTimeoutMs)) {
      ShowMessage(kReaderStopTimeoutMessage);
      return true;
    }
    length = meter->MeasureDistance();
    if (selfSending && !meter->IsReading()) StartBluetoothHandler();
  }

  if (length > 0.0) {
    AddCapturedWall(length);
    return true;
  }

  switch (key) {
    case VK_BACK:
      return DeletePreviousWall();
    case VK_ESCAPE:
      if (ShowMessage(StringTableText(169), PromptButtons::yesNoCancel, PromptResult::no) == PromptResult::yes) {
        // The undo copy is of the abandoned room: nothing is left to swap it into.
        m_regions.undo.reset();
        AbandonCapturedRoom();
        SetMode(kModeReady);
        // Readings still on their way belong to the abandoned room.
        ++m_capture.captureSession;
        FindRoomAtCursor();
        ShowSelectionAndRepaint();
      }
      return true;
    case 'C':
      CalculateAngle();
      return true;
    case 'S':
      return true;
    default:
      return false;
  }
}

double CKOVView::PromptLength(int key) {
  if (!IsDigitKey(key) && !IsPointKey(key)) return -1.0;
  LengthEntry entry;
  entry.caption = "Enter Length";
  entry.prompt = "Length:";
  entry.caretAtEnd = 1;
  entry.measure = 0;
  if (IsDigitKey(key)) {
    const int digit = key >= VK_NUMPAD0 ? key - VK_NUMPAD0 : key - '0';
    entry.value = digit;
    entry.startText = FormatC("%d", digit);
  } else {
    entry.value = 0.0;
    entry.startText = "0.";
  }
  if (!Shell().Dialogs().EnterLength(entry)) {
    ShowSelectionAndRepaint();
    return -1.0;
  }
  const double value = entry.value;
  if (!std::isfinite(value) || value < 0.0) {
    ShowMessage("You cannot enter a negative length");
    ShowSelectionAndRepaint();
    return -1.0;
  }
  if (value == 0.0) {
    ShowMessage("You cannot enter a wall of zero length");
    ShowSelectionAndRepaint();
    return -1.0;
  }
  if (!IsTypedLengthInRange(value)) {
    ShowMessage(LengthTooLong());
    ShowSelectionAndRepaint();
    return -1.0;
  }
  return value;
}

void CKOVView::AddCapturedWall(double length) {
  CRegion* region = m_regions.current;
  if (region == nullptr || region->m_vertices.IsEmpty()) return;
  const double b = m_capture.bearing;
  const std::uint64_t changes = m_pDoc != nullptr ? m_pDoc->Changes() : 0;
  if (m_state.promptStep == kStepPlaceWallsBefore) {
    region->InsertVertex(0, std::make_unique<CPrecisionPoint>(AtBearing(*region->m_vertices.GetAt(0), length, b)));
    // A wall added in front of the room is as much a change of the drawing as one behind it.
    if (m_pDoc != nullptr) MarkRoomEdited(*region, changes);
    ShowSelectionAndRepaint();
    return;
  }
  region->AddVertexWithLengths(std::make_unique<CPrecisionPoint>(AtBearing(*region->m_vertices.GetLast(), length, b)),
                               length, b);
  if (m_pDoc != nullptr) MarkRoomEdited(*region, changes);
  RepaintAfterCapture();
}

void CKOVView::MarkRoomEdited(const CRegion& region, std::uint64_t changesBefore) {
  m_pDoc->SetModifiedFlag();
  const int index = GetRoomIndex(&region);
  m_roomReaches.Absorb(*m_pDoc, index, changesBefore);
  // The other rooms left out of sight stay as the last repaint left them; this one is visited.
  if (m_leftOut.valid && m_leftOut.stamp.changes == changesBefore && index >= 0 &&
      static_cast<std::size_t>(index) < m_leftOut.out.size()) {
    m_leftOut.out[static_cast<std::size_t>(index)] = 0;
    m_leftOut.stamp.changes = m_pDoc->Changes();
  } else {
    m_leftOut.valid = false;
  }
}

void CKOVView::RepaintAfterCapture() {
  if (m_pDoc != nullptr && m_pDoc->m_bAutomaticZoom != 0) {
    const CPrecisionPoint before = PanPoint();
    CenterOnCapturePoint();
    // Only a moved pan needs the static layer drawn again; otherwise the region over it does.
    const CPrecisionPoint& after = PanPoint();
    if (after.x != before.x || after.y != before.y) InvalidateAll();
  }
  ShowSelectionAndRepaint();
}

// --- Backspace ------------------------------------------------------------------------------

bool CKOVView::DeletePreviousWall() {
  const int step = m_state.promptStep;
  CRegion* region = m_regions.current;
  CPrecisionPointArray* list = nullptr;
  bool path = false;
  if (step == kStepPlacePath) {
    if (m_pDoc != nullptr && !m_pDoc->m_rooms.IsEmpty()) list = &m_pDoc->m_rooms.GetLast()->m_path;
    path = true;
  } else if (step == kStepMeasuredPath) {
    if (region != nullptr && region->m_pOwner != nullptr) list = &region->m_pOwner->m_path;
    path = true;
  } else if (region != nullptr) {
    list = &region->m_vertices;
  }

  if (list != nullptr && list->GetSize() >= 2) {
    const int n = list->GetSize();
    const bool before = step == kStepPlaceWallsBefore && !path;
    const CPrecisionPoint& a = *list->GetAt(before ? 0 : n - 1);
    const CPrecisionPoint& b = *list->GetAt(before ? 1 : n - 2);
    const double bearing = IntoFullCircle(BearingDegrees(b.x, b.y, a.x, a.y));
    m_capture.bearing = bearing;
    m_capture.baseBearing = ReduceBaseBearing(bearing);
    if (path) {
      list->DeleteAt(n - 1);
      m_capture.capturePoint = std::make_unique<CPrecisionPoint>(*list->GetLast());
    } else {
      region->DeleteVertex(before ? 0 : n - 1);
    }
  }

  if (m_pDoc != nullptr && m_pDoc->m_distoBuffer.m_nCursor > 0) --m_pDoc->m_distoBuffer.m_nCursor;
  if (m_pDoc != nullptr && m_pDoc->m_bAutomaticZoom != 0) {
    CenterOnCapturePoint();
    InvalidateAll();
  } else {
    ShowSelectionAndRepaint();
  }
  return true;
}

// --- Letters --------------------------------------------------------------------------------

bool CKOVView::OnKeyDown_WallLetters(int key) {
  const int step = m_state.promptStep;
  // The region in hand at a measured or walkthrough path is a room already captured: the
  // fillets and the undo swap would change it, so they do nothing there.
  if (step == kStepMeasuredPath &&
      (key == 'E' || key == 'F' || key == 'L' || key == 'T' || key == 'M' || key == 'Q' || key == 'U'))
    return false;
  if (step == kStepPlacePath && (key == 'E' || key == 'F' || key == 'L' || key == 'T' || key == 'U')) return false;

  CRegion* region = m_regions.current;
  auto refreshUndo = [this, region] {
    if (region == nullptr) return;
    if (m_regions.undo)
      m_regions.undo->DeleteAll(false);
    else
      m_regions.undo = std::make_unique<CRegion>();
    m_regions.undo->Copy(*region);
  };

  switch (key) {
    case 'A':
      if (m_capture.baseBearing == 0.0) {
        SaveMode2();
        SaveMode();
        m_regions.previous = region;
        m_regions.second = region;
        SetMode(kModeMatchAngle);
        SetPrompt(kStepMatchWall);
        PickWallForMode(0);
      } else {
        m_capture.bearing = 0.0;
        m_capture.baseBearing = 0.0;
      }
      ShowSelectionAndRepaint();
      RepaintOverlay();
      return true;

    case 'B': {
      std::string text = FormatC("%-8.4lf", DecimalToDms(m_capture.bearing));
      if (Shell().Dialogs().EnterBearing(text, [this](double dms) { SetViewBearing(dms); })) {
        const double base = IntoFullCircle(DmsToDegrees(CStringToDouble(text)));
        m_capture.bearing = base;
        m_capture.baseBearing = ReduceBaseBearing(base);
      }
      ShowSelectionAndRepaint();
      return true;
    }

    case 'E':
    case 'F':
    case 'L':
    case 'T': {
      if (step == kStepPlaceWallsBefore || region == nullptr) return false;
      CPrecisionPointArray& v = region->m_vertices;
      const int n = v.GetSize();
      if (n < ((key == 'E' || key == 'F') ? 4 : 3)) {
        ShowMessage(kUnableToFillet);
        return true;
      }
      if (key == 'E') {
        refreshUndo();
        CLine a(*v.GetAt(n - 4), *v.GetAt(n - 3));
        CLine b(*v.GetAt(n - 2), *v.GetAt(n - 1));
        const CLine m(*v.GetAt(n - 3), *v.GetAt(n - 2));
        if (a.AngleTo(m, 1) > kPi) {
          CLine far;
          far.ExtendFrom(a, kFilletReach, 0);
          *v.GetAt(n - 3) = far.PerpendicularFootOnSegment(*v.GetAt(n - 2));
        } else {
          CLine far;
          far.ExtendFrom(b, kFilletReach, 0);
          *v.GetAt(n - 2) = far.PerpendicularFootOnSegment(*v.GetAt(n - 3));
        }
        // The corner moved through the list itself.
        region->ComputeExtents();
      } else if (key == 'F') {
        CLine a;
        a.ExtendFrom(CLine(*v.GetAt(n - 4), *v.GetAt(n - 3)), kFilletReach, 0);
        CLine b;
        b.ExtendFrom(CLine(*v.GetAt(n - 2), *v.GetAt(n - 1)), kFilletReach, 0);
        CPrecisionPoint corner;
        if (!a.Intersect(b, &corner)) {
          ShowMessage(kUnableToFillet);
          return true;
        }
        refreshUndo();
        region->DeleteVertex(n - 2);
        region->DeleteVertex(n - 3);
        region->InsertVertex(n - 3, std::make_unique<CPrecisionPoint>(corner));
      } else if (key == 'L') {
        const CLine far = FarLine(*v.GetAt(n - 1), *v.GetAt(n - 3), *v.GetAt(n - 2));
        const CPrecisionPoint foot = far.PerpendicularFootOnSegment(*v.GetAt(n - 2));
        if (!foot.IsSamePosition(*v.GetAt(n - 1))) {
          refreshUndo();
          region->InsertVertex(n - 1, std::make_unique<CPrecisionPoint>(foot));
        }
      } else {
        const CLine far = FarLine(*v.GetAt(n - 3), *v.GetAt(n - 2), *v.GetAt(n - 1));
        const CPrecisionPoint foot = far.PerpendicularFootOnSegment(*v.GetAt(n - 2));
        if (!foot.IsSamePosition(*v.GetAt(n - 3))) {
          refreshUndo();
          region->InsertVertex(n - 2, std::make_unique<CPrecisionPoint>(foot));
        }
      }
      ShowSelectionAndRepaint();
      return true;
    }

    case 'M':
    case 'Q': {
      refreshUndo();
      if (step == kStepPlacePath) return true;
      if (m_pDoc == nullptr || m_pDoc->m_stations.IsEmpty()) {
        ShowMessage(StringTableText(217));
        return true;
      }
      CPrecisionPoint measured;
      if (!MeasureFromSetupStation(measured, false)) return true;
      if (region == nullptr) return true;
      if (key == 'Q') {
        // Not closed (No: adjusting this room; or refused): no next room.
        if (!CloseRoomOnVertex(nullptr, measured, step == kStepPlaceWallsBefore ? 0 : 1)) return true;
        // Capture goes on in the next room from the same corner.
        auto room = std::make_unique<CRoom>(m_pDoc);
        room->m_strFloor = "AUTO";
        auto next = std::make_unique<CRegion>(room.get());
        next->m_nPick = 1;
        next->AddVertex(std::make_unique<CPrecisionPoint>(measured));
        CRegion* added = room->m_regions.AddRegion(std::move(next));
        m_pDoc->m_rooms.Add(std::move(room));
        m_regions.current = added;
      } else if (step == kStepPlaceWallsBefore) {
        region->InsertVertex(0, std::make_unique<CPrecisionPoint>(measured));
      } else {
        const CPrecisionPoint& last = *region->m_vertices.GetLast();
        const double length = PlanDistance(last.x, last.y, measured.x, measured.y);
        const double bearing = CLine(last, measured).GetBearing();
        region->AddVertexWithLengths(std::make_unique<CPrecisionPoint>(measured), length, bearing);
      }
      m_pDoc->SetModifiedFlag();
      if (m_pDoc->m_bAutomaticZoom != 0) CenterOnCapturePoint();
      InvalidateAll();
      return true;
    }

    case 'U':
      // Only a copy of this very region is swapped in: a copy of the room before (after 'Q'
      // moved on to the next room) would take that room's place and owner.
      if (m_regions.undo && region != nullptr && m_regions.undo->m_nId == region->m_nId &&
          m_regions.undo->m_pOwner == region->m_pOwner) {
        CRegion held;
        held.Copy(*region);
        // The copies' beams are copies too: nothing is handed over to other regions.
        region->DeleteAll(false);
        region->Copy(*m_regions.undo);
        m_regions.undo->DeleteAll(false);
        m_regions.undo->Copy(held);
        held.DeleteAll(false);
        if (m_pDoc != nullptr) region->RelinkBeams(m_pDoc->m_rooms);
      }
      ShowSelectionAndRepaint();
      return true;

    default:
      return false;
  }
}

// --- Calculate angle ------------------------------------------------------------------------

bool CKOVView::TriangleAngle(double a, double b, double c, bool internal, double& gamma) {
  if (2.0 * a * b == 0.0 || c > a + b || a < 0.001 || b < 0.001 || c < 0.001) return false;
  const double cosine = (b * b + a * a - c * c) / (2.0 * a * b);
  // Sides that make no triangle (c shorter than |a - b|, or rounding past the ends) leave the
  // arc cosine without a value.
  if (!(cosine >= -1.0 && cosine <= 1.0)) return false;
  gamma = std::acos(cosine);
  if (!internal) gamma += kPi;
  return true;
}

void CKOVView::CalculateAngle() {
  CRegion* region = m_regions.current;
  if (region == nullptr || region->m_vertices.GetSize() - 1 < 1) {
    ShowMessage("There needs to be at least one existing wall to calculate bearing");
    return;
  }
  const bool before = m_state.promptStep == kStepPlaceWallsBefore;
  const CPrecisionPointArray& v = region->m_vertices;
  const int n = v.GetSize();
  const bool internal = ShowMessage(StringTableText(210), PromptButtons::yesNo, PromptResult::yes,
                                    PromptIcon::question) == PromptResult::yes;

  auto ask = [this](const char* caption, double start, double& out) {
    LengthEntry entry;
    entry.caption = caption;
    entry.prompt = "Length";
    entry.caretAtEnd = 0;
    entry.measure = 1;
    entry.value = start;
    entry.startText = FormatC("%.3f", start);
    if (!Shell().Dialogs().EnterLength(entry)) return false;
    if (!IsTypedLengthInRange(entry.value)) {
      ShowMessage(LengthTooLong());
      return false;
    }
    out = entry.value;
    return true;
  };
  const double lastWall = before ? v.GetAt(0)->Distance(*v.GetAt(1)) : v.GetAt(n - 2)->Distance(*v.GetAt(n - 1));
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
  if (!ask(internal ? "Previous wall" : "Extended wall", lastWall, a)) return;
  if (!ask("Next wall", 0.0, b)) return;
  if (!ask("Between", 0.0, c)) return;
  double gamma = 0.0;
  if (!TriangleAngle(a, b, c, internal, gamma)) {
    ShowMessage("Unsolvable triangle : Unable to calculate angle.");
    return;
  }
  const CPrecisionPoint& p = *v.GetAt(before ? 0 : n - 1);
  const CPrecisionPoint& q = *v.GetAt(before ? 1 : n - 2);
  const double alpha = CLine(p, q).AngleTo(CLine(p, CPrecisionPoint(p.x, p.y + 10.0, p.z)), 1);
  const double base = IntoFullCircle((before ? alpha + gamma : alpha - gamma) * 180.0 / kPi);
  m_capture.bearing = base;
  m_capture.baseBearing = ReduceBaseBearing(base);
  if (before) {
    region->InsertVertex(0, std::make_unique<CPrecisionPoint>(AtBearing(*v.GetAt(0), b, base)));
  } else {
    region->AddVertexWithLengths(std::make_unique<CPrecisionPoint>(AtBearing(*v.GetLast(), b, base)), b, base);
  }
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
  ShowSelectionAndRepaint();
}

// --- Readings of the self-sending meters ----------------------------------------------------------

void CKOVView::ApplyDistanceReading(const std::string& word, int session) {
  // A word read for a capture that has ended since would land in the wrong room.
  if (session != m_capture.captureSession) return;
  double length = 0.0;
  if (!ReadingOfWord(word, length)) {
    ShowMessage(kIncompleteReading);
    StartBluetoothHandler();
    return;
  }

  if (length >= 0.0001 && m_pDoc != nullptr && !ApplyLengthToCapture(length)) {
    switch (m_state.promptStep) {
      case kStepPlaceWallsBefore:
        InsertWallBeforeFirst(length, false);
        break;
      default:
        MoveCapturePoint(length);
        m_pDoc->SetModifiedFlag();
        break;
    }
  }
  RepaintAfterCapture();
}

void CKOVView::InsertWallBeforeFirst(double length, bool withBearing) {
  CRegion* region = m_regions.current;
  if (region == nullptr || region->m_vertices.IsEmpty()) return;
  const double b = m_capture.bearing;
  const std::uint64_t changes = m_pDoc->Changes();
  region->InsertVertex(0, std::make_unique<CPrecisionPoint>(AtBearing(*region->m_vertices.GetAt(0), length, b)));
  if (region->m_walls.GetSize() > 1) {
    CWall* wall = region->m_walls.GetAt(1);
    wall->m_dLength = length;
    if (withBearing) wall->m_dBearing = b;
    // A layer choice the list no longer holds leaves the wall on the layer it has.
    const int layer = GetSelectedLayerIndex();
    if (layer >= 0 && layer < m_pDoc->m_layers.GetSize()) wall->m_nLayerId = m_pDoc->m_layers.GetAt(layer)->m_nId;
  }
  MarkRoomEdited(*region, changes);
}

double CKOVView::PlaceSymbolsForReading(const std::string& text, double length) {
  if (m_pDoc == nullptr || m_regions.current == nullptr) return length;
  // Every pair that names the reading's code; a pair naming no usable library symbol abandons
  // the reading before anything is placed.
  std::vector<CSymbol*> symbols;
  for (const CSymbolLookUp* pair : m_symbolLookUps) {
    if (!(pair->m_strFirst == text || (pair->m_strSecond == text && pair->m_strFirst == "Same"))) continue;
    const int index = m_pDoc->m_symbols.FindByName(pair->m_strSecond);
    CSymbol* symbol = index >= 0 ? m_pDoc->m_symbols.GetAt(index) : nullptr;
    if (symbol == nullptr || symbol->m_strFieldCode.size() < 6) return -1.0;
    symbols.push_back(symbol);
  }
  CRegion* region = m_regions.current;
  CDistoBufferArray& buffer = m_pDoc->m_distoBuffer;
  auto nextReading = [&] {
    if (LaserMeterLink* meter = Shell().LaserMeter()) meter->MoveBufferSelection(1);
    const CDistoBuffer* entry = buffer.GetNext();
    return entry != nullptr ? entry->m_dValue : 0.0;
  };
  for (CSymbol* symbol : symbols) {
    // The field code's flags, in its order Base, Length, Offset, Placement, Top, Width.
    const std::string& code = symbol->m_strFieldCode;
    const bool measured[6] = {code[0] == '1', code[1] == '1', code[2] == '1',
                              code[3] == '1', code[4] == '1', code[5] == '1'};
    enum { kBase, kLength, kOffset, kPlacement, kTop, kWidth };
    // The defaults, in their order Placement, Length, Width, Offset, Base, Top.
    auto fallback = [symbol](int i) { return CStringToDouble(symbol->m_strDefaults[i]); };
    const double placement = measured[kPlacement] ? length : fallback(0);
    double symbolLength = measured[kLength] ? (measured[kPlacement] ? nextReading() : length) : fallback(1);
    double width = measured[kWidth] ? nextReading() : fallback(2);
    const double offset = measured[kOffset] ? nextReading() : fallback(3);
    const double base = measured[kBase] ? nextReading() : fallback(4);
    const double top = measured[kTop] ? nextReading() : fallback(5);

    if (measured[kLength] && symbol->m_bLengthAsWall != 0 && !region->m_vertices.IsEmpty()) {
      if (m_state.promptStep == kStepPlaceWallsBefore) {
        InsertWallBeforeFirst(symbolLength, true);
      } else {
        const double b = m_capture.bearing;
        region->AddVertexWithLengths(
            std::make_unique<CPrecisionPoint>(AtBearing(*region->m_vertices.GetLast(), symbolLength, b)), symbolLength,
            b);
        m_pDoc->SetModifiedFlag();
      }
    }
    if (std::fabs(symbolLength) < 0.0001) symbolLength = symbol->m_dNativeLength;
    // Scaled with the length; a symbol without a native length keeps the width it has.
    if (std::fabs(symbolLength) > 0.0001 && std::fabs(width) < 0.001 && std::fabs(symbol->m_dNativeLength) > 1e-9)
      width = symbolLength / symbol->m_dNativeLength * symbol->m_dNativeWidth;

    const int n = region->m_vertices.GetSize();
    // The symbol goes on the last wall; a room without a wall yet has nowhere to hold it.
    if (n >= 2) {
      auto placed = std::make_unique<CPlacedSymbol>(symbol->m_strName, n - 2, n - 1, placement, symbolLength, width,
                                                    offset, base, top);
      placed->m_strFloorLevel = "ROOM";
      region->m_nSelectedItem = n - 2;
      region->m_placedSymbols.Add(std::move(placed));
      m_pDoc->SetModifiedFlag();
    }
    ShowSelectionAndRepaint();
    length = 0.0;
  }
  return length;
}

void CKOVView::MoveCapturePoint(double length) {
  if (!m_capture.capturePoint) m_capture.capturePoint = std::make_unique<CPrecisionPoint>();
  *m_capture.capturePoint = AtBearing(*m_capture.capturePoint, length, m_capture.bearing);
}

bool CKOVView::ApplyLengthToCapture(double length) {
  switch (m_state.promptStep) {
    case kStepPlaceWalls:
      if (CRegion* region = m_regions.current; region != nullptr && !region->m_vertices.IsEmpty()) {
        const double b = m_capture.bearing;
        const std::uint64_t changes = m_pDoc->Changes();
        region->AddVertexWithLengths(
            std::make_unique<CPrecisionPoint>(AtBearing(*region->m_vertices.GetLast(), length, b)), length, b);
        MarkRoomEdited(*region, changes);
      }
      return true;
    case kStepMeasuredPath:
      // The measured path belongs to the room being transformed (the compared region may be
      // another room's by now).
      MoveCapturePoint(length);
      if (m_regions.transform != nullptr && m_regions.transform->m_pOwner != nullptr)
        m_regions.transform->m_pOwner->m_path.Add(*m_capture.capturePoint);
      return true;
    case kStepPlacePath:
      MoveCapturePoint(length);
      if (m_pDoc->m_rooms.IsEmpty()) {
        ShowMessage(kSystemFailed);
        SetMode(kModeReady);
      } else {
        m_pDoc->m_rooms.GetLast()->m_path.Add(*m_capture.capturePoint);
        m_pDoc->SetModifiedFlag();
      }
      return true;
    default:
      return false;
  }
}

void CKOVView::UseCalculatorValue(double length) {
  if (!(length > 0.0) || m_pDoc == nullptr) return;
  if (!IsTypedLengthInRange(length)) {
    ShowMessage(LengthTooLong());
    return;
  }
  if (ApplyLengthToCapture(length)) ShowSelectionAndRepaint();
}

// --- Commands -------------------------------------------------------------------------------

void CKOVView::DefineCaptureCommands(CommandRegistry& commands) {
  struct KeyCommand {
    int id;
    const char* text;
    int key;
  };
  // The capture menu's and ribbon's commands post the key the capture handles, so that a
  // command and its key share one handler.
  static constexpr KeyCommand kCommands[] = {
      {32914, "Measure Total Station\tM", 'M'},
      {33038, "Adjust to Total Station Measurement and Continue\tQ", 'Q'},
      {32915, "Disto Measurement\tD", 'D'},
      {32916, "Enter Wall Length\t0", '0'},
      {33048, "Fillet Concealed Return 3 Point\tL", 'L'},
      {33047, "Fillet Concealed Return 3 Point\tT", 'T'},
      {33046, "Fillet Concealed Return\tE", 'E'},
      {33039, "Fillet Walls\tF", 'F'},
      {32924, "Match Wall Bearing\tA", 'A'},
      {32917, "Calculate Angle\tC", 'C'},
      {32919, "Remove Last Wall\tBackspace", VK_BACK},
      {32918, "Type Bearing\tB", 'B'},
      {33049, "Undo Last Fillet\tU", 'U'},
      {32945, "TPS Distance", 'M'},
  };
  for (const KeyCommand& c : kCommands) {
    const int key = c.key;
    commands.Define(
        c.id, c.text, [this, key] { PostMessageTo(this, WM_KEYDOWN, static_cast<std::uintptr_t>(key), 0); },
        UpdateRuleFor(c.id));
  }
}

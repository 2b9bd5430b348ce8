// The view's keys. Every key arrives at OnKeyDown, whether typed, synthesised by the keypad or
// posted by a command: the keyboard pan and zoom take it first, then the handler of the mode,
// and only when neither does, the handler of the prompt step. Here too: the shared arrow-key
// operations (cursor, wall and vertex stepping), splitting a region, and the small commands that
// set prompt steps (delete vertex, merge rooms, the pan-flag toggle).

#include <algorithm>
#include <initializer_list>

#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "view/KOVView.h"
#include "view/LaserMeterLink.h"
#include "view/SelectRoomsDlg.h"

namespace {

// Shown where a state turns up that the key flow should not produce: a chord whose two ends are
// already set, or a null point handed to SetMovedPoint.
constexpr char kSystemFailed[] =
    "The system has failed.  Try saving your work with a *different* filename, then restarting the program";

bool IsOneOf(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// The steps after whose keys the view does not redraw everything (their handlers repaint what
// they change).
bool KeepsPictureAfterKey(int step) {
  // OnKeyDown asks this after the handler has run, so the number tested is the step the key led
  // to, not the one it arrived in. A step added here must repaint for itself, or its changes stay
  // off the screen.
  return IsOneOf(step, {0, 14, 16, 31, 33, 34, 43, 44, 45, 49, 50, 60, 61, 73, 78, 80, 81});
}

// One row of the table below: a key, the exact state of its three modifiers, and the command it
// runs. The key is a capital letter or a digit, which is also its virtual key code.
struct Accelerator {
  int key;
  bool control;
  bool shift;
  bool alt;
  int command;
};

// The keys that name commands (the accelerator tables of the view's menus and ribbon). A key
// with these modifiers never reaches the key handlers, as with the window system's accelerators.
constexpr Accelerator kAccelerators[] = {
    {'X', true, false, false, ID_ENDROOM_ATSTARTOFROOM},
    {'P', true, false, false, ID_ENDROOM_ATANOTHERROOM},
    {'V', false, true, false, ID_KILLVERTEX},
    {'W', false, true, false, ID_CHANGELENGTH},
    {'S', false, false, true, 33055},  // the symbol-grip toggle
    {'A', true, true, false, 32832},   // adjust room
    {'Y', true, false, false, 32804},  // compute
    {'D', true, false, false, 32840},  // delete room
    {'G', true, false, false, 32963},  // room properties
    {'K', true, false, false, 32809},  // add attributes
    {'T', true, true, false, 32861},   // transform rooms
    {'U', true, false, false, 32783},  // room from another room
    {'U', false, true, false, 32785},  // room from an arbitrary point
    {'R', false, true, false, 32830},  // continue room
    {'A', false, false, true, 33053},  // room from a symbol
    {'V', true, false, false, 32808},  // add vertex
    {'L', true, false, false, 32964},  // room links
    {'Z', true, false, false, ID_ZOOMTOFIT},
    {'R', true, false, false, ID_VIEW_ZOOMTOFIRROOM},
    {'W', true, false, false, ID_VIEW_ZOOMTOFITWALL},
    {'H', true, false, false, ID_ZOOMTOPATH},
    {'Q', true, false, false, ID_QUERY_DISTANCE_WALLWALL},
    {'C', true, false, false, 32788},  // add ceiling marker
    {'F', true, false, false, 32790},  // add floor marker
    {'F', false, true, false, 33008},  // edit floor marker
    {'C', false, true, false, 32893},  // edit ceiling marker
    {'C', true, false, true, 32984},   // place ceiling markers
    {'F', true, false, true, 32985},   // place floor markers
    {'K', false, true, false, 32976},  // move attributes
    {'A', true, false, false, 32786},  // add symbol
    {'I', true, false, false, 32846},  // add stairs
    {'B', true, false, false, 33040},  // add beam
    {'T', true, false, false, 32789},  // add text
    {'E', true, false, false, 32986},  // add recess
    {'T', false, true, false, 32845},  // edit text
    {'A', false, true, false, 32844},  // edit symbol
    {'I', false, true, false, 32881},  // edit stairs
    {'B', false, true, false, 33041},  // edit beam
    {'1', true, false, false, ID_STATION_SETUP},
    {'2', true, false, false, ID_TOOLS_MODIFYSTATION},
    {'3', true, false, false, ID_STATION_RESECTION},
    {'4', true, false, false, ID_INSTRUMENT_TPS_NEWSETUP_WALLRESECTION},
    {'5', true, false, false, ID_POSITIONINSTRUMENT},
};

}  // namespace

// --- Entry ------------------------------------------------------------------------------------

void CKOVView::DispatchKey(const VirtualKeyPress& press) {
  // The modifiers stay in m_keyState only while this key is handled. The earlier state is put back
  // at the end, so a key dispatched from within another key's handler does not leave its own
  // modifiers behind.
  const VirtualKeyPress before = m_keyState;
  m_keyState = press;
  if (!TranslateAccelerator(press.key, press.control, press.shift, press.alt))
    OnKeyDown(press.key, press.repeatCount, press.keyFlags);
  m_keyState = before;
}

// All three modifiers must match, not just the pressed ones. Ctrl+K runs 32809 and Shift+K runs
// 32976, but Ctrl+Shift+K fits no row, returns false and goes on to OnKeyDown. The first matching
// row wins, and the key counts as used whatever the command then does.
bool CKOVView::TranslateAccelerator(int key, bool control, bool shift, bool alt) {
  for (const Accelerator& a : kAccelerators) {
    if (a.key == key && a.control == control && a.shift == shift && a.alt == alt) {
      Shell().ExecuteCommand(a.command);
      return true;
    }
  }
  return false;
}

// A true from DispatchModeKey ends the key here, without the full redraw at the bottom, so a mode
// handler that takes a key has to repaint what it changed. The prompt step is read only after the
// mode has declined, so a step set by the mode handler decides where the key goes next.
void CKOVView::OnKeyDown(int key, int repeatCount, int keyFlags) {
  if (DispatchModeKey(key, repeatCount, keyFlags)) return;
  switch (m_state.promptStep) {
    case kStepNone:
      KeyAtStepNone(key, repeatCount, keyFlags);
      break;
    case kStepPlaceSymbol:
      OnKeyDown_SymbolPane(key);
      break;
    case kStepPhotoLocation:
    case kStepPhotoDirection:
    case kStepPhotoTaken:
      // The photo pane sees the key first, and KeyAtStepNone then gets it as well. The latter acts
      // only in the ready and 3D modes.
      OnKeyDown_PhotoPane(key);
      KeyAtStepNone(key, repeatCount, keyFlags);
      break;
    case kStepSplitRegion:
      KeySplitRegion(key);
      break;
    case kStepMatchFloor:
    case kStepMatchCeiling:
      OnKeyDown_MatchHeights(key, repeatCount, keyFlags);
      break;
    case kStepResectionFirstVertex:
    case kStepResectionSecondVertex:
    case kStepWallResection:
      TwoPointResection(key, repeatCount, keyFlags);
      break;
    case kStepResectionSecondRoom:
    case kStepAddLinesBetweenPoints:
    case kStepDeleteLinesBetweenPoints:
    case kStepPlanePoint71:
    case kStepPlanePoint72:
      KeyPositionAndSection(key, repeatCount, keyFlags);
      break;
    case kStepPlaneLines:
    case kStepPlanePoints:
      OnKeyDown_PlaneLine(key);
      break;
    case kStepSelectPlaneSide:
      OnKeyDown_PlaneSide(key, repeatCount, keyFlags);
      break;
    case kStepSelectPlaneWall:
      OnKeySelectPlaneWall(key);
      break;
    case kStepPlaceCeilingMarkers:
    case kStepPlaceFloorMarkers:
    case kStepPlaceAttributes:
      if (key == VK_ESCAPE) {
        SetPrompt(kStepNone);
        SetMode(kModeReady);
      }
      break;
    case kStepCloseOnRoom:
    case kStepCloseOnVertex:
      KeyCloseOnAnotherRoom(key, repeatCount, keyFlags);
      break;
    case kStepMergeRooms:
      KeyMergeRooms(key);
      break;
    case kStepPickMarkerRegion:
      if (key == VK_ESCAPE || key == VK_RETURN) {
        SetAllRoomsSelected(0);
        SetPrompt(kStepNone);
        SetMode(kModeReady);
      }
      break;
    default:
      break;
  }
  if (!KeepsPictureAfterKey(m_state.promptStep)) InvalidateAll();
}

// True means the key is used up and no step handler sees it; false passes it on to the prompt
// step. Modes without a case leave their keys to the step.
bool CKOVView::DispatchModeKey(int key, int repeatCount, int keyFlags) {
  // Asked before the mode is looked at, so a key that pans or zooms does so in the middle of a
  // capture or an edit and is not taken as input there.
  if (PanByKey(key, keyFlags)) return true;
  switch (m_state.mode) {
    case kModeAddingRoom:
      return OnKeyDown_AddRoom(key, repeatCount, keyFlags);
    case kModeAddingPath:
      return OnKeyDown_AddPath(key, repeatCount, keyFlags);
    case kModeAdjustingRoom:
      return OnKeyDown_AdjustRegion(key, repeatCount, keyFlags);
    case kModeAddVertex:
      return OnKeyDown_AddVertex(key, repeatCount, keyFlags);
    case kModeAddStairs:
    case kModePhoto:
      return AddSymbolKey(key, repeatCount, keyFlags);
    case kModeFileTransformation:
      // With the pane open, Esc cancels the pane and stops there. TransformKey gets Esc only when
      // no pane is open.
      if (key == VK_ESCAPE && FileTransformPaneOpen()) {
        CancelFileTransformPane();
        return true;
      }
      return TransformKey(key, repeatCount, keyFlags);
    case kModeTransformRoom:
      return TransformKey(key, repeatCount, keyFlags);
    case kModeEdit:
      return ItemSelectKey(key, repeatCount, keyFlags);
    case kModeMatchAngle:
      return RotateToWallKey(key, repeatCount, keyFlags);
    case kModeZoom:
    case kModePan:
      return ZoomPanKey(key);
    case kModeDeleteRooms:
    case kModeMisclosures:
    case kModeFloorMarker:
      // While the select-rooms pane chooses rooms, Esc is the pane's; every other key waits.
      if (key == VK_ESCAPE && SelectRoomsPaneVisible()) {
        // The pane receives Esc later, through its own message, while the false below lets the
        // same key go on to the prompt step. When the pane is not visible, Esc is held back like
        // the other keys.
        PostMessageTo(m_panes.selectRooms, WM_KEYDOWN, VK_ESCAPE, 0);
        return false;
      }
      return true;
    case kModeTileGrid:
      return OnKeyDown_PaneMode(key, repeatCount, keyFlags);
    default:
      return false;
  }
}

bool CKOVView::SelectRoomsPaneVisible() const {
  return m_panes.selectRooms != nullptr && m_panes.selectRooms->isVisible();
}

// --- Step handlers ------------------------------------------------------------------------------

bool CKOVView::Turn3DByKey(int key, bool withDKey) {
  // Shared by the 3D view mode and by KeyPositionAndSection. False means the key did not turn
  // anything, and the document is then left unmodified.
  if (m_pDoc == nullptr) return false;
  // Dividing by the scale makes the turn finer as the view is enlarged: at a scale of 50 one press
  // turns 4 degrees, at 100 it turns 2.
  const double turn = 3.490658503988659 / ViewScale();  // 200 degrees over the scale
  switch (key) {
    case VK_LEFT:
      m_pDoc->m_dTurnAngle += turn;
      break;
    case VK_RIGHT:
      m_pDoc->m_dTurnAngle -= turn;
      break;
    case VK_UP:
      m_pDoc->m_dTiltAngle += turn;
      break;
    case VK_DOWN:
      m_pDoc->m_dTiltAngle -= turn;
      break;
    case 'D':
      // Callers that pass false keep D from resetting the view to its fixed tilt and turn.
      if (!withDKey) return false;
      m_pDoc->m_dTiltAngle = kPi;
      m_pDoc->m_dTurnAngle = 0.0;
      break;
    default:
      return false;
  }
  // The angles are kept in the document, so turning the view counts as a change to it.
  m_pDoc->SetModifiedFlag();
  return true;
}

// The keys when no prompt is open. In the 3D view mode the key can only turn the model; outside
// that mode and the ready mode it does nothing. In the ready mode the quote key and Esc are tried
// before the cursor movement.
void CKOVView::KeyAtStepNone(int key, int repeatCount, int keyFlags) {
  if (m_state.mode == kMode3DView) {
    if (Turn3DByKey(key, true)) ZoomTo(1);
    InvalidateAll();
    return;
  }
  if (m_state.mode != kModeReady) return;
  if (key == VK_OEM_7) {
    // The quote key: the station nearest the cursor becomes the AT station.
    NearestMarker(1, 2);
    return;
  }
  if (key == VK_ESCAPE) {
    // The rooms marked by a selection command lose their mark.
    if (m_pDoc != nullptr)
      for (CRoom* room : m_pDoc->m_rooms)
        if (CRegion* region = room->FirstRegion()) region->m_nState = kRegionStateNone;
    InvalidateAll();
    return;
  }
  if (MoveCursorByKey(key, repeatCount, keyFlags)) {
    // The snapping changes only this local point, and so the coordinates shown; the cursor itself
    // stays at the pixel MoveCursorByKey gave it.
    CPrecisionPoint world;
    ScreenToWorld(m_nav.cursor, world);
    if (m_pDoc != nullptr && m_pDoc->m_bGridSnap != 0) {
      world.x = SnapToSpacing(world.x, m_pDoc->m_dMajorGrid);
      world.y = SnapToSpacing(world.y, m_pDoc->m_dMajorGrid);
    }
    ShowCoordinates(FormatC("%.3f , %.3f", world.x, world.y));
  }
}

// Works on the last brace of the current region, which serves as the chord being chosen. The first
// Enter stores its start vertex and the second one splits. A return keeps the user in the step,
// while a break runs the lines at the end, which go back to the ready mode and clear the
// selection.
void CKOVView::KeySplitRegion(int key) {
  CRegion* region = m_regions.current;
  switch (key) {
    case VK_RETURN: {
      if (region == nullptr || region->m_braces.IsEmpty()) break;
      CBrace* chord = region->m_braces.GetLast();
      if (chord->m_nFrom == kUnsetIndex) {
        // The first vertex of the chord is chosen; the second comes next.
        chord->m_nFrom = region->m_nSelectedItem;
        // Returning instead of breaking keeps the mode, so that the arrows can now choose the
        // second vertex.
        return;
      }
      // The second vertex goes straight to SplitRegion and is not stored in the chord. A chord
      // that already has both ends therefore did not come from this path and gets the failure
      // message.
      if (chord->m_nTo == kUnsetIndex) {
        const int first = chord->m_nFrom;
        const int second = region->m_nSelectedItem;
        // The split deletes the region; the view lets go of it inside SplitRegion, so what
        // follows touches only a current region that still exists.
        SplitRegion(region, first, second);
      } else {
        ShowMessage(kSystemFailed);
      }
      break;
    }
    case VK_ESCAPE:
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      if (region == nullptr || region->m_braces.IsEmpty()) return;
      // With the first vertex at 3 and the selection at 2, Right lands on 3 and is stepped again
      // to 4. Before a first vertex is chosen this is unset, and one step is enough.
      const int first = region->m_braces.GetLast()->m_nFrom;
      SelectVertexByArrowKey(key, 0);
      // The chord needs two vertices: the first chosen one is stepped over.
      if (first != kUnsetIndex && region->m_nSelectedItem == first) SelectVertexByArrowKey(key, 0);
      return;
    }
    default:
      return;
  }
  SetMode(kModeReady);
  if (CRegion* current = m_regions.current) {
    current->m_nSelectedItem = -1;
    current->m_nCurrent = 0;
  }
}

// Two stages share this handler. At the room step Enter picks a room and moves on to the vertex
// step, and any other key leaves through KeyPositionAndSection. At the vertex step the arrows walk
// the vertices, Enter closes the captured region on the chosen one, and Esc backs out.
void CKOVView::KeyCloseOnAnotherRoom(int key, int repeatCount, int keyFlags) {
  // Enter at the room pick: the room under the cursor and its nearest vertex.
  auto pickRoom = [this] {
    if (FindRoomAtCursorRegion() != nullptr && m_regions.current != nullptr) {
      CRegion* region = m_regions.current;
      NearestVertex();
      // A fallback for when the nearest-vertex search leaves nothing selected, so the vertex step
      // starts with a selection that the arrow keys can move.
      if (region->m_nSelectedItem < 0) region->m_nSelectedItem = 1;
      region->m_nState = kRegionStateVertex;
      region->m_nCurrent = 1;
      m_state.promptStep = kStepCloseOnVertex;
      ShowPromptId(226);
      ShowSelectionAndRepaint();
    } else {
      ShowMessage("You need to place the cursor in the room that you want to modify.");
    }
  };

  if (m_state.promptStep == kStepCloseOnRoom) {
    if (key == VK_RETURN) {
      pickRoom();
      return;
    }
    StoreSavedSlotDirectly();
    ShowSelectionAndRepaint();
    KeyPositionAndSection(key, repeatCount, keyFlags);
    return;
  }

  // The vertex pick.
  SelectVertexByArrowKey(key, keyFlags);
  if (key == VK_RETURN) {
    // From here picked holds the chosen region, because m_regions.current is about to be switched
    // back to the captured one.
    CRegion* picked = m_regions.current;
    if (picked != nullptr && picked == m_regions.second) {
      ShowMessage("You must close on a vertex from another room");
      return;
    }
    // Without a usable vertex Enter counts as a new room pick at the cursor. The upper bound also
    // catches an index that no longer fits the region's list.
    if (picked == nullptr || picked->m_nSelectedItem < 0 || picked->m_nSelectedItem >= picked->m_vertices.GetSize()) {
      pickRoom();
      return;
    }
    // The captured region becomes current again and closes on the picked vertex.
    m_regions.current = m_regions.previous;
    // The point is copied, and the id below is read, before the closing: a merge can delete the
    // picked region together with its vertices, and a reference into it would then dangle.
    const CPrecisionPoint target = *picked->m_vertices.GetAt(picked->m_nSelectedItem);
    const int pickedId = picked->m_nId;
    CloseRoomOnVertex(picked, target, m_capture.rememberedCaptureStep == 50 ? 0 : 1);
    SetMode(kModeAddingRoom);
    if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
    if (CRegion* region = m_regions.current) {
      PlaceRoomNameLabel(*region, 0);
      PlaceFloorCoveringLabel(*region, 0);
      PlaceCeilingHeightLabels(*region, 0);
      PlaceFloorLevelLabel(*region, 0);
    }
    // A merge deletes the picked room: its region is gone then (a region made since at the same
    // address has another id).
    if (IsRegionInDocument(picked) && picked->m_nId == pickedId) {
      picked->m_nSelectedItem = -1;
      picked->m_nState = kRegionStateNone;
      picked->m_nCurrent = 0;
    }
    SetMode(kModeReady);
    SetSavedSlot2Mode(0);
    m_capture.rememberedCaptureStep = 0;
    ShowSelectionAndRepaint();
  } else if (key == VK_ESCAPE) {
    StoreSavedSlotDirectly();
    // The marks are cleared through m_regions.current, so this has to come before current is
    // switched to m_regions.second below. The other way round, the wrong region would lose its
    // marks.
    if (CRegion* region = m_regions.current) {
      region->m_nCurrent = 0;
      region->m_nSelectedItem = -1;
      region->m_nState = kRegionStateNone;
    }
    m_regions.current = m_regions.second;
    InvalidateAll();
    StoreSavedSlotDirectly();
    ShowSelectionAndRepaint();
    KeyPositionAndSection(key, repeatCount, keyFlags);
  }
}

// Serves the steps that place points and lines, and also takes the keys KeyCloseOnAnotherRoom
// hands over. Enter acts by the step, Esc gives up, and the arrows move the cursor in plan but
// turn the model in the 3D display.
void CKOVView::KeyPositionAndSection(int key, int repeatCount, int keyFlags) {
  const bool threeD = m_pDoc != nullptr && m_pDoc->m_nDisplayMode == kDisplay3D;
  // MoveCursorByKey takes only the four arrows, so Enter and Esc still reach the code below.
  if (!threeD && MoveCursorByKey(key, repeatCount, keyFlags)) return;
  const int step = m_state.promptStep;
  if (key == VK_RETURN) {
    if (step == kStepAddLinesBetweenPoints)
      AddLineBetweenPoints();
    else if (step == kStepDeleteLinesBetweenPoints)
      DeleteLinesBetweenPoints();
    else if (step != kStepPlanePoint71 && step != kStepPlanePoint72 && !IsUnsetPoint(*m_capture.toolPoint1) &&
             IsUnsetPoint(*m_capture.toolPoint2)) {
      // Reached when the first tool point is set and the second is still open. Enter then only
      // chooses the region that holds the second vertex; the vertex itself is settled in the step
      // set below.
      if (FindRoomAtCursorRegion() != nullptr && m_regions.current != nullptr) {
        CRegion* region = m_regions.current;
        ShowPromptText("Select the second vertex to position from \r\nPress Enter when correct");
        if (region->m_nSelectedItem < 0) region->m_nSelectedItem = 1;
        region->m_nState = kRegionStateVertex;
        region->m_nCurrent = 1;
        m_state.promptStep = kStepResectionSecondVertex;
        InvalidateAll();
      } else {
        ShowMessage("Place the cursor in the region containing the second vertex and press enter");
      }
    }
  } else if (key == VK_ESCAPE) {
    // A range test on the step numbers: a step numbered between these two gets this way of
    // leaving, and renumbering them changes which steps do.
    if (step >= kStepAddLinesBetweenPoints && step <= kStepPlanePoint72) {
      m_previousPlanePoint = nullptr;
      SetMode(kModeReady);
      if (m_pDoc != nullptr)
        for (CLineArray* lines : {&m_pDoc->m_sectionLines, &m_pDoc->m_secondSectionLines})
          for (CLine* line : *lines) {
            // Both ends of each line in the two section arrays lose their mark, so no chosen point
            // stays marked after the step is left.
            line->m_start.mark = 0;
            line->m_end.mark = 0;
          }
    } else {
      *m_capture.toolPoint1 = CPrecisionPoint(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
      *m_capture.toolPoint2 = CPrecisionPoint(kUnsetCoordinate, kUnsetCoordinate, kUnsetCoordinate);
      m_state.promptStep = kStepNone;
      m_state.mode = kModeReady;
      ShowSelectionAndRepaint();
    }
  } else if (threeD && Turn3DByKey(key, false)) {
    // The arrows turn the 3D view instead of moving the cursor.
  }
}

// --- Shared arrow-key operations ------------------------------------------------------------

bool CKOVView::MoveCursorByKey(int key, int, int keyFlags) {
  // Takes the four arrows and nothing else; a false return tells the callers to try the key for
  // something else.
  if (key != VK_LEFT && key != VK_UP && key != VK_RIGHT && key != VK_DOWN) return false;
  int step = keyFlags >= 16000 ? 30 : 4;
  // With grid snap on, one press moves by a major grid square in pixels, whichever of the two
  // fixed steps applied: a grid of 0.5 at a scale of 45 gives 22.5, cut to 22.
  if (m_pDoc != nullptr && m_pDoc->m_bGridSnap != 0) step = static_cast<int>(m_pDoc->m_dMajorGrid * ViewScale());
  // While panning, the pan point moves against the arrow by the full step, but the cursor stops at
  // the window's edge. With the cursor at x 2 and a step of 4, Left puts it at 0 and still shifts
  // the picture by 4, so panning goes on at the edge.
  const bool panning = m_nav.panFlag && m_pDoc != nullptr;
  switch (key) {
    case VK_LEFT:
      if (panning) PanPoint().x += step;
      m_nav.cursor.x = std::max(0, m_nav.cursor.x - step);
      break;
    case VK_UP:
      if (panning) PanPoint().y += step;
      m_nav.cursor.y = std::max(0, m_nav.cursor.y - step);
      break;
    case VK_RIGHT:
      if (panning) PanPoint().x -= step;
      m_nav.cursor.x = std::min(WindowWidth(), m_nav.cursor.x + step);
      break;
    default:
      if (panning) PanPoint().y -= step;
      m_nav.cursor.y = std::min(WindowHeight(), m_nav.cursor.y + step);
      break;
  }
  // A pan shifts the whole picture and needs a full redraw; a moved cursor alone needs only the
  // overlay.
  if (panning) InvalidateAll();
  RepaintOverlay();
  return true;
}

// Wall s runs from vertex s - 1 to vertex s, so the selection goes from 1 to n - 1 and wraps
// there. With five vertices, Left from 1 gives 4 and Right from 4 gives 1. False means that no
// wall was stepped.
bool CKOVView::SelectWallByArrowKey(int key) {
  CRegion* region = m_regions.current;
  if (key == 'O' && IsPaneOpen(m_panes.newSymbol)) {
    ShowMessage(StringTableText(208));
    return false;
  }
  if (region == nullptr || (key != VK_LEFT && key != VK_RIGHT)) return false;
  const int n = region->m_vertices.GetSize();
  int& s = region->m_nSelectedItem;
  if (key == VK_LEFT)
    s = s == 1 ? n - 1 : s - 1;
  else
    s = s == n - 1 ? 1 : s + 1;
  // The range test keeps the vertex reads below inside the list. Right from an unset -1 gives 0,
  // which names no wall, and the pane is then not filled.
  if (s >= 1 && s <= n - 1 && m_state.promptStep == kStepEditWall) {
    const CPrecisionPoint& a = *region->m_vertices.GetAt(s - 1);
    const CPrecisionPoint& b = *region->m_vertices.GetAt(s);
    const CLine side(a, b);
    // The wall list can be shorter than the vertex list. The pane then gets the length and bearing
    // worked out from the vertices, with an unset length and a zero bearing for the wall's own
    // values.
    const CWall* wall = s < region->m_walls.GetSize() ? region->m_walls.GetAt(s) : nullptr;
    FillEditWallPane(a.Distance(b), side.GetBearing(), wall != nullptr ? wall->m_dLength : kUnsetLength,
                     wall != nullptr ? wall->m_dBearing : 0.0);
  }
  region->m_nSecondIndex = s - 1;
  ShowSelectionAndRepaint();
  return true;
}

bool CKOVView::SelectVertexByArrowKey(int key, int) {
  CRegion* region = m_regions.current;
  if (region == nullptr) return false;
  if (key == VK_SHIFT) {
    // Shift flips this flag only while the midpoint setting is on; with the setting off it is
    // forced to 0. The false return marks that no vertex was stepped.
    region->m_nSpare = AppSettings().m_ShowMidPoints != 0 ? (region->m_nSpare != 0 ? 0 : 1) : 0;
    return false;
  }
  if (key != VK_LEFT && key != VK_RIGHT) return false;
  // A closed square stores five vertices, so its last is 3 and Right from 3 goes to 0. An open
  // region of five has 4 as its last. Should the selection stand on the repeat at 4 of the closed
  // square, Right also leads to 0.
  const int n = region->m_vertices.GetSize();
  // A closed region repeats its first vertex at the end: the repeat is not a vertex of its own.
  const int last = region->m_nClosed == 1 ? n - 2 : n - 1;
  int& s = region->m_nSelectedItem;
  if (key == VK_LEFT)
    s = s == 0 ? last : s - 1;
  else
    s = s >= last ? 0 : s + 1;
  ShowSelectionAndRepaint();
  return true;
}

// --- Split, delete vertex, merge, pan flag --------------------------------------------------

void CKOVView::SplitRegion(CRegion* region, int first, int second) {
  // Replaces a region by the two parts on either side of the chord between two of its vertices. A
  // closed square A B C D A split at 1 and 3 gives A B D A, which skips what lies between, and B C
  // D B. The order of the two indices does not matter.
  if (region == nullptr || region->m_pOwner == nullptr) return;
  const int n = region->m_vertices.GetSize();
  int a = std::min(first, second);
  int b = std::max(first, second);
  // Checked before anything is built, so a refused split leaves the room as it was. The first and
  // last entries together are refused because in a closed region they are the same point.
  if (a == b || (a == 0 && b == n - 1) || a < 0 || b >= n) return;
  // Marks a region closed when its first and last points agree within about 0.003 on each axis,
  // the root of 1e-5. It only sets the mark. The second part passes by construction, as its first
  // vertex is added again at its end; the first part passes when the original region ended where
  // it began.
  auto closedWhenRepeating = [](CRegion& r) {
    const int count = r.m_vertices.GetSize();
    if (count < 2) return;
    const CPrecisionPoint& p = *r.m_vertices.GetAt(0);
    const CPrecisionPoint& q = *r.m_vertices.GetAt(count - 1);
    if ((p.x - q.x) * (p.x - q.x) < 1e-5 && (p.y - q.y) * (p.y - q.y) < 1e-5) r.m_nClosed = 1;
  };
  CRoom* room = region->m_pOwner;
  auto p = std::make_unique<CRegion>(room);
  // Each vertex is copied into a new point that the new region owns, so the parts do not depend on
  // the old region once it is removed.
  for (int i = 0; i <= a; ++i) p->AddVertex(std::make_unique<CPrecisionPoint>(*region->m_vertices.GetAt(i)));
  for (int i = b; i < n; ++i) p->AddVertex(std::make_unique<CPrecisionPoint>(*region->m_vertices.GetAt(i)));
  auto q = std::make_unique<CRegion>(room);
  for (int i = a; i <= b; ++i) q->AddVertex(std::make_unique<CPrecisionPoint>(*region->m_vertices.GetAt(i)));
  q->AddVertex(std::make_unique<CPrecisionPoint>(*region->m_vertices.GetAt(a)));
  closedWhenRepeating(*p);
  closedWhenRepeating(*q);
  // Both parts join the room before the old region leaves it, so the room is not without a region
  // in between.
  room->m_regions.AddRegion(std::move(p));
  room->m_regions.AddRegion(std::move(q));
  // The region is about to go: nothing of the view may point at it afterwards.
  ForgetRegion(region);
  region->RemoveFromRoom();
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
}

// Only prepares the deletion: it makes sure a vertex is selected, puts the region in the vertex
// state and sets the step. No vertex is removed here.
void CKOVView::OnKillVertex() {
  CRegion* region = m_regions.current;
  if (region == nullptr) return;
  if (region->m_vertices.GetSize() >= 3) {
    if (region->m_nSelectedItem < 0) region->m_nSelectedItem = 0;
    region->m_nState = kRegionStateVertex;
    SetPrompt(kStepDeleteVertex);
    InvalidateAll();
  } else {
    ShowMessage("Three or more verticies are required to delete a vertex");
    SetCurrentRoom(region);
  }
}

// Marks the region under the cursor as the one that stays and sets the merge step. KeyMergeRooms
// then waits for Enter over the room to be joined to it.
void CKOVView::OnMergeRooms() {
  if (FindRoomAtCursorRegion() != nullptr && m_regions.current != nullptr) {
    CRegion* region = m_regions.current;
    if (region->m_nSelectedItem < 0) region->m_nSelectedItem = 27777;
    region->m_nState = kRegionStateMarked;
    region->m_nCurrent = 0;
    SetPrompt(kStepMergeRooms);
  } else {
    ShowMessage("You need to place the cursor in the primary region of the room that you want to merge a room to");
  }
  InvalidateAll();
}

// An Enter over no room, or over the marked room itself, only shows a message and keeps the step,
// so the user can try again. Esc, or any answer but yes, ends the step with nothing merged.
void CKOVView::KeyMergeRooms(int key) {
  CRegion* primary = m_regions.current;
  // Holds its own copy of the marked region's pointer, so it can make that region current again
  // even after the search and the deletion of the other room have changed the view's current
  // region.
  auto finish = [this, primary] {
    if (primary != nullptr) {
      primary->m_nSelectedItem = -1;
      primary->m_nState = kRegionStateNone;
      primary->m_nCurrent = 0;
    }
    m_regions.current = primary;
    SetPrompt(kStepNone);
    InvalidateAll();
  };
  if (key == VK_ESCAPE) {
    finish();
    return;
  }
  if (key != VK_RETURN || primary == nullptr || primary->m_pOwner == nullptr) return;
  // The room under the cursor joins the marked room: its regions become further regions of it.
  CRegion* picked = FindRoomAtCursorRegion();
  // The search under the cursor can change the current region. It is put back at once, because the
  // next key in this step takes the current region as the marked one.
  m_regions.current = primary;
  CRoom* target = primary->m_pOwner;
  CRoom* joining = picked != nullptr ? picked->m_pOwner : nullptr;
  if (joining == nullptr) {
    ShowMessage("Place the cursor in the room that you want to merge into the marked room, then press Enter");
    return;
  }
  if (joining == target) {
    ShowMessage("Select a different room to merge into the marked room");
    return;
  }
  if (ShowMessage("Merge Rooms?", PromptButtons::yesNo, PromptResult::no) != PromptResult::yes) {
    finish();
    return;
  }
  // Rooms that hung on the joining room hang on the room it became part of.
  const int targetIndex = GetRoomIndex(*target);
  // Both indices are read, and the links rewritten, while the joining room is still in the list;
  // its deletion further down shifts the numbers. With the target at 2 and the joining room at 5,
  // a link to 5 becomes 2. If the target itself was linked to 5 it gets -1, since it would
  // otherwise hang on itself.
  const int joiningIndex = GetRoomIndex(*joining);
  if (m_pDoc != nullptr && targetIndex >= 0 && joiningIndex >= 0) {
    for (CRoom* room : m_pDoc->m_rooms)
      if (room->m_nLinkIndex == joiningIndex) room->m_nLinkIndex = room == target ? -1 : targetIndex;
  }
  // Takes the first region each time, as detaching shortens the list; counting an index upwards
  // would skip every second region.
  while (!joining->m_regions.IsEmpty()) {
    CRegion* region = joining->m_regions.GetAt(0);
    region->m_nSelectedItem = -1;
    region->m_nState = kRegionStateNone;
    region->m_nCurrent = 0;
    // The region object itself changes hands and is not copied. Its owner is set to the new room
    // before it is added, so it does not point back at the room deleted below.
    std::unique_ptr<CRegion> moved = joining->m_regions.Detach(region);
    moved->m_pOwner = target;
    target->m_regions.AddRegion(std::move(moved));
  }
  // The emptied room goes through the view's deletion, which renumbers the links after it.
  DeleteRoom(*joining, false);
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
  finish();
}

// MoveCursorByKey reads this flag: while it is on, the arrows shift the picture along with the
// cursor.
void CKOVView::OnTogglePanFlag() {
  m_nav.panFlag = !m_nav.panFlag;
}

// The meter is read only while the view has the focus. OnSetFocus starts the reading again, but
// only when a room or path is being captured.
void CKOVView::OnKillFocus() {
  StopBluetoothHandler();
}

void CKOVView::OnSetFocus() {
  const int mode = m_state.mode;
  if (mode != kModeAddingRoom && mode != kModeAddingPath) return;
  LaserMeterLink* meter = Shell().LaserMeter();
  // The check for a running reader keeps a second focus message from starting it twice.
  if (meter != nullptr && meter->IsConnected() && !meter->IsReading()) StartBluetoothHandler();
}

// --- Points moved by the keys ---------------------------------------------------------------

void CKOVView::SetMovedPoint(CPrecisionPoint* point) {
  // The view keeps the pointer and not a copy, so the point must live as long as it is being
  // moved. The starting x and y are kept beside it; z is not. A null point leaves the one set
  // earlier in place.
  if (point == nullptr) {
    ShowMessage(kSystemFailed);
    return;
  }
  m_capture.movedPoint = point;
  m_capture.movedStartX = point->x;
  m_capture.movedStartY = point->y;
}

// Puts the point set by SetMovedPoint where the cursor is now. It does not move the cursor, so the
// arrow must already have been applied to it. An arrow returns true even when no point is set.
bool CKOVView::MoveMarkerByKey(int key) {
  if (key == VK_ESCAPE) {
    ShowSelectionAndRepaint();
    return false;
  }
  if (key != VK_LEFT && key != VK_UP && key != VK_RIGHT && key != VK_DOWN) return false;
  if (m_capture.movedPoint != nullptr) ScreenToWorldKeepZ(m_nav.cursor, *m_capture.movedPoint);
  ShowSelectionAndRepaint();
  return true;
}

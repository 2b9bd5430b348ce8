// The room and wall editing commands: deleting rooms, adding vertices, splitting a region,
// matching heights, starting a path from another room or a symbol, the select-rooms pane's
// purposes and the query and utility commands.

#include <algorithm>
#include <memory>
#include <vector>

#include "model/Services.h"
#include "platform/core/Prompt.h"
#include "platform/gui/CommandRegistry.h"
#include "view/KOVView.h"
#include "view/ModalDialogs.h"
#include "view/SelectRoomsDlg.h"

namespace {

// The select-rooms pane for the room properties starts at this step (its OK edits them).
constexpr int kStepRoomPropertiesPick = 83;

constexpr char kNoRoomsMessage[] = "File must contain a room.";

// The side from vertex i - 1 to vertex i of the region, when it runs between the two points
// (either way round): i, else -1.
int SideBetween(const CRegion& region, const CPrecisionPoint& a, const CPrecisionPoint& b) {
  // Starts at 1 because a side is named by its end vertex. The side from the last vertex back to
  // the first is not tried, and if several sides match, the first one is returned.
  const CPrecisionPointArray& v = region.m_vertices;
  for (int i = 1; i < v.GetSize(); ++i) {
    const CPrecisionPoint& p = *v.GetAt(i - 1);
    const CPrecisionPoint& q = *v.GetAt(i);
    if ((p.IsSamePosition(a) && q.IsSamePosition(b)) || (p.IsSamePosition(b) && q.IsSamePosition(a))) return i;
  }
  return -1;
}

}  // namespace

// --- The select-rooms pane's purposes -------------------------------------------------------

void CKOVView::OnDeleteRoom() {
  // Only opens the pane in delete mode; the rooms go in DeleteChosenRooms, after a confirmation.
  if (m_pDoc == nullptr || m_pDoc->m_rooms.IsEmpty()) {
    ShowMessage(StringTableText(203));
    return;
  }
  // A pane that is already open keeps the purpose it was opened for: the mode and the title are
  // left alone.
  if (SelectRoomsPaneVisible() || m_panes.selectRooms == nullptr) return;
  SetMode(kModeDeleteRooms);
  m_panes.selectRooms->Show();
  m_panes.selectRooms->setWindowTitle("Delete");
}

void CKOVView::OnRoomMisclosures() {
  if (m_pDoc == nullptr || m_pDoc->m_rooms.IsEmpty()) {
    ShowMessage(kNoRoomsMessage);
    return;
  }
  if (SelectRoomsPaneVisible() || m_panes.selectRooms == nullptr) return;
  // The pane is shared by several commands, so the mode tells them apart and the title shows the
  // user which one is running.
  SetMode(kModeMisclosures);
  m_panes.selectRooms->Show();
  m_panes.selectRooms->setWindowTitle("Misclosures");
}

void CKOVView::OnRoomProperties() {
  if (m_pDoc == nullptr || m_pDoc->m_rooms.IsEmpty()) {
    ShowMessage(kNoRoomsMessage);
    return;
  }
  if (SelectRoomsPaneVisible() || m_panes.selectRooms == nullptr) return;
  SetPrompt(kStepRoomPropertiesPick);
  SetMode(kModeRoomProperties);
  m_panes.selectRooms->Show();
  // The floor-marker commands' caption: the pane chooses the rooms whose attributes are edited.
  m_panes.selectRooms->setWindowTitle("Update Floor Marker");
}

// Shows the pane without changing the mode or the title, unlike the commands above.
void CKOVView::OnShowSelectRooms() {
  if (SelectRoomsPaneVisible() || m_panes.selectRooms == nullptr) return;
  m_panes.selectRooms->Show();
}

// Deletes the rooms collected in the pane after asking. A refusal also empties the pane's set, so
// the rooms must be chosen again for another try.
void CKOVView::DeleteChosenRooms() {
  CSelectRoomsDlg* pane = m_panes.selectRooms.data();
  if (pane == nullptr || m_pDoc == nullptr) return;
  if (ShowMessage("Are you sure you want to delete this room?", PromptButtons::yesNo, PromptResult::no) !=
      PromptResult::yes) {
    pane->m_rooms.DeselectAll();
    pane->m_rooms.RemoveAll();
    InvalidateAll();
    return;
  }
  // The set is emptied by the deletions themselves (a deleted room leaves every list of the
  // view), and a room may go with another one before its turn: work on a copy, and take each
  // room only while the drawing still holds it.
  std::vector<CRoom*> chosen(pane->m_rooms.begin(), pane->m_rooms.end());
  pane->m_rooms.RemoveAll();
  for (CRoom* room : chosen) {
    // Looks the pointer up before using it, because the room may already have been deleted along
    // with an earlier one in the list.
    if (m_pDoc->m_rooms.IndexOf(room) < 0) continue;
    room->RedrawBeams();
    CRegion* first = room->FirstRegion();
    // Tile rooms made by a grid are removed before the room that holds the grid. That can change
    // the room list, so the room is looked up a second time before it is deleted.
    if (first != nullptr && first->m_nGridRegion == 0 && first->m_pGrid) first->m_pGrid->RemoveTileRooms();
    if (m_pDoc->m_rooms.IndexOf(room) < 0) continue;
    DeleteRoom(*room, false);
  }
  // Done once after all deletions, so the data fields are filled from the rooms that remain.
  if (AttributeService* attributes = GetAttributeService()) attributes->FillRoomDataFields(*m_pDoc);
  FindRoomAtCursorRegion();
  InvalidateAll();
}

// --- Add Attributes -------------------------------------------------------------------------

void CKOVView::OnRoomLabel() {
  // Cleared even when the pane turns out to be open already and the command stops at the next
  // line.
  m_regions.previous = nullptr;
  if (IsPaneOpen(m_panes.roomProperties)) return;
  // The mark goes on the first region of the current region's room, not on the current region
  // itself. ClearSelection resets the state on that same first region.
  if (CRegion* current = m_regions.current; current != nullptr && current->m_pOwner != nullptr)
    if (CRegion* first = current->m_pOwner->FirstRegion()) first->m_nState = kRegionStateMarked;
  if (m_panes.roomProperties) m_panes.roomProperties->Create();
  SaveMode2();
  m_nav.anchor.x = -1;
  SetPrompt(kStepRoomProperties);
  SetMode(kModeRoomProperties);
  RepaintOverlay();
  ShowSelectionAndRepaint();
}

// --- Add Vertex ------------------------------------------------------------------------------

void CKOVView::OnAddVertex() {
  if (m_pDoc == nullptr || m_pDoc->m_rooms.IsEmpty()) {
    ShowMessage(StringTableText(203));
    return;
  }
  CRegion* region = FindRoomAtCursorRegion();
  if (region == nullptr) {
    ShowMessage("You need to place the cursor in the region that contains the wall that you want to add the vertex to");
    return;
  }
  // Item 1 is the wall from vertex 0 to vertex 1. A wall that is already selected is kept.
  if (region->m_nSelectedItem < 0) region->m_nSelectedItem = 1;
  region->m_nState = kRegionStateWall;
  SetMode(kModeAddVertex);
  RedrawNewCurrentRegion();
}

// The arrow keys choose the wall, Return puts the vertex on it and Escape drops the selection. If
// the insertion fails, the mode does not change, so another wall can be tried.
bool CKOVView::OnKeyDown_AddVertex(int key, int, int) {
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
      return SelectWallByArrowKey(key);
    case VK_ESCAPE:
      if (CRegion* region = m_regions.current) {
        region->m_nSelectedItem = -1;
        region->m_nState = kRegionStateNone;
      }
      SetMode(kModeReady);
      return true;
    case VK_RETURN:
      AddVertexOnWall();
      return true;
    default:
      return false;
  }
}

// Splits the selected wall at its midpoint and does the same to matching walls of the room's other
// regions. The ready mode is set at the very end, so a failure leaves the command active.
void CKOVView::AddVertexOnWall() {
  CRegion* region = m_regions.current;
  // Both values fall back to harmless numbers for a null region, so that a single test below
  // covers all failures.
  const int n = region != nullptr ? region->m_vertices.GetSize() : 0;
  const int i = region != nullptr ? region->m_nSelectedItem : -1;
  // The wall from vertex i - 1 to vertex i, with its record in the parallel wall list.
  if (region == nullptr || i < 1 || i > n - 1 || i >= region->m_walls.GetSize()) {
    ShowMessage(kSystemFailedMessage);
    return;
  }
  // Copies, because the insertion changes the vertex list and the ends are still needed to find
  // the matching sides.
  const CPrecisionPoint a = *region->m_vertices.GetAt(i - 1);
  const CPrecisionPoint b = *region->m_vertices.GetAt(i);
  // The midpoint in plan, with z set to zero: ends at (0,0) and (4,2) give (2,1,0).
  const CPrecisionPoint middle((a.x + b.x) * 0.5, (a.y + b.y) * 0.5, 0.0);

  // The other regions of the room along the same wall get the vertex too, so that they keep
  // meeting corner to corner.
  if (CRoom* room = region->m_pOwner) {
    for (CRegion* other : room->m_regions) {
      if (other == region) continue;
      // The neighbour may run along the wall in the opposite direction, so its index j can differ
      // from i. Inserting at j puts the vertex between j - 1 and j in that region's own order; a
      // result of -1 means the wall is not shared.
      const int j = SideBetween(*other, a, b);
      if (j < 1 || j >= other->m_walls.GetSize()) continue;
      other->InsertVertex(j, std::make_unique<CPrecisionPoint>(middle));
      if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
    }
  }

  // Copied before the insertion, which changes the wall list; the full length is needed afterwards
  // to share it out.
  const CWall before = *region->m_walls.GetAt(i);
  if (!region->InsertVertex(i, std::make_unique<CPrecisionPoint>(middle))) {
    ShowMessage(kSystemFailedMessage);
    return;
  }
  region->ClearStatus();
  // After the insertion the two halves are walls i and i + 1. Splitting wall 2 with a length of
  // 5.0 leaves walls 2 and 3 with 2.5 each.
  CWall& first = *region->m_walls.GetAt(i);
  CWall& second = *region->m_walls.GetAt(i + 1);
  // The measured length is shared by the two halves; a wall never measured stays so.
  const double half = before.m_dLength == kUnsetLength ? kUnsetLength : before.m_dLength / 2.0;
  first.m_dLength = half;
  second.m_dLength = half;
  // Both halves lie on the same straight line and so have the same bearing.
  second.m_dBearing = first.m_dBearing;
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
  ShowSelectionAndRepaint();
  SetMode(kModeReady);
}

// --- Split region -----------------------------------------------------------------------------

void CKOVView::OnSplitRegion() {
  CRegion* region = FindRoomAtCursorRegion();
  if (region == nullptr) {
    ShowMessage("You need to place the cursor in the region that you want to split");
    return;
  }
  // An existing selection is kept as the starting point; without one the choice starts at vertex
  // 1.
  if (region->m_nSelectedItem < 0) region->m_nSelectedItem = 1;
  region->m_nState = kRegionStateVertex;
  region->m_nCurrent = 1;
  // The chord of the split: both ends still to be chosen.
  region->m_braces.Add(std::make_unique<CBrace>(kUnsetIndex, kUnsetIndex, -2.0));
  StorePromptDirectly(kStepSplitRegion);
  InvalidateAll();
}

// --- Matching heights -------------------------------------------------------------------------

void CKOVView::MatchRegionHeights(int step, const char* noRegionMessage) {
  CRegion* region = FindRoomAtCursorRegion();
  if (region == nullptr || region->m_pOwner == nullptr) {
    ShowMessage(noRegionMessage);
    return;
  }
  if (ShowMessage("Matching heights will cause the height information in the selected region to be "
                  "lost.\n\nContinue?",
                  PromptButtons::yesNo, PromptResult::no) != PromptResult::yes)
    return;
  CRoom& room = *region->m_pOwner;
  if (room.m_regions.GetSize() < 2) {
    ShowMessage("There are no other regions in this room to match");
    return;
  }
  if (region->m_nSelectedItem < 0) region->m_nSelectedItem = 27777;
  region->m_nState = kRegionStateMarked;
  // Holds the indices of the adjacent regions in the room's region list while the command runs. If
  // the region has index 1 and shares sides with regions 0 and 3, the list becomes 0, 3. The
  // indices are valid only while the room's regions keep their order.
  region->m_integers.clear();
  for (int k = 0; k < room.m_regions.GetSize(); ++k) {
    const CRegion* other = room.m_regions.GetAt(k);
    if (other != region && region->SharesSide(*other)) region->m_integers.push_back(k);
  }
  if (region->m_integers.empty()) {
    ShowMessage("No Adjacent");
    ShowMessage(kSystemFailedMessage);
    // Nothing to match: the region is left as it was before the command.
    region->m_nSelectedItem = -1;
    region->m_nState = kRegionStateNone;
    InvalidateAll();
    return;
  }
  // The first neighbour is picked from the start, so Return works without pressing an arrow key.
  room.m_nPickedRegion = region->m_integers.front();
  region->m_nCurrent = 0;
  // The step is also what the key handler reads on Return to choose between ceiling and floor.
  SetPrompt(step);
  InvalidateAll();
}

bool CKOVView::OnKeyDown_MatchHeights(int key, int, int) {
  CRegion* region = m_regions.current;
  CRoom* room = region != nullptr ? region->m_pOwner : nullptr;
  // The common end of the command for Return and Escape. It removes the selection, the neighbour
  // list and the room's pick, and copes with a missing region or room.
  auto finish = [&] {
    SetMode(kModeReady);
    if (region != nullptr) {
      region->m_nSelectedItem = -1;
      region->m_nCurrent = 0;
      region->m_nSecondIndex = -1;
      region->m_nState = kRegionStateNone;
      region->m_integers.clear();
    }
    if (room != nullptr) room->m_nPickedRegion = -1;
  };
  // With no region or room there is nothing to choose, but Return and Escape must still lead out
  // of the mode.
  if (region == nullptr || room == nullptr) {
    if (key == VK_ESCAPE || key == VK_RETURN) finish();
    return key == VK_ESCAPE || key == VK_RETURN;
  }
  // A reference to the region's own list, which finish empties; do not use it after that call.
  const std::vector<int>& adjacent = region->m_integers;
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT: {
      if (adjacent.empty()) return true;
      // The current pick is found by value, because m_nPickedRegion is an index into the room and
      // not into this list. A pick that is not listed counts as position 0.
      const auto at = std::find(adjacent.begin(), adjacent.end(), room->m_nPickedRegion);
      const int count = static_cast<int>(adjacent.size());
      int k = at == adjacent.end() ? 0 : static_cast<int>(at - adjacent.begin());
      // Wraps round at both ends. Adding count - 1 for a left step avoids a negative remainder:
      // with three neighbours, position 0 goes to 2.
      k = key == VK_RIGHT ? (k + 1) % count : (k + count - 1) % count;
      room->m_nPickedRegion = adjacent[static_cast<std::size_t>(k)];
      return true;
    }
    case VK_RETURN: {
      const int picked = room->m_nPickedRegion;
      // Checks the index against the room again before use and excludes the region itself. If the
      // test fails, no height changes, but the command still finishes.
      if (picked >= 0 && picked < room->m_regions.GetSize() && room->m_regions.GetAt(picked) != region) {
        const CRegion& other = *room->m_regions.GetAt(picked);
        if (m_state.promptStep == kStepMatchCeiling)
          region->MatchCeilingHeight(other);
        else
          region->MatchFloorLevel(other);
        if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
      }
      finish();
      return true;
    }
    case VK_ESCAPE:
      finish();
      return true;
    default:
      return false;
  }
}

// --- Selections -------------------------------------------------------------------------------

void CKOVView::ClearSelection() {
  if (m_pDoc != nullptr)
    for (CRoom* room : m_pDoc->m_rooms)
      if (CRegion* first = room->FirstRegion()) first->m_nState = kRegionStateNone;
  InvalidateAll();
}

void CKOVView::OnRoomLinks() {
  CRegion* region = FindRoomAtCursorRegion();
  if (region == nullptr || region->m_pOwner == nullptr) {
    ShowMessage("You need to place the cursor in the room that you want to modify.");
    return;
  }
  SelectRoom(region->m_pOwner);
  InvalidateAll();
}

void CKOVView::OnToggleSymbolPick() {
  m_paint.symbolPick = !m_paint.symbolPick;
  // Switching the pick on changes just the flag. Switching it off also removes the selections and
  // the chosen symbol grips from the first region of each room.
  if (!m_paint.symbolPick && m_pDoc != nullptr) {
    for (CRoom* room : m_pDoc->m_rooms) {
      CRegion* first = room->FirstRegion();
      if (first == nullptr) continue;
      first->m_nSelectedItem = -1;
      first->m_nSideFlag = 0;
      first->m_nSecondIndex = -1;
      first->m_nState = kRegionStateNone;
      for (CPlacedSymbol* symbol : first->m_placedSymbols) symbol->m_nSelectedGrip = -1;
    }
    // Has to follow the loop: the current region may be the first region of its room, and the loop
    // would then overwrite these values.
    if (CRegion* current = m_regions.current) {
      current->m_nSelectedItem = 0;
      current->m_nSideFlag = 1;
      current->m_nSecondIndex = 1;
      current->m_nState = kRegionStateNone;
    }
  }
  InvalidateAll();
}

// --- Paths from another room or a symbol ------------------------------------------------------

void CKOVView::OnAddRoomFromRoom(bool fromSymbol) {
  m_paint.symbolPick = fromSymbol;
  SetMode(kModeAddingPath);
  CRegion* region = FindRoomAtCursorRegion();
  if (region == nullptr || region->m_pOwner == nullptr) {
    ShowMessage("You need to place the cursor in the region that you want to measure from");
    // The adding mode was set before the region was looked up, so it has to be taken back when
    // there is none.
    SetMode(kModeReady);
    return;
  }
  if (region->m_nSelectedItem < 0) region->m_nSelectedItem = 1;
  region->SetEditState(3);
  RedrawNewCurrentRegion();
  // Remembers the room the path starts from as an index into the document's list, or -1 without a
  // document.
  m_capture.captureIndex = m_pDoc != nullptr ? m_pDoc->m_rooms.IndexOf(region->m_pOwner) : -1;
}

// --- Utilities ----------------------------------------------------------------------------------

void CKOVView::OnCenterOnCursor() {
  if (m_nav.panFlag && m_pDoc != nullptr) {
    // Pans by the cursor's distance from the window centre. In a window of 800 by 600 with the
    // cursor at (500,200), the pan changes by (100,-100). This must come before the cursor is
    // reset, or the distance would be zero.
    PanPoint().x += m_nav.cursor.x - WindowWidth() / 2;
    PanPoint().y += m_nav.cursor.y - WindowHeight() / 2;
    m_pDoc->SetViewModified();
  }
  // The cursor moves to the centre even when panning is off; in that case the drawing stays where
  // it is.
  m_nav.cursor = ScreenPoint{WindowWidth() / 2, WindowHeight() / 2};
  InvalidateAll();
}

void CKOVView::DefineRoomCommands(CommandRegistry& commands) {
  // Looks up the update rule by command id; the shortcut is optional and empty by default. The
  // references captured here are used only during this call, but the actions keep this.
  auto define = [this, &commands](int id, const QString& text, CommandRegistry::Action action,
                                  const QKeySequence& shortcut = {}) {
    commands.Define(id, text, std::move(action), UpdateRuleFor(id), shortcut);
  };
  define(
      ID_ROOM_DELETEROOM, "Delete", [this] { OnDeleteRoom(); }, QKeySequence(Qt::CTRL | Qt::Key_D));
  define(ID_ROOM_MISSCLOSURES, "Room &Misclosures...", [this] { OnRoomMisclosures(); });
  define(
      ID_ROOM_ROOMPROPERTIES, "Room Properties", [this] { OnRoomProperties(); }, QKeySequence(Qt::CTRL | Qt::Key_G));
  define(ID_SHOW_SELECT_ROOMS, "Select Rooms", [this] { OnShowSelectRooms(); });
  define(
      ID_ROOMLABEL, "Add Attributes", [this] { OnRoomLabel(); }, QKeySequence(Qt::CTRL | Qt::Key_K));
  define(
      ID_ADDVERTEX, "Add Vertex", [this] { OnAddVertex(); }, QKeySequence(Qt::CTRL | Qt::Key_V));
  define(ID_SPLIT_REGION, "Split Region", [this] { OnSplitRegion(); });
  // Both match commands run the same method. They differ in the step, which later selects the
  // height to match, and in the message for a cursor outside any region.
  define(ID_MATCH_CEILING_HEIGHT, "Match Ceiling Height", [this] {
    MatchRegionHeights(kStepMatchCeiling,
                       "You need to place the cursor in the region that you want to have its ceiling height modified");
  });
  define(ID_MATCH_FLOOR_LEVEL, "Match Floor Level", [this] {
    MatchRegionHeights(kStepMatchFloor,
                       "You need to place the cursor in the region that you want to have its floor height modified");
  });
  define(ID_QUERY_CLEARSELECTION, "Clear Selection", [this] { ClearSelection(); });
  define(
      ID_QUERY_ROOMLINKS, "Room Links", [this] { OnRoomLinks(); }, QKeySequence(Qt::CTRL | Qt::Key_L));
  define(
      ID_ADDROOMFROMROOM, "From Another Room", [this] { OnAddRoomFromRoom(false); },
      QKeySequence(Qt::CTRL | Qt::Key_U));
  define(
      ID_ROOM_STARTROOM_FROMASYMBOL, "From a Symbol", [this] { OnAddRoomFromRoom(true); },
      QKeySequence(Qt::ALT | Qt::Key_A));
  define(
      ID_TOGGLE_SYMBOL_PICK, "Pick Symbol Points", [this] { OnToggleSymbolPick(); }, QKeySequence(Qt::ALT | Qt::Key_S));
  define(ID_CENTER_ON_CURSOR, "Centre on Cursor", [this] { OnCenterOnCursor(); });
  // Goes straight to the application's dialogs, as no state of the view is involved.
  define(ID_SYMBOLMANAGER, "Symbol Manager", [this] { Shell().Dialogs().ShowSymbolManager(); });
}

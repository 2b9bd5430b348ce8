// Picking and editing placed items: the nearest beam, camera, stairs, symbol or text of the
// whole plan is found at the cursor, its region becomes current, the item is marked and its pane
// is loaded with it. Also the wall pick of the placement modes, the keys and clicks of the edit
// mode's item steps and the drags of the edit mode.

#include <cmath>
#include <cstdio>
#include <string>

#include "model/Beam.h"
#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Region.h"
#include "model/Room.h"
#include "model/Stair.h"
#include "model/Symbol.h"
#include "model/TextMessage.h"
#include "platform/core/Prompt.h"
#include "view/KOVView.h"
#include "view/SelectRoomsDlg.h"
#include "view/ViewShell.h"

namespace {

// A search only accepts a distance strictly below its best so far, so this start value must exceed
// every real distance in the plan. An item at or beyond it is treated as not found.
constexpr double kPlanSearchStart = 999999999.0;
constexpr double kTextSearchStart = 9999999999.0;
// Slack given to a symbol's reference point in the grip search, so that it still wins when it lies
// on a corner or a rounding error farther away.
constexpr double kGripReferenceTolerance = 1e-4;

constexpr char kEditSymbolPrompt[] = "Edit symbol";
constexpr char kEditStairsPrompt[] = "Edit stairs";
constexpr char kEditTextPrompt[] = "Edit text\r\n<ENTER> to position\r\n<ESC> to cancel";
constexpr char kSymbolNotFound[] = "Symbol not found. Selecting first in list";
constexpr char kNoRoomsInDisplay[] = "No rooms in the display";

// Plain planar distance (no rounding of near points to 0: grips are told apart by 1e-4).
double PlanarDistance(const CPrecisionPoint& a, double x, double y) {
  return std::hypot(a.x - x, a.y - y);
}

// Left-justifies to at least eight characters with three decimals: 2.5 becomes "2.500" followed by
// three spaces. Longer numbers are not cut to eight, but text beyond 63 characters is dropped by
// snprintf.
std::string FormatField(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%-8.3lf", value);
  return text;
}

// Xref rooms are recognised by their floor name alone. NearestInPlan skips them, while
// IsBeamInDocument and the text and grip searches walk all rooms without this test.
bool IsXref(const CRoom& room) {
  return room.m_strFloor == kXrefFloor;
}

// One plan-wide search: each room's region-list search at the cursor; the room whose answer
// is strictly smaller than the best so far wins.
template <class Item, class Search>
bool NearestInPlan(CKOVDoc* doc, Item*& item, CRegion*& region, Search search) {
  // Both outputs are cleared before the document test, so a false result leaves the caller with
  // null pointers and not with stale ones.
  item = nullptr;
  region = nullptr;
  if (doc == nullptr) return false;
  double best = kPlanSearchStart;
  for (CRoom* room : doc->m_rooms) {
    if (IsXref(*room)) continue;
    Item* candidate = nullptr;
    CRegion* where = nullptr;
    double distance = kPlanSearchStart;
    search(room->m_regions, candidate, distance, where);
    // Item and region are only taken together, so a true result guarantees both are non-null. The
    // strict comparison lets the earlier room win a tie: with room distances 4.0, 2.5 and 2.5 the
    // second room's item is returned.
    if (candidate != nullptr && where != nullptr && distance < best) {
      best = distance;
      item = candidate;
      region = where;
    }
  }
  return item != nullptr;
}

// Puts one end of the beam on the chosen wall; an end that changes region moves to the end list
// of its new region.
void MoveBeamEnd(CBeam& beam, bool start, const BeamEndChoice& choice) {
  // A default choice has no region and stands for an end that is not chosen; the beam is then left
  // as it is.
  if (choice.region == nullptr) return;
  if (start) {
    // The start is tied to the region that owns the beam, so only its wall and vertex can change
    // here. A start choice in another region is ignored, whereas the far end may change region.
    if (beam.m_pOwner != choice.region) return;
    beam.m_nStartWall = choice.wall;
    beam.m_nStartVertex = choice.vertex;
    return;
  }
  if (beam.m_pEnd == nullptr) return;
  beam.MoveEndToRegion(choice.region);
  // The end is read from the beam after the move, so wall and vertex go to the end object the beam
  // has once it belongs to the new region.
  CBeamEnd* end = beam.m_pEnd;
  end->m_nEndWall = choice.wall;
  end->m_nEndVertex = choice.vertex;
}

}  // namespace

// Looks the beam up in the region lists, so a beam that is detached from its region gives false
// even while a pane still points to it. PickWallForMode relies on this to tell a held beam from
// one it has to rebuild.
bool CKOVView::IsBeamInDocument(const CBeam* beam) const {
  if (beam == nullptr || m_pDoc == nullptr) return false;
  for (const CRoom* room : m_pDoc->m_rooms)
    for (const CRegion* region : room->m_regions)
      if (region->m_beams.Contains(beam)) return true;
  return false;
}

// --- Plan-wide searches -------------------------------------------------------------------------

bool CKOVView::FindNearestBeamInPlan(CBeam*& beam, CRegion*& region) {
  // The search runs from the view's stored cursor, not from a point passed in, so the cursor has
  // to be up to date before any of these searches is called.
  const ScreenPoint at = m_nav.cursor;
  return NearestInPlan(m_pDoc, beam, region, [&at](CRegionArray& regions, CBeam*& c, double& d, CRegion*& r) {
    regions.FindNearestBeam(at, c, d, r);
  });
}

bool CKOVView::FindNearestCameraInPlan(CCamera*& camera, CRegion*& region) {
  const ScreenPoint at = m_nav.cursor;
  return NearestInPlan(m_pDoc, camera, region, [&at](CRegionArray& regions, CCamera*& c, double& d, CRegion*& r) {
    regions.FindNearestCamera(at, c, d, r);
  });
}

bool CKOVView::FindNearestStairsInPlan(CStair*& stairs, CRegion*& region) {
  const ScreenPoint at = m_nav.cursor;
  return NearestInPlan(m_pDoc, stairs, region, [&at](CRegionArray& regions, CStair*& c, double& d, CRegion*& r) {
    regions.FindNearestStair(at, c, d, r);
  });
}

bool CKOVView::FindNearestSymbolInPlan(CPlacedSymbol*& symbol, CRegion*& region) {
  const ScreenPoint at = m_nav.cursor;
  return NearestInPlan(m_pDoc, symbol, region, [&at](CRegionArray& regions, CPlacedSymbol*& c, double& d, CRegion*& r) {
    regions.FindNearestPlacedSymbol(at, c, d, r);
  });
}

// --- Picks ------------------------------------------------------------------------------------

void CKOVView::HandOverSelection() {
  // Relies on the pick having copied current to previous before it searched. Equal pointers mean
  // the pick stayed in the same region, or found nothing, so a repaint is enough. Otherwise the
  // region that was left has its selection reset first.
  if (m_regions.current == m_regions.previous) {
    ShowSelectionAndRepaint();
    return;
  }
  // There is no previous region on the first pick, so nothing has to be reset then.
  if (CRegion* previous = m_regions.previous) ResetSelection(*previous);
  ShowSelectionAndRedrawRegion();
}

// Finds the beam, copies its values into the pane, then lends the beam itself to the pane so that
// edits act on the real object. The result is true even when no beam is found, so it reports that
// the click was handled and not that there was a hit.
bool CKOVView::PickBeamAtCursor() {
  // Has to come before current is replaced, because HandOverSelection compares the two to decide
  // which region to reset.
  m_regions.previous = m_regions.current;
  if (CRegion* current = m_regions.current)
    for (CBeam* beam : current->m_beams) beam->m_bHighlight = 0;
  CBeam* beam = nullptr;
  CRegion* region = nullptr;
  const bool found = FindNearestBeamInPlan(beam, region) && IsRegionInDocument(region);
  // The pane is created even without a hit, because the branch for no hit still writes to it.
  if (!m_panes.beam) m_panes.beam = Shell().PaneMaker().MakeBeam(this);
  BeamPane& pane = *m_panes.beam;
  if (found) {
    m_regions.current = region;
    beam->m_bHighlight = 1;
    // The start is described by the region that holds the beam, the far end by the end object's
    // own region, which may be a different one. Without an end object the second choice stays
    // empty and its region is null.
    pane.first = BeamEndChoice{region, beam->m_nStartWall, beam->m_nStartVertex};
    if (CBeamEnd* end = beam->m_pEnd)
      pane.second = BeamEndChoice{end->m_pRegion, end->m_nEndWall, end->m_nEndVertex};
    else
      pane.second = BeamEndChoice{};
    // The order is start, end, link start, link end. A beam without an end object counts as having
    // an end distance of 0.0.
    pane.offsets = {beam->m_dStartDistance, beam->m_pEnd != nullptr ? beam->m_pEnd->m_dEndDistance : 0.0,
                    beam->m_dLinkStartDistance, beam->m_dLinkEndDistance};
    pane.endFlags = {beam->m_nStartLinked, beam->m_nEndLinked};
    // The label points are copied, so the pane owns its own points and changing them does not
    // touch the beam's.
    pane.labelPoints[0] = beam->m_pLeft ? std::make_unique<CPrecisionPoint>(*beam->m_pLeft) : nullptr;
    pane.labelPoints[1] = beam->m_pRight ? std::make_unique<CPrecisionPoint>(*beam->m_pRight) : nullptr;
    pane.depthText = FormatField(beam->m_dUnderside);
    pane.startText = FormatField(beam->m_dStartDistance);
    pane.widthText = FormatField(beam->m_dWidth);
    pane.endText = FormatField(beam->m_pEnd != nullptr ? beam->m_pEnd->m_dEndDistance : 0.0);
    pane.linkedRoom = beam->m_nLinked != 0 ? beam->m_pLinkedRoom : nullptr;
    // -1 stands for no linked region and remains when the beam has no linked room or that room has
    // no region.
    pane.linkedRoomRegionId = -1;
    if (pane.linkedRoom != nullptr && pane.linkedRoom->FirstRegion() != nullptr)
      pane.linkedRoomRegionId = pane.linkedRoom->FirstRegion()->m_nId;
    pane.UpdateData(true);
    pane.entryCounter = 1;
    pane.adding = 0;
    pane.SetControlText(4, "Edit");
    // Control 4 is disabled only if both ends are linked: flags {1, 1} turn it off, {1, 0} leave
    // it on.
    pane.EnableControl(4, !(pane.endFlags[0] == 1 && pane.endFlags[1] == 1));
    pane.EnableControl(1277, true);
    if (m_pDoc != nullptr) {
      const int layer = m_pDoc->m_layers.FindIndexById(beam->m_nLayerId);
      // A layer id that is not in the document leaves the layer selection of the shell unchanged.
      if (layer >= 0 && layer < m_pDoc->m_layers.GetSize())
        Shell().SetLayerSelection(m_pDoc->m_layers.GetAt(layer)->m_strName);
    }
    // The beam leaves its region while the pane edits it; the pane holds it and puts it back as
    // its preview. Should the pane not take it back, the view does: a pick never loses a beam.
    std::unique_ptr<CBeam> held = region->m_beams.Detach(beam);
    // Release hands over a raw pointer, so from here until the beam is back in a region list no
    // smart pointer in this method owns it. The check after UpdateBeam closes that gap.
    pane.beam = held.release();
    pane.UpdateBeam(1);
    // Ownership returns to the region only if the pane still holds this very beam and the list
    // lacks it. Without the second test a beam already put back by UpdateBeam would be owned twice
    // and deleted twice.
    if (pane.beam == beam && !region->m_beams.Contains(beam)) {
      region->m_beams.Add(std::unique_ptr<CBeam>(beam));
      ++pane.previewCount;
    }
  } else {
    pane.entryCounter = 0;
    // The controls are disabled only when the search gave no beam at all, not when a beam was
    // found whose region failed the document check.
    if (beam == nullptr) pane.EnableControls(0);
  }
  HandOverSelection();
  if (found) {
    pane.FocusPane();
    // PickWallForMode tests this for nonzero, so while it stays -1 the next wall pick goes to the
    // second end of the beam.
    pane.endSelector = -1;
    pane.UpdateData(true);
    pane.FocusControl(1275);
    // Removes the wall selection from the regions of both ends, so that only the beam stays
    // marked. The second region is null for a beam without an end object, and a region that holds
    // both ends is simply cleared twice.
    for (CRegion* end : {pane.first.region, pane.second.region}) {
      if (end == nullptr || !IsRegionInDocument(end)) continue;
      end->m_nState = kRegionStateNone;
      end->m_nCurrent = 0;
      end->m_nSelectedItem = -1;
    }
  }
  return true;
}

// Unlike the other picks, this one does not create its pane: without a photo pane it returns null.
// By then the old highlights are already cleared and previous is set, but current is unchanged.
CCamera* CKOVView::PickPhotoAtCursor() {
  m_regions.previous = m_regions.current;
  if (CRegion* current = m_regions.current)
    for (CPlacedSymbol* camera : current->m_cameras) camera->m_bHighlight = 0;
  CCamera* camera = nullptr;
  CRegion* region = nullptr;
  if (!FindNearestCameraInPlan(camera, region) || !IsRegionInDocument(region) || !m_panes.photo) return nullptr;
  m_regions.current = region;
  camera->m_bHighlight = 1;
  // The second index carries the wall and the selected item the reference vertex, the same pairing
  // the stairs and symbol picks use.
  region->m_nSecondIndex = camera->m_nWall;
  region->m_nSelectedItem = camera->m_nReferenceVertex;
  PhotoPane& pane = *m_panes.photo;
  pane.camera = camera;
  pane.SetCurrentPhoto();
  pane.ShowPhoto(pane.photoPath, 0);
  InvalidateAll();
  // The camera is read back from the pane, so the caller gets the one the pane holds after the
  // photo was shown.
  return pane.camera;
}

bool CKOVView::PickStairsAtCursor() {
  m_regions.previous = m_regions.current;
  if (CRegion* current = m_regions.current)
    for (CStair* stairs : current->m_stairs) stairs->m_bHighlight = 0;
  CStair* stairs = nullptr;
  CRegion* region = nullptr;
  if (!m_panes.stairs) m_panes.stairs = Shell().PaneMaker().MakeStairs(this);
  StairsPane& pane = *m_panes.stairs;
  if (FindNearestStairsInPlan(stairs, region) && IsRegionInDocument(region)) {
    m_regions.current = region;
    stairs->m_bHighlight = 1;
    region->m_nSecondIndex = stairs->m_nWall;
    region->m_nSelectedItem = stairs->m_nReferenceVertex;
    // The same state and current flag that PickWallForMode sets for a placement, so picked stairs
    // show their wall as if it had just been chosen.
    region->m_nState = kRegionStateWallSpan;
    region->m_nCurrent = 1;
    pane.stairs = stairs;
    pane.AddStair();
    pane.EnableControl(1242, true);
    pane.EnableControl(1017, true);
    pane.editFlag = 1;
  }
  // From here on the steps run with or without a hit: the half-entered value is dropped, the
  // selection handed over and the pane focused.
  pane.pendingValue.clear();
  HandOverSelection();
  pane.FocusPane();
  return true;
}

// Marks the symbol and its wall, loads the pane, then looks for the library definition with the
// same name. The result is true with or without a hit, so callers cannot use it to learn whether a
// symbol was found.
bool CKOVView::PickSymbolAtCursor() {
  m_regions.previous = m_regions.current;
  if (CRegion* current = m_regions.current)
    for (CPlacedSymbol* symbol : current->m_placedSymbols) symbol->m_bHighlight = 0;
  CPlacedSymbol* symbol = nullptr;
  CRegion* region = nullptr;
  if (!m_panes.newSymbol) m_panes.newSymbol = Shell().PaneMaker().MakeNewSymbol(this);
  NewSymbolPane& pane = *m_panes.newSymbol;
  const bool found = FindNearestSymbolInPlan(symbol, region) && IsRegionInDocument(region);
  if (found) {
    m_regions.current = region;
    symbol->m_bHighlight = 1;
    region->m_nSecondIndex = symbol->m_nWall;
    region->m_nSelectedItem = symbol->m_nReferenceVertex;
    region->m_nState = kRegionStateWallSpan;
    region->m_nCurrent = 1;
    // Set before BeginEditSymbol so that the pane already has the picked symbol when editing
    // begins.
    pane.placedSymbol = symbol;
    pane.BeginEditSymbol();
    pane.EnableControl(1242, true);
    pane.EnableControl(1062, true);
    CSymbol* library = nullptr;
    if (m_pDoc != nullptr) {
      const std::string name = symbol->m_strName;
      for (CSymbol* candidate : m_pDoc->m_symbols)
        if (candidate->m_strName == name) {
          library = candidate;
          break;
        }
      // No definition has the symbol's name, so the first library entry stands in and the user is
      // told. With an empty library there is no message and library stays null.
      if (library == nullptr && !m_pDoc->m_symbols.IsEmpty()) {
        library = m_pDoc->m_symbols.GetAt(0);
        pane.symbolName = library->m_strName;
        ShowMessage(kSymbolNotFound);
      }
    }
    if (library != nullptr) {
      pane.librarySymbol = library;
      // A damaged field code (shorter than six characters) counts its missing fields as
      // entered rather than stopping the pick.
      const std::string& code = library->m_strFieldCode;
      // Each character is a digit turned into a number. The code "0110" gives 0, 1, 1, 0 for the
      // first four options and 1 for any after them.
      for (std::size_t i = 0; i < pane.options.size(); ++i) pane.options[i] = i < code.size() ? code[i] - '0' : 1;
      pane.libraryFlag = 1;
    } else {
      pane.libraryFlag = 0;
    }
    // The edited symbol follows the fields and the wall only when its definition is known.
    pane.followFlag = library != nullptr && library->m_strName == symbol->m_strName ? 1 : 0;
  } else {
    pane.editFlag = 0;
    // Also sets the pane's edit flag to 0, since that flag follows the enabled state.
    EnableSymbolPaneControls(0);
  }
  HandOverSelection();
  if (found) {
    pane.FocusPane();
    pane.FocusControl(1018);
  }
  return true;
}

// Unlike the item picks, this search covers xref rooms too, and also the texts that belong to the
// document instead of a region. It returns null when no visible text exists.
CTextMessage* CKOVView::PickTextAtCursor() {
  m_regions.previous = m_regions.current;
  if (m_pDoc == nullptr) return nullptr;
  CPrecisionPoint cursor;
  ScreenToWorld(m_nav.cursor, cursor);
  double best = kTextSearchStart;
  CTextMessage* found = nullptr;
  CRegion* foundRegion = nullptr;
  for (CRoom* room : m_pDoc->m_rooms)
    for (CRegion* region : room->m_regions)
      for (CTextMessage* text : region->m_texts) {
        if (text->m_bVisible == 0) continue;
        const double d = PlanarDistance(cursor, text->m_anchor.x, text->m_anchor.y);
        if (d < best) {
          best = d;
          found = text;
          foundRegion = region;
        }
      }
  // The document's own texts compete against the best distance found among the region texts.
  // Because the comparison is strict, a region text wins at equal distance.
  for (CTextMessage* text : m_pDoc->m_texts) {
    if (text->m_bVisible == 0) continue;
    const double d = PlanarDistance(cursor, text->m_anchor.x, text->m_anchor.y);
    if (d < best) {
      best = d;
      found = text;
    }
  }
  // A text that is already marked needs no change, which matters because EditModeMouseMove repeats
  // this pick on each mouse move of the text step.
  if (found != nullptr && found->m_bMarked == 0) {
    for (CRoom* room : m_pDoc->m_rooms)
      for (CRegion* region : room->m_regions)
        for (CTextMessage* text : region->m_texts) text->m_bMarked = 0;
    found->m_bMarked = 1;
  }
  if (foundRegion != nullptr) m_regions.current = foundRegion;
  HandOverSelection();
  return found;
}

// --- Grips ------------------------------------------------------------------------------------

int CKOVView::FindNearestSymbolGrip(const ScreenPoint& point, CPlacedSymbol*& symbol, CRegion*& region) {
  // Tests ten points for each symbol: four corners, four side midpoints, the reference point, and
  // takes the nearest over all symbols in the first region of each room. On success the grip code
  // is stored in the symbol and the grip's position in the capture state. The result is 1 for a
  // hit and 0 otherwise.
  symbol = nullptr;
  region = nullptr;
  if (m_pDoc == nullptr) return 0;
  CPrecisionPoint at;
  ScreenToWorld(point, at);
  double best = kPlanSearchStart;
  int grip = -1;
  double gripX = 0.0;
  double gripY = 0.0;
  for (CRoom* room : m_pDoc->m_rooms) {
    CRegion* first = room->FirstRegion();
    if (first == nullptr) continue;
    // Has to run before the loop reads the world corners and reference points of the symbols.
    first->EnsureLaidOut();
    for (CPlacedSymbol* candidate : first->m_placedSymbols) {
      const auto& c = candidate->m_worldCorners;
      // Grip numbers do not follow the corner indices: grips 1, 2, 3 and 4 are corners 2, 0, 1 and
      // 3. Walked in grip order they go round the outline, which the midpoints below depend on.
      const double g1[2] = {c[2][0], c[2][1]};
      const double g2[2] = {c[0][0], c[0][1]};
      const double g3[2] = {c[1][0], c[1][1]};
      const double g4[2] = {c[3][0], c[3][1]};
      struct Candidate {
        int code;
        double x;
        double y;
      };
      // One digit is a corner, two digits the midpoint between those two grips, and 0 the
      // reference point. With grip 2 at (0, 0) and grip 3 at (4, 0), code 23 lies at (2, 0). The
      // reference point must stay last, so that it is compared after the corners it may replace.
      const Candidate candidates[] = {
          {1, g1[0], g1[1]},
          {12, (g1[0] + g2[0]) / 2, (g1[1] + g2[1]) / 2},
          {2, g2[0], g2[1]},
          {23, (g2[0] + g3[0]) / 2, (g2[1] + g3[1]) / 2},
          {3, g3[0], g3[1]},
          {34, (g3[0] + g4[0]) / 2, (g3[1] + g4[1]) / 2},
          {4, g4[0], g4[1]},
          {41, (g4[0] + g1[0]) / 2, (g4[1] + g1[1]) / 2},
          {0, candidate->m_worldReference[0], candidate->m_worldReference[1]},
      };
      for (const Candidate& k : candidates) {
        const double d = PlanarDistance(at, k.x, k.y);
        // The reference point is what a user means when it sits on a corner.
        const bool wins = k.code == 0 ? d <= best + kGripReferenceTolerance : d < best;
        // With a corner at distance 2.00000 and the reference point at 2.00005, the limit is
        // 2.00010, so code 0 replaces the corner. Best then rises slightly to 2.00005.
        if (!wins) continue;
        best = d;
        grip = k.code;
        gripX = k.x;
        gripY = k.y;
        symbol = candidate;
        region = first;
      }
    }
  }
  if (symbol == nullptr) return 0;
  symbol->m_nSelectedGrip = grip;
  m_capture.gripPoint = CPrecisionPoint(gripX, gripY, 0.0);
  return 1;
}

// Makes the region of the nearest grip current but neither highlights the symbol nor loads a pane.
// With keepGrip 0 the symbol's grip code is discarded, while the grip point stored by the search
// remains.
void CKOVView::PickSymbolByGrip(int keepGrip) {
  if (CRegion* current = m_regions.current)
    for (CPlacedSymbol* symbol : current->m_placedSymbols) symbol->m_bHighlight = 0;
  CPlacedSymbol* symbol = nullptr;
  CRegion* region = nullptr;
  if (FindNearestSymbolGrip(m_nav.cursor, symbol, region) == 0) return;
  m_regions.current = region;
  if (keepGrip == 0) symbol->m_nSelectedGrip = -1;
  CRegion* previous = m_regions.previous;
  // Previous was set by an earlier action and may no longer belong to the document, so it is
  // checked before it is touched.
  if (previous != nullptr && previous != region && IsRegionInDocument(previous)) ResetSelection(*previous);
}

// --- Texts ------------------------------------------------------------------------------------

int CKOVView::ShowModifyTextPane(CTextMessage& text) {
  if (!m_panes.modifyText) m_panes.modifyText = Shell().PaneMaker().MakeModifyText(this);
  ModifyTextPane& pane = *m_panes.modifyText;
  pane.editedText = &text;
  pane.text = text.m_strText;
  pane.height = text.m_dHeight;
  pane.heightInteger = text.m_nLayerId;
  pane.LoadText();
  if (!pane.HasWindow()) ShowToolPane(pane);
  pane.UpdateData(false);
  // The view keeps a pointer to the text's own anchor, so dragging moves the text directly. The
  // pointer must be dropped before the text goes away, which OnModifyTextClosed does.
  SetMovedPoint(&text.m_anchor);
  return 1;
}

void CKOVView::OnModifyTextClosed() {
  // The document is marked as modified on every close, whether or not the text was changed.
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
  SetMode(kModeReady);
  ShowSelectionAndRepaint();
  // The moved point was the edited text's anchor; the move ends with the pane.
  m_capture.movedPoint = nullptr;
  if (m_panes.modifyText != nullptr) {
    // The pane gives up its pointer to the text before its window is destroyed, and the pane
    // object itself is kept for the next edit.
    m_panes.modifyText->editedText = nullptr;
    if (m_panes.modifyText->HasWindow()) {
      m_panes.modifyText->DestroyWindow();
      Shell().HideDialogPane(kModifyTextPaneId, false);
    }
  }
}

// --- The wall pick of the placement modes --------------------------------------------------------

bool CKOVView::PickWallForMode(int continueFlag) {
  const int mode = m_state.mode;
  // Set only in the beam mode and only if the pane exists, so the beam steps below are skipped in
  // the other modes.
  BeamPane* beamPane = mode == kModeAddBeam && m_panes.beam != nullptr ? m_panes.beam.get() : nullptr;
  if (beamPane != nullptr) {
    beamPane->UpdateData(false);
    // Selector 0 means the first end is being placed. The region current until now is remembered
    // as second before the pick can replace it.
    if (beamPane->endSelector == 0) m_regions.second = m_regions.current;
    beamPane->linkedFlag = beamPane->linkedRoom != nullptr ? 1 : 0;
  }
  if (beamPane != nullptr && beamPane->linkedRoom != nullptr) {
    // With a linked room the pick is limited to that room. A miss ends the pick but still counts
    // as handled.
    if (PickRegionForObject(beamPane->linkedRoom) == 0) return true;
  } else if (FindRoomAtCursorRegion() == nullptr || m_regions.current == nullptr) {
    ShowMessage(kNoRoomsInDisplay);
    return false;
  }
  CRegion* region = m_regions.current;
  if (region == nullptr) return false;
  // While the wall length pane is open the second region may not be picked; the choice goes back
  // to the previous region.
  if (WallLengthPaneOpen() && region == m_regions.second) {
    m_regions.current = m_regions.previous;
    ShowSelectionAndRepaint();
    return true;
  }
  region->m_nSelectedItem = -1;
  region->m_nState = kRegionStateNone;
  region->m_nCurrent = 0;
  region->m_nSecondIndex = -1;

  CPrecisionPoint cursor;
  ScreenToWorld(m_nav.cursor, cursor);
  const CPrecisionPointArray& v = region->m_vertices;
  double best = kPlanSearchStart;
  int k = -1;
  // Wall i runs from vertex i - 1 to vertex i, so wall numbers start at 1. A region with fewer
  // than two vertices has no wall and k stays -1. At equal distance the lower wall number wins.
  for (int i = 1; i < v.GetSize(); ++i) {
    const double d = SegmentDistance(*v.GetAt(i - 1), *v.GetAt(i), cursor);
    if (d < best) {
      best = d;
      k = i;
    }
  }
  if (k >= 1) {
    region->m_nSelectedItem = k;
    region->m_nSecondIndex = k;
    region->m_nState = kRegionStateWall;
    if (region->m_nBeamLink == 1) region->m_nTile = 1;
  }
  CRegion* previous =
      m_regions.previous != nullptr && IsRegionInDocument(m_regions.previous) ? m_regions.previous : nullptr;
  const bool placing =
      mode == kModeAddStairs || mode == kModeAddSymbol || mode == kModeAddRecess || mode == kModeAddBeam;
  if (k >= 1 && continueFlag == 1 && placing) {
    region->m_nState = kRegionStateWallSpan;
    region->m_nCurrent = 1;
    // The selected item changes meaning here, from the wall number to the nearer end vertex of the
    // wall; the wall stays in the second index. For wall 3 with the cursor 1.2 from vertex 2 and
    // 0.8 from vertex 3, vertex 3 is taken. A tie also gives the higher vertex.
    region->m_nSelectedItem = cursor.Distance(*v.GetAt(k - 1)) < cursor.Distance(*v.GetAt(k)) ? k - 1 : k;
    if (mode == kModeAddRecess && m_panes.recess != nullptr) {
      m_panes.recess->pendingValue.clear();
      m_panes.recess->FocusPane();
    } else if (mode == kModeAddSymbol && IsPaneOpen(m_panes.newSymbol)) {
      m_panes.newSymbol->PlacePreviewOnWall(previous, *region, region->m_nSelectedItem, k);
    } else if (mode == kModeAddStairs && IsPaneOpen(m_panes.stairs)) {
      m_panes.stairs->PlacePreviewOnWall(previous, *region, region->m_nSelectedItem, k);
    } else if (mode == kModeAddBeam && IsPaneOpen(m_panes.beam)) {
      BeamPane& pane = *m_panes.beam;
      pane.UpdateData(false);
      const CRegion* linkedFirst = pane.linkedRoom != nullptr ? pane.linkedRoom->FirstRegion() : nullptr;
      // A wall of the linked room itself is not accepted as a beam end, so the selection just made
      // is undone and the beam stays as it was.
      if (pane.linkedFlag == 1 && linkedFirst != nullptr && linkedFirst->m_pOwner == region->m_pOwner) {
        region->m_nTile = 0;
        region->m_nState = kRegionStateNone;
        region->m_nSelectedItem = -1;
        region->m_nCurrent = 0;
      } else {
        // A beam the pane already holds (picked, or made by Add Beam) is the preview itself: it
        // takes the picked wall in place instead of being removed and rebuilt, so it is never lost.
        CBeam* held = pane.beam != nullptr && IsBeamInDocument(pane.beam) ? pane.beam : nullptr;
        if (held == nullptr) pane.RemovePreviewBeam();
        const BeamEndChoice pick{region, region->m_nSecondIndex, region->m_nSelectedItem};
        // Compares region and wall only, so a pick on the same wall near its other vertex still
        // counts as the same.
        auto same = [](const BeamEndChoice& a, const BeamEndChoice& b) {
          return a.region == b.region && a.wall == b.wall;
        };
        BeamEndChoice* placed = nullptr;
        if (pane.endSelector != 0) {
          // Picking the first end's wall for the second end would put both ends on one wall. The
          // second end therefore keeps its place and its region becomes current again.
          if (same(pick, pane.first) && pane.second.region != nullptr && IsRegionInDocument(pane.second.region)) {
            m_regions.current = pane.second.region;
            m_regions.current->m_nSecondIndex = pane.second.wall;
            m_regions.current->m_nSelectedItem = pane.second.vertex;
            m_regions.current->m_nState = kRegionStateWallSpan;
          } else {
            pane.second = pick;
          }
          placed = &pane.second;
        } else {
          if (m_pDoc != nullptr) m_pDoc->m_nExcludedRooms[1] = -1;
          m_paint.twoRegionsShown = false;
          // The mirrored case for the first end, but only when editing. While a beam is being
          // added the picked wall becomes the first end even if it equals the second choice.
          if (same(pick, pane.second) && pane.adding == 0 && pane.first.region != nullptr &&
              IsRegionInDocument(pane.first.region)) {
            m_regions.current = pane.first.region;
          } else {
            pane.first = pick;
          }
          placed = &pane.first;
        }
        if (pane.linkedRoom == nullptr) pane.linkedRoomRegionId = -1;
        // The address of the placed choice tells which end to move; the other end of the held beam
        // is not touched.
        if (held != nullptr) MoveBeamEnd(*held, placed == &pane.first, *placed);
        pane.UpdateBeam(0);
        if (placed->region != nullptr && placed->region->m_nBeamLink == 0) m_regions.second = placed->region;
        // Both ends in one region need no display of two regions, so the flag and the second room
        // entry are cleared. The display is switched on only when an existing beam spans two
        // regions.
        if (pane.first.region == pane.second.region) {
          m_paint.twoRegionsShown = false;
          if (m_pDoc != nullptr) m_pDoc->m_nExcludedRooms[1] = -1;
        } else if (pane.adding == 0 && m_pDoc != nullptr) {
          m_paint.twoRegionsShown = true;
          if (placed->region != nullptr && placed->region->m_pOwner != nullptr)
            m_pDoc->m_nExcludedRooms[1] = GetRoomIndex(*placed->region->m_pOwner);
          if (pane.first.region != nullptr && pane.first.region->m_pOwner != nullptr)
            m_pDoc->m_nExcludedRooms[0] = GetRoomIndex(*pane.first.region->m_pOwner);
        }
      }
    }
  }

  // Without a valid previous region the current one takes its role, so the next test sees no
  // change of region and only repaints.
  if (previous == nullptr) {
    m_regions.previous = m_regions.current;
    previous = m_regions.current;
  }
  if (previous == m_regions.current) {
    ShowSelectionAndRepaint();
  } else {
    previous->m_nSelectedItem = -1;
    previous->m_nSecondIndex = -1;
    previous->m_nCurrent = 0;
    // In these two steps a region of the room selection keeps its marked state when the pick moves
    // on, so it still shows as chosen.
    const int step = m_state.promptStep;
    if ((step == 40 || step == 42) && m_panes.selectRooms != nullptr &&
        m_panes.selectRooms->m_rooms.ContainsRegion(previous))
      previous->m_nState = kRegionStateMarked;
    ShowSelectionAndRedrawRegion();
  }
  if (mode == kModeAddBeam && IsPaneOpen(m_panes.beam))
    m_panes.beam->FocusControl(m_panes.beam->endSelector != 0 && m_panes.beam->endSelector != -1 ? 1022 : 1275);
  return true;
}

// --- Keys and clicks of the edit mode ----------------------------------------------------------

bool CKOVView::ItemSelectKey(int key, int repeatCount, int keyFlags) {
  // The Windows codes for left, up, right and down are consecutive, so one range test covers all
  // four.
  const bool arrow = key >= VK_LEFT && key <= VK_DOWN;
  auto forEachRegion = [this](auto&& action) {
    if (m_pDoc == nullptr) return;
    for (CRoom* room : m_pDoc->m_rooms)
      for (CRegion* region : room->m_regions) action(*region);
  };
  auto moveCursor = [&] {
    MoveCursorByKey(key, repeatCount, keyFlags);
    CPrecisionPoint at;
    ScreenToWorld(m_nav.cursor, at);
    // Snapping only affects the coordinates shown. The cursor itself is not changed, so a pick
    // that follows uses the unsnapped position.
    if (m_pDoc != nullptr && m_pDoc->m_bGridSnap == 1) {
      at.x = SnapToSpacing(at.x, m_pDoc->m_dMajorGrid);
      at.y = SnapToSpacing(at.y, m_pDoc->m_dMajorGrid);
    }
    char text[96];
    std::snprintf(text, sizeof text, "%.3f , %.3f", at.x, at.y);
    ShowCoordinates(text);
  };
  switch (m_state.promptStep) {
    case 43:
      if (key == VK_RETURN) {
        forEachRegion([this](CRegion& region) {
          for (CPlacedSymbol* symbol : region.m_placedSymbols)
            if (symbol->m_bHighlight != 0) {
              ShowPromptText(kEditSymbolPrompt);
              symbol->m_bHighlight = 0;
            }
        });
        SetMode(kModeReady);
        InvalidateAll();
      } else if (key == VK_ESCAPE) {
        forEachRegion([](CRegion& region) {
          for (CPlacedSymbol* symbol : region.m_placedSymbols) symbol->m_bHighlight = 0;
        });
        InvalidateAll();
        SetMode(kModeReady);
      } else if (arrow) {
        moveCursor();
        PickSymbolAtCursor();
      }
      // The general key handling sees the key too.
      return false;
    case 44:
      if (key == VK_RETURN) {
        forEachRegion([this](CRegion& region) {
          for (CStair* stairs : region.m_stairs)
            if (stairs->m_bHighlight != 0) {
              ShowPromptText(kEditStairsPrompt);
              stairs->m_bHighlight = 0;
            }
        });
        SetMode(kModeReady);
        ShowSelectionAndRepaint();
      } else if (key == VK_ESCAPE) {
        forEachRegion([](CRegion& region) {
          for (CStair* stairs : region.m_stairs) stairs->m_bHighlight = 0;
        });
        ShowSelectionAndRepaint();
        SetMode(kModeReady);
      }
      // The stairs step consumes every key, arrows included, without moving the cursor or picking.
      return true;
    case 45:
      if (key == VK_RETURN) {
        // Stays false if no text was marked. In that case Enter simply leaves the edit mode, while
        // an opened text keeps it running in the placing step.
        bool placing = false;
        auto edit = [&](CTextMessage& text) {
          if (text.m_bMarked == 0) return;
          ShowPromptText(kEditTextPrompt);
          if (ShowModifyTextPane(text) == 1) {
            SetPrompt(kStepPlaceText);
            placing = true;
          }
          // The mark only served to choose the text; it is cleared once the pane has taken the
          // text over.
          text.m_bMarked = 0;
        };
        forEachRegion([&](CRegion& region) {
          for (CTextMessage* text : region.m_texts) edit(*text);
        });
        if (m_pDoc != nullptr)
          for (CTextMessage* text : m_pDoc->m_texts) edit(*text);
        if (!placing) SetMode(kModeReady);
        InvalidateAll();
      } else if (key == VK_ESCAPE) {
        forEachRegion([](CRegion& region) {
          for (CTextMessage* text : region.m_texts) text->m_bMarked = 0;
        });
        if (m_pDoc != nullptr)
          for (CTextMessage* text : m_pDoc->m_texts) text->m_bMarked = 0;
        InvalidateAll();
        SetMode(kModeReady);
      } else if (arrow) {
        moveCursor();
        PickTextAtCursor();
      }
      return true;
    case kStepPlaceText:
      OnKeyDown_PlaceText(key, repeatCount, keyFlags);
      return true;
    default:
      return false;
  }
}

bool CKOVView::ClickItemByMode(int keyFlags) {
  switch (m_state.promptStep) {
    case 43:
      PickSymbolAtCursor();
      return true;
    case 44:
      PickStairsAtCursor();
      return true;
    case 45:
      PickTextAtCursor();
      return true;
    case kStepPlaceText:
      // The only click here whose result depends on the called method; the picks report the click
      // as handled even without a hit.
      return DragPlacementCursor(keyFlags, m_nav.cursor);
    default:
      return false;
  }
}

bool CKOVView::ModeCharClick(int, const ScreenPoint&) {
  switch (m_state.promptStep) {
    case 43:
      PickSymbolAtCursor();
      return true;
    case 45:
      PickTextAtCursor();
      return true;
    // The click is consumed without action so that it does not start another pick while a text is
    // being placed.
    case kStepPlaceText:
      return true;
    default:
      return false;
  }
}

bool CKOVView::EditModeMouseMove(int keyFlags, const ScreenPoint& point) {
  const int step = m_state.promptStep;
  if (step < 43 || step > 85) return false;
  // Symbols and texts are picked as the mouse moves, with no button pressed. These picks read the
  // stored cursor and not the point passed in.
  if (step == 43) {
    PickSymbolAtCursor();
    return true;
  }
  if (step == 45) {
    PickTextAtCursor();
    return true;
  }
  // An exact comparison, so a drag with Shift or Ctrl also held is not handled: left button plus
  // Shift gives 5, not 1.
  if (keyFlags != MK_LBUTTON) return false;
  CRegion* region = m_regions.current != nullptr && IsRegionInDocument(m_regions.current) ? m_regions.current : nullptr;
  CRoom* room = region != nullptr ? region->m_pOwner : nullptr;
  CPrecisionPoint at;
  ScreenToWorld(point, at);
  switch (step) {
    case kStepPlaceText:
      // Moves the anchor of the edited text directly and keeps its height, since the mouse only
      // supplies x and y.
      if (m_capture.movedPoint != nullptr) ScreenToWorldKeepZ(point, *m_capture.movedPoint);
      ShowSelectionAndRepaint();
      return true;
    case kStepPlaceAttributes:
      if (room != nullptr) room->m_labelPoint = CPrecisionPoint(at.x, at.y, room->m_labelPoint.z);
      ShowSelectionAndRepaint();
      return true;
    case kStepPlaceCeilingMarkers:
      // A non-null room implies a non-null region, so the region can be used here. The marker
      // moves only if the ceiling height is set and a marker exists; only the first one moves, and
      // its z is the ceiling height.
      if (room != nullptr && room->m_dCeilingHeight != kUnsetHeight && !region->m_ceilingMarkers.IsEmpty())
        *region->m_ceilingMarkers.GetAt(0) = CPrecisionPoint(at.x, at.y, room->m_dCeilingHeight);
      ShowSelectionAndRepaint();
      return true;
    case kStepPlaceFloorMarkers:
      if (room != nullptr && room->m_dFloorLevel != kUnsetHeight && !region->m_floorLevelMarkers.IsEmpty())
        *region->m_floorLevelMarkers.GetAt(0) = CPrecisionPoint(at.x, at.y, room->m_dFloorLevel);
      ShowSelectionAndRepaint();
      return true;
    default:
      return false;
  }
}

void CKOVView::EnableSymbolPaneControls(int enable) {
  if (!m_panes.newSymbol) return;
  NewSymbolPane& pane = *m_panes.newSymbol;
  // Only the value 1 enables; any other number disables.
  const bool on = enable == 1;
  for (int id : {1018, 1021, 1004, 1005, 1035, 1036, 1160, 1060, 1153, 1000, 1161,
                 1033, 1002, 1001, 1159, 1062, 1183, 1137, 1244, 1247, 1246})
    pane.EnableControl(id, on);
  pane.editFlag = on ? 1 : 0;
}

// --- The editing commands ----------------------------------------------------------------------

void CKOVView::OnModifyText() {
  bool any = m_pDoc != nullptr && !m_pDoc->m_texts.IsEmpty();
  if (m_pDoc != nullptr)
    for (CRoom* room : m_pDoc->m_rooms)
      for (CRegion* region : room->m_regions)
        if (!region->m_texts.IsEmpty()) any = true;
  if (!any) {
    ShowMessage("No text to modify");
    return;
  }
  SetMode(kModeEdit);
  // This step makes the keys, clicks and mouse moves of the edit mode pick texts.
  SetPrompt(45);
}

void CKOVView::OnModifySymbols() {
  if (!PlacementAllowed(PlacementKind::symbol)) return;
  // Already open (adding or editing): nothing changes, the mode to return to included.
  if (IsPaneOpen(m_panes.newSymbol)) return;
  if (m_pDoc->m_symbols.IsEmpty()) return;
  // The modes are saved before SetMode below replaces them, and only after the early returns, so a
  // refused command leaves the saved ones alone.
  SaveMode2();
  SaveMode();
  if (!m_panes.quickSymbol) m_panes.quickSymbol = Shell().PaneMaker().MakeQuickSymbol(this);
  ShowToolPane(*m_panes.quickSymbol);
  if (!m_panes.newSymbol) m_panes.newSymbol = Shell().PaneMaker().MakeNewSymbol(this);
  NewSymbolPane& pane = *m_panes.newSymbol;
  pane.editFlag = 1;
  pane.followFlag = 0;
  pane.placedCount = 0;
  pane.previewFlag = 0;
  // No symbol is being edited until PickSymbolAtCursor sets one.
  pane.placedSymbol = nullptr;
  ShowToolPane(pane);
  pane.SetCaption("Edit Symbol");
  pane.SetControlText(1242, "Edit");
  SetMode(kModeAddSymbol);
  SetPrompt(kStepPlaceSymbol);
  pane.freehandMode = 0;
  pane.Opened(std::string());
  // The surveyor picks the placed symbol to edit first.
  EnableSymbolPaneControls(0);
  // Disabling the controls has just set the edit flag to 0, so it has to be set again after that
  // call.
  pane.editFlag = 1;
  ShowSelectionAndRepaint();
}

void CKOVView::OnModifyStairs() {
  OnObjectsAddStairs();
  // The add command may have declined to start. The mode and the pane show whether it did, and
  // only then is the pane relabelled for editing.
  if (m_state.mode != kModeAddStairs || !m_panes.stairs) return;
  m_panes.stairs->SetCaption("Edit Stairs");
  m_panes.stairs->SetControlText(1242, "Edit");
}

void CKOVView::OnEditBeam() {
  // The pane waits for the pick of the beam to edit; no beam is made for it.
  BeamPane* pane = OpenBeamPane("Edit Beam", 1);
  if (pane == nullptr) return;
  pane->SetControlText(4, "Modify");
  // The fields stay disabled while the pane has no beam to show.
  pane->EnableControls(0);
  ShowSelectionAndRepaint();
}

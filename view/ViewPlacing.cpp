// Placing symbols, stairs, beams, recesses and texts: the commands that open their panes and put
// the view into the placement mode, the keys that choose the wall, the freehand placement that
// turns a clicked or measured point into the value of the pane's focused field, the text
// placement message and the keys of the tile pane mode.

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "platform/gui/CommandRegistry.h"
#include "platform/gui/ProgramText.h"
#include "ui/ApplicationSettings.h"
#include "view/KOVView.h"
#include "view/ViewShell.h"

namespace {

constexpr char kMeasureWallForSymbol[] = "You must measure a wall before adding a symbol";
constexpr char kMeasureWallForText[] = "You must measure a wall before adding a text";
constexpr char kNoRoomsInDisplay[] = "No rooms in the display";
constexpr char kNeedStation[] = "You must have at least one station to perform that operation";
constexpr char kBaseNeedsFloor[] = "Base height needs floor level. No floor level has been set for this room.";
constexpr char kTopNeedsFloor[] = "Top height needs floor level. No floor level has been set for this room.";
constexpr char kEditTextPrompt[] = "Edit text\r\n<ENTER> to position\r\n<ESC> to cancel";

// Field ids of the placement panes.
constexpr int kFieldPlacement = 1018;
// The panes share some of these ids: width is 1004 for symbols, stairs and beams alike, and length
// is 1021 for symbols and stairs. An id therefore means something only together with the open
// pane, and FreehandPlacement tests the pane before it looks at the field.
constexpr int kFieldOffset = 1005;
constexpr int kFieldWidth = 1004;
constexpr int kFieldLength = 1021;
constexpr int kFieldBase = 1035;
// In the symbol pane this field is the top height; in the beam pane the same id fills depthText
// and the beam's m_dUnderside.
constexpr int kFieldTop = 1036;
constexpr int kFieldStairsPlacement = 1099;
constexpr int kFieldStartLevel = 1008;
constexpr int kFieldEndLevel = 1007;
constexpr int kFieldBeamStart = 1275;
constexpr int kFieldBeamEnd = 1022;

// Rounds to three decimals and pads on the right to eight characters, so 1.23456 becomes "1.235"
// followed by three spaces. Longer numbers are not cut to eight.
std::string FormatField(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%-8.3lf", value);
  return text;
}

// The value as the field holds it (what the item keeps is what the user sees).
double FieldValue(const std::string& text) {
  // strtod stops at the first character that cannot belong to a number, so the padding of
  // FormatField does no harm. Empty or non-numeric text gives 0.
  return std::strtod(text.c_str(), nullptr);
}

// A stand-in wall reference with the item's vertex pair, for the along- and off-wall measures.
CPlacedSymbol WallReferenceOf(int referenceVertex, int wall) {
  // The result is a temporary that never joins a region's symbol list. Stairs and beams use it to
  // borrow the symbol's two measuring methods.
  CPlacedSymbol reference;
  reference.m_nReferenceVertex = referenceVertex;
  reference.m_nWall = wall;
  return reference;
}

// Walls count from 1 and a wall ends at the vertex of its own number, so four vertices allow walls
// 1 to 3 and reference vertices 0 to 3. A region with fewer than two vertices has no valid wall.
// The test checks ranges only, not that the reference vertex is an end of that wall.
bool WallIsValid(const CRegion& region, int referenceVertex, int wall) {
  const int n = region.m_vertices.GetSize();
  return wall >= 1 && wall < n && referenceVertex >= 0 && referenceVertex < n;
}

}  // namespace

// --- Commands ----------------------------------------------------------------------------------

namespace {

// Shows the quick-symbol palette, or hides it when shown: it closes by its message, as its own
// close does.
void ToggleQuickSymbolPane(CKOVView& view) {
  // A reference to the view's own slot, so a pane made below is kept by the view and used again
  // the next time.
  std::unique_ptr<QuickSymbolPane>& slot = view.m_panes.quickSymbol;
  if (IsPaneOpen(slot)) {
    slot->DeleteButtons();
    slot->PostClosed(2);
    view.ShowSelectionAndRepaint();
    return;
  }
  // An open stairs pane is closed before the palette takes its place.
  if (IsPaneOpen(view.m_panes.stairs)) view.OnStairsClosed();
  if (!slot) slot = view.Shell().PaneMaker().MakeQuickSymbol(&view);
  view.ShowToolPane(*slot);
  slot->LoadSymbols();
  // Focus goes back to the view so that its keys keep working while the palette is shown.
  view.setFocus();
}

}  // namespace

void CKOVView::DefinePlacingCommands(CommandRegistry& commands) {
  // Adds the update rule that belongs to the id, so each entry below gives only text, action and
  // shortcut. The actions capture this view and must not run after it is gone.
  auto define = [this, &commands](int id, const QString& text, CommandRegistry::Action action,
                                  const QKeySequence& shortcut = {}) {
    commands.Define(id, text, std::move(action), UpdateRuleFor(id), shortcut);
  };
  define(
      ID_ADDSYMBOL, "Add Symbol", [this] { StartAddSymbol(); }, QKeySequence(Qt::CTRL | Qt::Key_A));
  define(
      ID_OBJECTS_ADD_STAIRS, "Add Stairs", [this] { OnObjectsAddStairs(); }, QKeySequence(Qt::CTRL | Qt::Key_I));
  define(
      ID_ROOM_ADD_ADDBEAM, "Add Beam", [this] { OnRoomAddBeam(); }, QKeySequence(Qt::CTRL | Qt::Key_B));
  define(
      ID_ADDTEXT, "Add Text", [this] { OnAddText(); }, QKeySequence(Qt::CTRL | Qt::Key_T));
  // A second id for the same handler; the shortcut stays with the entry above.
  define(ID_ADDTEXT_RIBBON, "Add Text", [this] { OnAddText(); });
  define(
      ID_ROOM_EDIT_ADDRECESS, "Add Recess", [this] { OnAddRecess(); }, QKeySequence(Qt::CTRL | Qt::Key_E));
  // The number goes unchanged into the open pane's freehandMode. With 0 a click picks a wall, with
  // 1 it fills the focused field, and with 2 it may also fill the field that goes with it, such as
  // the offset after the placement.
  define(ID_FREEHAND_OFF, "Freehand Off", [this] { SetFreehandMode(0); });
  define(ID_FREEHAND_ONWALL, "Freehand On Wall", [this] { SetFreehandMode(1); });
  define(ID_FREEHAND_OFFWALL, "Freehand Off Wall", [this] { SetFreehandMode(2); });
  define(ID_FREEHAND_SNAPTO_WALLCORNER, "Snap to Wall Corner", [this] { OnSnapToWallCorner(); });
  define(
      ID_OBJECTS_MODIFY_MODIFYTEXT, "Edit Text", [this] { OnModifyText(); }, QKeySequence(Qt::SHIFT | Qt::Key_T));
  define(
      ID_ROOM_MODIFYSYMBOLS, "Edit Symbol", [this] { OnModifySymbols(); }, QKeySequence(Qt::SHIFT | Qt::Key_A));
  define(
      ID_VIEW_QUICKSYMBOLDIALOG, "Quick Symbol", [this] { ToggleQuickSymbolPane(*this); },
      QKeySequence(Qt::SHIFT | Qt::Key_Q));
  define(
      ID_ROOM_OBJECTS_MODIFY_MODIFYSTAIRS, "Edit Stairs", [this] { OnModifyStairs(); },
      QKeySequence(Qt::SHIFT | Qt::Key_I));
  define(
      ID_ROOM_EDIT_EDITBEAM, "Edit Beam", [this] { OnEditBeam(); }, QKeySequence(Qt::SHIFT | Qt::Key_B));
}

// The checks run from general to special and the first that fails shows its message, so a caller
// only has to return. A true result does not promise a current region: callers still have to
// handle null.
bool CKOVView::PlacementAllowed(PlacementKind kind) {
  if (m_pDoc == nullptr || !m_pDoc->HasNonXrefRoom()) {
    ShowMessage(StringTableText(203));
    return false;
  }
  CRegion* region = m_regions.current;
  // While walls are being captured, one vertex is only a starting point. Two are needed before
  // there is a wall to place anything on.
  if (m_state.mode == kModeAddingRoom && m_state.promptStep == kStepPlaceWalls && region != nullptr &&
      region->m_vertices.GetSize() <= 1) {
    ShowMessage(kind == PlacementKind::text ? kMeasureWallForText : kMeasureWallForSymbol);
    return false;
  }
  // Only beams ask for a visible region here; symbols, stairs and texts pass without one.
  if (kind == PlacementKind::beam && IsAnyRegionVisible() == 0) {
    ShowMessage(kNoRoomsInDisplay);
    return false;
  }
  return true;
}

// Gives the placement a wall to start with. It reads the mode kept in saved2, so a command has to
// call SaveMode2 before it switches to its own mode and comes here.
void CKOVView::ChooseWallForPlacement() {
  CRegion* region = m_regions.current;
  if (region == nullptr) return;
  region->m_nState = kRegionStateWallSpan;
  region->m_nCurrent = 1;
  const int n = region->m_vertices.GetSize();
  // True when the command interrupted the capture of walls. The wall measured last is then taken
  // even if another was selected.
  const bool atCapture = m_state.saved2.mode == kModeAddingRoom && m_state.saved2.promptStep == kStepPlaceWalls;
  const bool incomplete = region->m_nSelectedItem < 0 || region->m_nSelectedItem >= n || region->m_nSecondIndex < 1 ||
                          region->m_nSecondIndex >= n;
  // With five vertices this sets wall 4 and reference vertex 3, the start of the last wall. A
  // complete earlier selection outside capture is kept. With fewer than two vertices the indices
  // stay as they are, so a later WallIsValid test is still needed.
  if ((atCapture || incomplete) && n >= 2) {
    region->m_nSecondIndex = n - 1;
    region->m_nSelectedItem = n - 2;
  }
}

// Brings up the palette first and then the symbol pane. The steps that change the mode come only
// after every early return, so a refused command leaves the view in the mode it had.
void CKOVView::StartAddSymbol() {
  if (!PlacementAllowed(PlacementKind::symbol)) return;
  if (!m_panes.quickSymbol) m_panes.quickSymbol = Shell().PaneMaker().MakeQuickSymbol(this);
  ShowToolPane(*m_panes.quickSymbol);
  m_panes.quickSymbol->LoadSymbols();
  // With no symbols in the document the palette stays open, but no placement begins.
  if (m_pDoc->m_symbols.IsEmpty()) return;
  // The ribbon's gallery cannot be asked for its selection here: no symbol counts as chosen.
  // Given again while placing, the command only brings the pane back: saving the placing mode
  // as the one to return to would leave Esc nowhere to go.
  if (m_state.mode == kModeAddSymbol && IsPaneOpen(m_panes.newSymbol)) {
    m_panes.newSymbol->FocusControl(1137);
    return;
  }
  if (!m_panes.newSymbol) m_panes.newSymbol = Shell().PaneMaker().MakeNewSymbol(this);
  NewSymbolPane& pane = *m_panes.newSymbol;
  // Both saves must come before SetMode, because Esc in OnKeyDown_SelectItemWall restores both.
  // Saved later, they would hold the placing mode itself.
  SaveMode2();
  SaveMode();
  // The pane object outlives its window and is reused, so what the last placement left in it is
  // reset here. An editFlag of 0 also tells Esc that the symbol is new and may be undone.
  pane.freehandMode = 0;
  pane.editFlag = 0;
  pane.placedCount = 0;
  pane.previewFlag = 0;
  pane.placedSymbol = nullptr;
  ShowToolPane(pane);
  SetMode(kModeAddSymbol);
  ChooseWallForPlacement();
  SetPrompt(kStepPlaceSymbol);
  pane.SetControlText(1137, std::string());
  pane.FocusControl(1137);
  pane.Opened(std::string());
  InvalidateAll();
}

void CKOVView::OnObjectsAddStairs() {
  if (!PlacementAllowed(PlacementKind::stairs)) return;
  // A repeated command returns before the saves below, so the mode to go back to is not
  // overwritten by the stairs mode.
  if (m_state.mode == kModeAddStairs && IsPaneOpen(m_panes.stairs)) {
    ShowMessage("Problem creating Dialog");
    m_panes.stairs->FocusField();
    return;
  }
  SaveMode2();
  SaveMode();
  if (!m_panes.stairs) m_panes.stairs = Shell().PaneMaker().MakeStairs(this);
  StairsPane& pane = *m_panes.stairs;
  pane.freehandMode = 0;
  pane.editFlag = 0;
  pane.placedCount = 0;
  pane.previewFlag = 0;
  // The pointer of an earlier placement is dropped, since that stair may have been deleted in the
  // meantime.
  pane.stairs = nullptr;
  ShowToolPane(pane);
  pane.SetCaption("Add Stairs");
  SetMode(kModeAddStairs);
  // Has to follow SaveMode2 above, because the choice of wall depends on the saved mode.
  ChooseWallForPlacement();
  SetPrompt(kStepPlaceSymbol);
  ShowSelectionAndRepaint();
}

// Common opening for a beam pane with the given caption. It returns null when placement is refused
// or the pane is already open, and the caller must then stop. Otherwise the pane is shown and the
// view is in beam mode.
BeamPane* CKOVView::OpenBeamPane(const char* caption, int editing) {
  if (!PlacementAllowed(PlacementKind::beam)) return nullptr;
  SaveMode2();
  SaveMode();
  if (IsPaneOpen(m_panes.beam)) return nullptr;
  if (!m_panes.beam) m_panes.beam = Shell().PaneMaker().MakeBeam(this);
  BeamPane& pane = *m_panes.beam;
  Shell().RefreshLeftPane();
  ShowToolPane(pane);
  pane.SetCaption(caption);
  // Kept as a name; OnRoomAddBeam looks up the matching layer id when it makes the beam.
  pane.layerName = ToProgram(AppSettings().m_BeamLayer);
  pane.EnableControl(1277, false);
  // A nonzero value also changes what a click does: ClickPlacement then picks a wall through
  // PickWallForMode even if a wall capture was interrupted.
  pane.editing = editing;
  pane.entryCounter = 0;
  SetMode(kModeAddBeam);
  SetPrompt(kStepPlaceSymbol);
  return &pane;
}

// Opens the pane and at once adds a beam whose two ends lie on the chosen wall, so later clicks
// and entries have a beam to change. Without a usable region or wall the pane stays open and no
// beam is added.
void CKOVView::OnRoomAddBeam() {
  BeamPane* opened = OpenBeamPane("Add Beam", 0);
  if (opened == nullptr) return;
  BeamPane& pane = *opened;
  CRegion* region = m_regions.current;
  if (region == nullptr || !IsRegionInDocument(region)) {
    ShowSelectionAndRepaint();
    return;
  }
  ChooseWallForPlacement();
  m_regions.second = region;
  // The wall choice leaves the indices alone when the region has fewer than two vertices, so they
  // are tested before a beam is built on them.
  if (!WallIsValid(*region, region->m_nSelectedItem, region->m_nSecondIndex)) {
    ShowSelectionAndRepaint();
    return;
  }
  auto beam = std::make_unique<CBeam>(region);
  beam->m_nStartVertex = region->m_nSelectedItem;
  beam->m_nStartWall = region->m_nSecondIndex;
  beam->m_dStartDistance = FieldValue(pane.startText);
  beam->m_dWidth = FieldValue(pane.widthText);
  // The search runs through all layers, so if two share the name the later one wins. Without a
  // match the beam keeps the layer id it was constructed with.
  for (int i = 0; i < m_pDoc->m_layers.GetSize(); ++i)
    if (m_pDoc->m_layers.GetAt(i)->m_strName == pane.layerName) beam->m_nLayerId = m_pDoc->m_layers.GetAt(i)->m_nId;
  auto end = std::make_unique<CBeamEnd>();
  end->m_pRegion = region;
  end->m_nEndVertex = region->m_nSelectedItem;
  end->m_nEndWall = region->m_nSecondIndex;
  end->m_dEndDistance = FieldValue(pane.endText);
  // Ownership of beam and end passes to the region's two lists. The raw pointers that come back
  // are used to link each to the other, and the layout is computed only once both links exist.
  CBeam* added = region->m_beams.AddBeam(std::move(beam));
  CBeamEnd* addedEnd = region->m_beamEnds.AddBeamEnd(std::move(end));
  added->SetBeamEnd(addedEnd);
  addedEnd->SetBeam(added);
  added->ComputeFromWalls(m_pDoc->m_rooms);
  pane.first = BeamEndChoice{region, region->m_nSecondIndex, region->m_nSelectedItem};
  // Both choices start on the same wall, as the beam itself does.
  pane.second = pane.first;
  pane.endSelector = 0;
  pane.adding = 1;
  // The pane enters this beam: a wall picked next moves its ends in place.
  pane.beam = added;
  pane.UpdateData(true);
  ShowSelectionAndRepaint();
}

// Checks for a room and for a visible region, but not for measured walls as PlacementAllowed does
// during a capture.
void CKOVView::OnAddRecess() {
  if (m_pDoc == nullptr || !m_pDoc->HasNonXrefRoom()) {
    ShowMessage(StringTableText(203));
    return;
  }
  if (IsAnyRegionVisible() == 0) {
    ShowMessage(kNoRoomsInDisplay);
    return;
  }
  // Leaving before SaveMode keeps the mode saved by the first call; a second save would store the
  // recess mode as the one to return to.
  if (IsPaneOpen(m_panes.recess)) return;
  SaveMode();
  SetMode(kModeAddRecess);
  SetPrompt(88);
  // The nearest wall is looked for only when the cursor is over a room.
  if (FindRoomAtCursorRegion() != nullptr) NearestWall();
  if (!m_panes.recess) m_panes.recess = Shell().PaneMaker().MakeRecess(this);
  ShowToolPane(*m_panes.recess);
  m_panes.recess->FocusPane();
}

// Only one pane takes the mode: symbols come before stairs and stairs before beams. With none of
// them open the command has no effect.
void CKOVView::SetFreehandMode(int mode) {
  if (IsPaneOpen(m_panes.newSymbol))
    m_panes.newSymbol->freehandMode = mode;
  else if (IsPaneOpen(m_panes.stairs))
    m_panes.stairs->freehandMode = mode;
  else if (IsPaneOpen(m_panes.beam))
    m_panes.beam->freehandMode = mode;
}

void CKOVView::OnSnapToWallCorner() {
  // ClickPlacement uses this switch only while the document's grid snap is off.
  m_capture.snapMode = m_capture.snapMode == 1 ? 0 : 1;
}

// --- Texts ------------------------------------------------------------------------------------

void CKOVView::OnAddText() {
  // Starts the text in two stages: this command opens the pane and parks the view in a waiting
  // mode, and OnPlaceText later creates the text or puts the old mode back.
  if (!PlacementAllowed(PlacementKind::text)) return;
  if (!m_panes.addText) m_panes.addText = Shell().PaneMaker().MakeAddText(this);
  AddTextPane& pane = *m_panes.addText;
  ShowToolPane(pane);
  ApplicationSettings& settings = AppSettings();
  pane.height = settings.m_DefaultTextHeight;
  pane.text = ToProgram(settings.m_LastTextString);
  // Mode and step are kept in the pane and must be read before SetMode below. OnPlaceText and
  // OnKeyDown_PlaceText return to them.
  pane.rememberedMode = m_state.mode;
  pane.rememberedStep = m_state.promptStep;
  // OnPlaceText acts only while this is 0.
  pane.editState = 0;
  // An index outside the document's layers leaves the layer setting as it was.
  if (pane.layerIndex >= 0 && pane.layerIndex < m_pDoc->m_layers.GetSize())
    settings.m_TextLayer = FromProgram(m_pDoc->m_layers.GetAt(pane.layerIndex)->m_strName);
  settings.m_LastTextString = FromProgram(pane.text);
  SaveMode2();
  SetMode(kModePathUnused);
  Shell().SaveSettings();
}

// Looks among the document's own texts first and then through every region of every room. The view
// and the edit pane keep raw pointers that can outlive their text, so callers ask here before they
// follow one. Null gives false.
bool CKOVView::IsTextInDocument(const CTextMessage* text) const {
  if (text == nullptr || m_pDoc == nullptr) return false;
  if (m_pDoc->m_texts.Contains(text)) return true;
  for (const CRoom* room : m_pDoc->m_rooms)
    for (const CRegion* region : room->m_regions)
      if (region->m_texts.Contains(text)) return true;
  return false;
}

// Finishes the text pane: an lParam of 2 cancels and restores the remembered mode and step, any
// other value places the text at the cursor. On both ways the pane's text and height become the
// defaults for the next text, and the window is destroyed last, after its values have been read.
void CKOVView::OnPlaceText(std::intptr_t lParam) {
  if (!IsPaneOpen(m_panes.addText) || m_panes.addText->editState != 0) return;
  AddTextPane& pane = *m_panes.addText;
  if (lParam == 2) {
    SetMode(pane.rememberedMode);
    SetPrompt(pane.rememberedStep);
  } else {
    CPrecisionPoint at;
    ScreenToWorld(m_nav.cursor, at);
    m_regions.previous = m_regions.current;
    // During a wall capture the text belongs to the room being measured, so the current region is
    // not changed to the one under the cursor.
    if (m_state.saved2.mode != kModeAddingRoom) FindRoomAtCursorRegion();
    ShowPromptText(kEditTextPrompt);
    SetMode(kModeEdit);
    SetPrompt(kStepPlaceText);
    // Read only after the search above, which may have changed the current region.
    CRegion* region =
        m_regions.current != nullptr && IsRegionInDocument(m_regions.current) ? m_regions.current : nullptr;
    // Without a region or with empty text no text is made, and the remembered mode replaces the
    // edit mode set just above.
    if (region != nullptr && !pane.text.empty()) {
      auto text = std::make_unique<CTextMessage>(at.x, at.y, pane.text, pane.height);
      text->m_bVisible = 1;
      if (m_pDoc != nullptr && pane.layerIndex >= 0 && pane.layerIndex < m_pDoc->m_layers.GetSize())
        text->m_nLayerId = m_pDoc->m_layers.GetAt(pane.layerIndex)->m_nId;
      // The region owns the text from here on; the view keeps a plain pointer for the keys that
      // follow.
      m_pPlacedText = region->m_texts.Add(std::move(text));
      // The moved point lies inside the text itself, so it must be cleared when the placement ends
      // and must not be used after the text is deleted.
      SetMovedPoint(&m_pPlacedText->m_anchor);
      RedrawNewCurrentRegion();
    } else {
      SetMode(pane.rememberedMode);
      SetPrompt(pane.rememberedStep);
    }
    if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
  }
  pane.UpdateData(false);
  AppSettings().m_LastTextString = FromProgram(pane.text);
  AppSettings().m_DefaultTextHeight = pane.height;
  pane.DestroyWindow();
  Shell().HideDialogPane(kAddTextPaneId, false);
}

// Returns true when the key is used up. The arrow keys do not move the cursor themselves: the
// caller has moved it already, and the text is only brought to it.
bool CKOVView::MoveTextByKey(int key) {
  switch (key) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      m_nav.panFlag = false;
      // The text follows the cursor in plan and keeps its own height.
      if (m_capture.movedPoint != nullptr) ScreenToWorldKeepZ(m_nav.cursor, *m_capture.movedPoint);
      ShowSelectionAndRepaint();
      return true;
    case VK_ESCAPE:
      // The text goes back where it was; the step's own Esc then ends the placement.
      if (m_capture.movedPoint != nullptr) {
        m_capture.movedPoint->x = m_capture.movedStartX;
        m_capture.movedPoint->y = m_capture.movedStartY;
      }
      ShowSelectionAndRepaint();
      return false;
    case 'E':
    case 'S': {
      // The text just placed comes first; the one in the edit pane is used only if there is none.
      // Both pointers are checked against the document before use.
      CTextMessage* text = IsTextInDocument(m_pPlacedText) ? m_pPlacedText : nullptr;
      if (text == nullptr && m_panes.modifyText != nullptr && IsTextInDocument(m_panes.modifyText->editedText))
        text = m_panes.modifyText->editedText;
      if (text != nullptr) {
        // Each press changes the height by 0.05. S takes 0.10 to 0.05 and then stops: the limit of
        // 0.05001 lies slightly above 0.05, so the rounding left by repeated steps cannot let one
        // more step through and bring the height to about zero.
        if (key == 'E')
          text->m_dHeight += 0.05;
        else if (text->m_dHeight > 0.05001)
          text->m_dHeight -= 0.05;
      }
      ShowSelectionAndRepaint();
      return true;
    }
    default:
      return false;
  }
}

bool CKOVView::OnKeyDown_PlaceText(int key, int repeatCount, int keyFlags) {
  // The cursor has to move first, because the text is then set to the new cursor position. The
  // result of the second call is ignored, as the key is already used.
  if (MoveCursorByKey(key, repeatCount, keyFlags)) {
    MoveTextByKey(key);
    return true;
  }
  // Esc comes back false from here on purpose: the position has been restored, and the code below
  // goes on to end the step.
  if (MoveTextByKey(key)) return true;
  const int savedMode = m_panes.addText != nullptr ? m_panes.addText->rememberedMode : kModeReady;
  // Applies the edit only if its text still exists, then closes the pane by message. Without an
  // open pane it does nothing.
  auto closeModifyPane = [this](bool apply) {
    if (!IsPaneOpen(m_panes.modifyText)) return;
    if (apply && IsTextInDocument(m_panes.modifyText->editedText)) m_panes.modifyText->ApplyToText();
    m_panes.modifyText->PostClosed(2);
  };
  if (key == VK_RETURN) {
    ShowSelectionAndRepaint();
    if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
    // True when the text was placed in the middle of a wall capture. The edit pane is then left
    // alone and only the mode goes back.
    const bool captureSuspended = m_state.mode == kModeEdit && m_state.saved2.mode == kModeAddingRoom &&
                                  m_state.saved2.promptStep == kStepPlaceWalls;
    if (!captureSuspended) {
      closeModifyPane(false);
      ShowSelectionAndRepaint();
    }
    // With both pointers cleared, later keys can no longer move or resize this text.
    m_pPlacedText = nullptr;
    m_capture.movedPoint = nullptr;
    SetMode(savedMode);
    return true;
  }
  if (key != VK_ESCAPE) return false;
  if (m_pDoc != nullptr) m_pDoc->SetModifiedFlag();
  CRegion* region = m_regions.current;
  CRoom* room = region != nullptr ? region->m_pOwner : nullptr;
  // In a room capture Esc leads on to the height labels instead of ending. Ceiling labels come
  // first if either ceiling height is set, and the floor label is taken only when neither is. With
  // no height set the code falls through to the normal ending.
  if (m_state.mode == kModeAddingRoom && room != nullptr) {
    if (room->m_dCeilingHeight != kUnsetHeight || room->m_dFalseCeilingHeight != kUnsetHeight) {
      // Old markers go before new ones are placed, so coming through this step again does not
      // double them.
      region->DeleteCeilingMarkers();
      region->DeleteFalseCeilingMarkers();
      PlaceCeilingHeightLabels(*region, 1);
      SetPrompt(kStepPlaceCeilingMarker);
      return true;
    }
    if (room->m_dFloorLevel != kUnsetHeight) {
      region->DeleteFloorLevelMarkers();
      PlaceFloorLevelLabel(*region, 1);
      SetPrompt(kStepPlaceFloorMarker);
      return true;
    }
  }
  closeModifyPane(true);
  ShowSelectionAndRepaint();
  m_pPlacedText = nullptr;
  m_capture.movedPoint = nullptr;
  SetMode(savedMode);
  return true;
}

// --- Keys of the placement steps -----------------------------------------------------------------

bool CKOVView::AddSymbolKey(int key, int, int) {
  // Mode 30's keys are the photo tool's.
  if (m_state.mode != kModeAddStairs) return false;
  // Outside these two steps the keys are left to other handlers.
  if (m_state.promptStep != kStepSymbolVertex && m_state.promptStep != kStepPlaceSymbol) return false;
  if (key == 'I' || key == 'i') return PlaceAtPlanePoint();
  return OnKeyDown_SelectItemWall(key);
}

// The key counts as used even if the measurement fails; in that case nothing is placed. Passing
// true lets the point fill the focused field although freehand mode is off.
bool CKOVView::PlaceAtPlanePoint() {
  CPrecisionPoint point;
  if (MeasureSymbolPointOnPlane(point)) FreehandPlacement(point, true);
  return true;
}

bool CKOVView::OnKeyDown_SymbolPane(int key) {
  if (key == 'I' || key == 'i') return PlaceAtPlanePoint();
  if (key == 'M' || key == 'm') {
    // M measures from a station, so one must exist. The key is still used up after the message.
    if (m_pDoc == nullptr || m_pDoc->m_stations.IsEmpty()) {
      ShowMessage(kNeedStation);
      return true;
    }
    CPrecisionPoint point;
    if (MeasureFromSetupStation(point, true)) FreehandPlacement(point, true);
    return true;
  }
  return OnKeyDown_SelectItemWall(key);
}

void CKOVView::OnKeyDown_PhotoPane(int) {}

// Keys shared by the symbol and stairs placements: left and right change the reference end of the
// wall, and Esc takes the placement back. Enter and other keys are returned unused.
bool CKOVView::OnKeyDown_SelectItemWall(int key) {
  CRegion* region = m_regions.current != nullptr && IsRegionInDocument(m_regions.current) ? m_regions.current : nullptr;
  switch (key) {
    case VK_RETURN:
      return false;
    case VK_ESCAPE: {
      // The beam pane keeps its own keys.
      if (m_state.mode == kModeAddBeam) return false;
      if (m_state.mode != kModeAddStairs) {
        if (NewSymbolPane* pane = IsPaneOpen(m_panes.newSymbol) ? m_panes.newSymbol.get() : nullptr) {
          // Only a symbol being added is undone; one opened for editing stays in the region.
          if (pane->editFlag == 0) pane->UndoLastSymbol();
          if (region != nullptr && !region->m_placedSymbols.IsEmpty())
            region->m_placedSymbols.GetLast()->m_bHighlight = 0;
          // The undo may have removed the symbol the pane points to, so the pointer is kept only
          // if the region still holds it.
          if (region == nullptr || !region->m_placedSymbols.Contains(pane->placedSymbol)) pane->placedSymbol = nullptr;
          pane->previewFlag = 0;
          if (pane->HasWindow()) {
            // The message is posted, not sent, so the view handles it after this key is done and
            // the window is gone.
            PostMessageTo(this, UWM_NEWSYMBOL_CLOSED, 2, 0);
            pane->DestroyWindow();
          }
        }
      } else if (IsPaneOpen(m_panes.stairs)) {
        StairsPane& pane = *m_panes.stairs;
        if (pane.editFlag == 0) pane.UndoLastStair();
        if (region != nullptr && !region->m_stairs.IsEmpty()) region->m_stairs.GetLast()->m_bHighlight = 0;
        if (region == nullptr || !region->m_stairs.Contains(pane.stairs)) pane.stairs = nullptr;
        pane.previewFlag = 0;
        PostMessageTo(this, UWM_STAIRS_CLOSED, 2, 0);
        pane.DestroyWindow();
      }
      // The placement ends where the command found the view.
      RestoreMode();
      RestoreMode2();
      // Clears the wall choice made for the placement, so the next command does not take it for a
      // complete selection.
      if (region != nullptr) {
        region->m_nSelectedItem = -1;
        region->m_nState = kRegionStateNone;
        region->m_nSecondIndex = -1;
      }
      ShowSelectionAndRepaint();
      return true;
    }
    case VK_LEFT:
    case VK_RIGHT: {
      if (region == nullptr) return true;
      const int second = region->m_nSecondIndex;
      // The reference alternates between the two ends of the wall. For wall 3 these are vertices 2
      // and 3: left turns 3 into 2 and 2 into 3, and right does the same. The keys differ only
      // when the reference is at neither end: left then chooses 3 and right chooses 2.
      if (key == VK_LEFT)
        region->m_nSelectedItem = region->m_nSelectedItem == second ? second - 1 : second;
      else
        region->m_nSelectedItem = region->m_nSelectedItem == second - 1 ? second : second - 1;
      ShowSelectionAndRepaint();
      return true;
    }
    default:
      return false;
  }
}

// Esc asks the tile pane to close itself by a posted message. In the tile step the key is used up
// even when no pane is open.
bool CKOVView::OnKeyDown_PaneMode(int key, int, int) {
  if (key == VK_ESCAPE && m_state.promptStep == kStepTileGrid) {
    if (IsPaneOpen(m_panes.tileSetting)) PostMessageTo(m_panes.tileSetting->Window(), WM_CLOSE, 0, 0);
    return true;
  }
  return false;
}

// --- Clicks of the placement steps ---------------------------------------------------------------

bool CKOVView::ClickPlacement(int keyFlags) {
  // A freehand mode above 0 means the pane is waiting for a point, so the click supplies a value
  // instead of choosing a wall.
  const bool symbolWaiting = IsPaneOpen(m_panes.newSymbol) && m_panes.newSymbol->freehandMode > 0;
  const bool stairsWaiting = IsPaneOpen(m_panes.stairs) && m_panes.stairs->freehandMode > 0;
  const bool beamWaiting = IsPaneOpen(m_panes.beam) && m_panes.beam->freehandMode > 0;
  if (symbolWaiting || stairsWaiting || beamWaiting) {
    // The comparison is exact: with Ctrl held as well, the click is treated as an ordinary
    // placement.
    if (symbolWaiting && keyFlags == (MK_LBUTTON | MK_SHIFT)) return PickSymbolAtCursor();
    CPrecisionPoint at;
    ScreenToWorld(m_nav.cursor, at);
    // Grid snap comes before the snap to the outline; the two are never combined.
    if (m_pDoc != nullptr && m_pDoc->m_bGridSnap == 1) {
      at.x = SnapToSpacing(at.x, m_pDoc->m_dMajorGrid);
      at.y = SnapToSpacing(at.y, m_pDoc->m_dMajorGrid);
    } else if (m_capture.snapMode == 1) {
      SnapToAreaOutline(at);
    }
    FreehandPlacement(at);
    return true;
  }
  // A beam being edited is left out of the next test, so its clicks go to PickWallForMode even
  // during an interrupted capture.
  const bool beamEditing = m_panes.beam != nullptr && m_panes.beam->editing != 0;
  if (m_state.saved2.promptStep == kStepPlaceWalls && m_state.saved2.mode == kModeAddingRoom && !beamEditing) {
    NearestWall();
    return true;
  }
  // The click is the placement's, whether or not a wall was found under it.
  PickWallForMode(1);
  return true;
}

bool CKOVView::ClickTilePane() {
  return OnTilePaneClick();
}

// Moves the tile pane to the room under the cursor. False means that no room was hit, and the
// earlier region then keeps its selection.
bool CKOVView::OnTilePaneClick() {
  // While the pane is busy the click is swallowed, so the region cannot change under it.
  if (m_panes.tileSetting != nullptr && m_panes.tileSetting->busy != 0) return true;
  // Has to be taken before the search below, which may change the current region.
  CRegion* previous =
      m_regions.current != nullptr && IsRegionInDocument(m_regions.current) ? m_regions.current : nullptr;
  if (FindRoomAtCursorRegion() == nullptr || m_regions.current == nullptr) return false;
  m_regions.previous = previous;
  // This also runs when the same region is clicked again; its state is set anew further down.
  if (previous != nullptr) {
    previous->m_nSelectedItem = -1;
    previous->m_nSecondIndex = -1;
    previous->m_nCurrent = 0;
    previous->m_nState = kRegionStateNone;
  }
  CRegion* region = m_regions.current;
  // A region made by a grid leads back to the region it came from, so that the pane works on the
  // source. If the source is not found, the clicked region is kept.
  if (region->m_nGridRegion == 1 && region->m_nSourceRegionId >= 0)
    if (CRegion* source = FindRegionById(region->m_nSourceRegionId)) m_regions.current = region = source;
  region->m_nState = kRegionStateTileGrid;
  if (IsPaneOpen(m_panes.tileSetting)) {
    TileSettingPane& pane = *m_panes.tileSetting;
    // While settings are being edited they move along with the click: the region left behind loses
    // its tile rooms and the new one gets the grid. Clicking the same region again does not remove
    // its rooms here.
    if (pane.editState != 0) {
      if (previous != nullptr && previous != region && previous->m_pGrid != nullptr)
        previous->m_pGrid->RemoveTileRooms();
      pane.UpdateData(false);
      pane.LoadFromGrid(*region);
      pane.ApplyToGrid(*region);
    } else {
      // A grid already converted has these two controls switched off; a region without a grid
      // counts as not converted.
      const bool converted = region->m_pGrid != nullptr && region->m_pGrid->m_bConverted != 0;
      pane.EnableControl(4, !converted);
      pane.EnableControl(1327, !converted);
      pane.LoadFromGrid(*region);
    }
  }
  RedrawNewCurrentRegion();
  InvalidateAll();
  return true;
}

bool CKOVView::ClickPhotoPane(const ScreenPoint& point) {
  if (!IsPaneOpen(m_panes.photo)) return false;
  // Without the capture timer the click selects a photo and is finished. With it, only the cursor
  // is stored, and false lets the caller carry on with the click.
  if (!m_panes.photo->captureTimerRunning) {
    PickPhotoAtCursor();
    return true;
  }
  // The live picture places a camera where the user clicked (the photo tool's placement).
  m_nav.cursor = point;
  return false;
}

// --- Freehand placement ----------------------------------------------------------------------

void CKOVView::FreehandPlacement(const CPrecisionPoint& point, bool measured) {
  // Turns the point into a value for the focused field of each open pane that is waiting for one,
  // or of any open pane if the point was measured. The value goes into the field and then into the
  // last item of the current region. Without a current region in the document nothing happens.
  CRegion* region = m_regions.current != nullptr && IsRegionInDocument(m_regions.current) ? m_regions.current : nullptr;
  if (region == nullptr) return;
  const CPrecisionPointArray& vertices = region->m_vertices;
  // Height of the point over a floor marker: a point at 2.5 over a marker at 1.2 gives 1.3. It
  // returns false without markers, and each caller decides what that means.
  auto levelOf = [&](bool first, double& level) {
    const CPrecisionPointArray& markers = region->m_floorLevelMarkers;
    if (markers.IsEmpty()) return false;
    level = point.z - (first ? markers.GetAt(0)->z : markers.GetLast()->z);
    return true;
  };

  // Symbols.
  if (IsPaneOpen(m_panes.newSymbol) && (m_panes.newSymbol->freehandMode > 0 || measured)) {
    NewSymbolPane& pane = *m_panes.newSymbol;
    CPlacedSymbol* symbol = !region->m_placedSymbols.IsEmpty() ? region->m_placedSymbols.GetLast() : nullptr;
    if (symbol != nullptr && WallIsValid(*region, symbol->m_nReferenceVertex, symbol->m_nWall)) {
      // The member is read back from the field, so it holds the rounded number: a measure of
      // 1.23456 is stored as 1.235.
      auto put = [&](int field, double value, double& member) {
        pane.SetControlText(field, FormatField(value));
        member = FieldValue(pane.ControlText(field));
      };
      auto place = [&](int field) {
        switch (field) {
          case kFieldPlacement:
            put(field, symbol->OffsetAlongWall(point, vertices), symbol->m_dPlacement);
            return true;
          case kFieldOffset:
            put(field, symbol->OffsetFromWall(point, vertices), symbol->m_dOffset);
            return true;
          case kFieldWidth:
            // The width counts from the symbol's near side, so the offset must be set first. A
            // point 0.9 off the wall with an offset of 0.3 gives 0.6.
            put(field, symbol->OffsetFromWall(point, vertices) - symbol->m_dOffset, symbol->m_dWidth);
            return true;
          case kFieldLength: {
            // Measured from the placement: a point 2.5 along the wall with a placement of 1.0
            // gives a length of 1.5.
            put(field, symbol->OffsetAlongWall(point, vertices) - symbol->m_dPlacement, symbol->m_dLength);
            const CSymbol* library = pane.librarySymbol;
            // For these symbols the width follows the length in the library's proportions: with a
            // native length of 2.0 and width of 1.0, a length of 3.0 sets the width to 1.5. The
            // size is tested before the sixth character is read, and a native length of zero is
            // excluded because it is the divisor.
            if (library != nullptr && library->m_strFieldCode.size() >= 6 && library->m_strFieldCode[5] == '0' &&
                library->m_dNativeLength != 0.0)
              put(kFieldWidth, symbol->m_dLength * library->m_dNativeWidth / library->m_dNativeLength,
                  symbol->m_dWidth);
            return true;
          }
          case kFieldBase:
          case kFieldTop: {
            double level = 0.0;
            // Without a floor level the height has no base, so the symbol keeps its old value and
            // the user is told why.
            if (!levelOf(false, level)) {
              ShowMessage(field == kFieldBase ? kBaseNeedsFloor : kTopNeedsFloor);
              return false;
            }
            put(field, level, field == kFieldBase ? symbol->m_dBaseHeight : symbol->m_dTopHeight);
            return true;
          }
          default:
            return false;
        }
      };
      const int field = pane.focusedField;
      // Mode 2 takes a second value from the same point, but only if the first was set.
      if (place(field) && pane.freehandMode == 2) {
        if (field == kFieldPlacement) place(kFieldOffset);
        if (field == kFieldBase) place(kFieldTop);
      }
      pane.UpdateData(true);
    }
    // After a measurement the focus returns to the pane, so that entry can go on there.
    if (measured) pane.FocusPane();
  }

  // Stairs.
  if (IsPaneOpen(m_panes.stairs) && (m_panes.stairs->freehandMode > 0 || measured)) {
    StairsPane& pane = *m_panes.stairs;
    CStair* stairs = !region->m_stairs.IsEmpty() ? region->m_stairs.GetLast() : nullptr;
    if (stairs != nullptr && WallIsValid(*region, stairs->m_nReferenceVertex, stairs->m_nWall)) {
      const CPlacedSymbol wall = WallReferenceOf(stairs->m_nReferenceVertex, stairs->m_nWall);
      auto put = [&](int field, double value, double& member) {
        pane.SetControlText(field, FormatField(value));
        member = FieldValue(pane.ControlText(field));
      };
      auto place = [&](int field) {
        double level = 0.0;
        switch (field) {
          case kFieldStairsPlacement:
            put(field, wall.OffsetAlongWall(point, vertices), stairs->m_dPlacement);
            return true;
          case kFieldLength:
            put(field, wall.OffsetAlongWall(point, vertices) - stairs->m_dPlacement, stairs->m_dLength);
            return true;
          case kFieldOffset:
            put(field, wall.OffsetFromWall(point, vertices), stairs->m_dOffset);
            return true;
          case kFieldWidth:
            put(field, wall.OffsetFromWall(point, vertices) - stairs->m_dOffset, stairs->m_dWidth);
            return true;
          case kFieldStartLevel:
          case kFieldEndLevel:
            // Unlike symbols, stairs do not refuse here: without a floor marker the level becomes
            // 0.
            if (!levelOf(false, level)) level = 0.0;
            put(field, level, field == kFieldStartLevel ? stairs->m_dStartLevel : stairs->m_dEndLevel);
            return true;
          default:
            return false;
        }
      };
      const int field = pane.focusedField;
      // In mode 2 the start level brings the end level with it; other stair fields are set alone.
      if (place(field) && pane.freehandMode == 2 && field == kFieldStartLevel) place(kFieldEndLevel);
      pane.UpdateData(true);
    }
    if (measured) pane.FocusPane();
  }

  // Beams: the beam being entered is the region's last.
  if (IsPaneOpen(m_panes.beam) && (m_panes.beam->freehandMode > 0 || measured)) {
    BeamPane& pane = *m_panes.beam;
    CBeam* beam = !region->m_beams.IsEmpty() ? region->m_beams.GetLast() : nullptr;
    if (beam != nullptr) {
      const int field = pane.focusedField;
      // The region is a parameter because the two ends of a beam can lie in different regions. An
      // invalid wall returns false, and field and beam then stay unchanged.
      auto alongWall = [&](const CRegion& owner, int referenceVertex, int wall, double& value) {
        if (!WallIsValid(owner, referenceVertex, wall)) return false;
        value = WallReferenceOf(referenceVertex, wall).OffsetAlongWall(point, owner.m_vertices);
        return true;
      };
      double value = 0.0;
      if (field == kFieldBeamEnd) {
        CBeamEnd* end = beam->m_pEnd;
        // The region of the far end is kept as a pointer and may be gone from the document, so it
        // is checked before its vertices are used.
        if (end != nullptr && end->m_pRegion != nullptr && IsRegionInDocument(end->m_pRegion) &&
            alongWall(*end->m_pRegion, end->m_nEndVertex, end->m_nEndWall, value)) {
          pane.endText = FormatField(value);
          pane.SetControlText(field, pane.endText);
          end->m_dEndDistance = FieldValue(pane.endText);
        }
      } else if (field == kFieldWidth) {
        CLine beamLine, startWall, endWall;
        beam->GetOutlineLines(beamLine, startWall, endWall);
        // The point marks one side of the beam, and its distance to the beam's line is half the
        // width: 0.15 away gives 0.3.
        value = 2.0 * beamLine.DistanceToPoint(point);
        pane.widthText = FormatField(value);
        pane.SetControlText(field, pane.widthText);
        beam->m_dWidth = FieldValue(pane.widthText);
      } else if (field == kFieldTop) {
        const CPrecisionPointArray& markers = region->m_floorLevelMarkers;
        // Beams measure from the region's first floor marker and take 0 if there is none.
        value = markers.IsEmpty() ? 0.0 : point.z - markers.GetAt(0)->z;
        pane.depthText = FormatField(value);
        pane.SetControlText(field, pane.depthText);
        beam->m_dUnderside = FieldValue(pane.depthText);
      } else if (beam->m_pOwner != nullptr &&
                 alongWall(*beam->m_pOwner, beam->m_nStartVertex, beam->m_nStartWall, value)) {
        // Any field not handled above ends up here, so the value is written to the start field by
        // its own id and not by the focused one.
        pane.startText = FormatField(value);
        pane.SetControlText(kFieldBeamStart, pane.startText);
        beam->m_dStartDistance = FieldValue(pane.startText);
      }
      // The beam is laid out again from its new values in place: rebuilding it through the
      // pane's preview would delete the beam being entered.
      if (m_pDoc != nullptr) beam->ComputeFromWalls(m_pDoc->m_rooms);
      pane.UpdateData(true);
    }
    if (measured) pane.FocusPane();
  }
  // Runs even if no pane took the point.
  ShowSelectionAndRepaint();
}

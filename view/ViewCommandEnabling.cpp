// Which commands are enabled: every mode (in some modes the prompt step or the open pane too)
// chooses one fixed list of command ids (ModeTables.cpp), and a command of the view's update map
// is enabled exactly when its id is in that list. The toggles also get their check marks here.

#include <algorithm>

#include "platform/gui/CommandRegistry.h"
#include "view/KOVView.h"

CommandContext CKOVView::CurrentCommandContext() const {
  CommandContext c;
  c.mode = m_state.mode;
  c.promptStep = m_state.promptStep;
  c.documentHasSymbols = m_pDoc != nullptr && !m_pDoc->m_symbols.IsEmpty();
  c.symbolPaneOpen = IsPaneOpen(m_panes.newSymbol);
  c.stairsPaneOpen = IsPaneOpen(m_panes.stairs);
  c.selectRoomsPaneOpen = SelectRoomsPaneVisible();
  c.beamPaneOpen = IsPaneOpen(m_panes.beam);
  // A pane in its edit state waits for the pick of the item it edits.
  c.symbolPaneWaitsForPick =
      c.symbolPaneOpen && m_panes.newSymbol->editFlag == 1 && !m_panes.newSymbol->IsControlEnabled(1018);
  c.stairsPaneWaitsForPick =
      c.stairsPaneOpen && m_panes.stairs->editFlag == 1 && !m_panes.stairs->IsControlEnabled(1099);
  c.beamPaneWaitsForPick = c.beamPaneOpen && m_panes.beam->editing == 1 && m_panes.beam->entryCounter == 0;
  return c;
}

bool CKOVView::IsCommandEnabledInMode(int commandId) {
  // Back in Ready the undo of wall capture is over: its copy of the region goes.
  if (m_state.mode == kModeReady && m_regions.undo) {
    m_regions.undo->DeleteAll(false);
    m_regions.undo.reset();
  }
  return IsCommandInModeList(CurrentCommandContext(), commandId);
}

void CKOVView::OnUpdateModeCommand(int commandId, CommandState& state) {
  // A command without an action stays disabled whatever the mode says.
  state.enabled = state.enabled && IsCommandEnabledInMode(commandId);
}

namespace {

void Check(CommandState& state, bool checked) {
  state.checkable = true;
  state.checked = checked;
}

}  // namespace

void CKOVView::OnUpdateVirtualComPort(CommandState& state) {
  OnUpdateModeCommand(ID_CHK_VRTULPORT, state);
  Check(state, AppSettings().m_ConnectionType == 0);
}

// The freehand check marks follow the open symbol, stairs or beam pane; with none of them open
// (and until they exist) no mark is set.
void CKOVView::OnUpdateFreehandOff(CommandState& state) {
  OnUpdateModeCommand(ID_FREEHAND_OFF, state);
}

void CKOVView::OnUpdateFreehandOffWall(CommandState& state) {
  OnUpdateModeCommand(ID_FREEHAND_OFFWALL, state);
}

void CKOVView::OnUpdateFreehandOnWall(CommandState& state) {
  OnUpdateModeCommand(ID_FREEHAND_ONWALL, state);
}

void CKOVView::OnUpdateSnapToWallCorner(CommandState& state) {
  OnUpdateModeCommand(ID_FREEHAND_SNAPTO_WALLCORNER, state);
  Check(state, m_capture.snapMode == 1);
}

void CKOVView::OnUpdateHideSymbols(CommandState& state) {
  OnUpdateModeCommand(IDC_HIDE_SYMBOLS, state);
  Check(state, m_pDoc != nullptr && m_pDoc->m_bHideSymbols == 1);
}

void CKOVView::OnUpdateTriggerAtDisto(CommandState& state) {
  OnUpdateModeCommand(ID_INSTRUMENT_DISTO_TRIGGER_AT_DISTO, state);
  Check(state, m_capture.triggerAtMeter != 0);
}

void CKOVView::OnUpdateTriggerAtLogger(CommandState& state) {
  OnUpdateModeCommand(ID_INSTRUMENT_DISTO_TRIGGER_AT_LOGGER, state);
  Check(state, m_capture.triggerAtMeter == 0);
}

void CKOVView::OnUpdatePlaneLineStyleOff(CommandState& state) {
  OnUpdateModeCommand(ID_PLANE_LINE_STYLE_OFF, state);
  Check(state, m_capture.newLineStyle == 0);
}

void CKOVView::OnUpdatePlaneLineStyleOn(CommandState& state) {
  OnUpdateModeCommand(ID_PLANE_LINE_STYLE_ON, state);
  Check(state, m_capture.newLineStyle != 0);
}

void CKOVView::OnUpdateTurnOn3DDisto(CommandState& state) {
  Check(state, DistoSwitchedOn());
  OnUpdateModeCommand(ID_TURN_ON_3D_DISTO, state);
}

void CKOVView::OnUpdateAutoZoom(CommandState& state) {
  OnUpdateModeCommand(IDC_KEEP_CENTER, state);
  Check(state, m_pDoc != nullptr && m_pDoc->m_bAutomaticZoom == 1);
}

void CKOVView::OnUpdateSnapGrid(CommandState& state) {
  OnUpdateModeCommand(IDC_SNAPGRID, state);
  Check(state, m_pDoc != nullptr && m_pDoc->m_bGridSnap == 1);
}

void CKOVView::OnUpdateView3D(CommandState& state) {
  OnUpdateModeCommand(ID_VIEW3D, state);
  Check(state, m_pDoc != nullptr && m_pDoc->m_nDisplayMode == kDisplay3D);
}

void CKOVView::OnUpdateViewPlan(CommandState& state) {
  OnUpdateModeCommand(ID_VIEWPLAN, state);
  Check(state, m_pDoc != nullptr && m_pDoc->m_nDisplayMode != kDisplay3D);
}

bool CKOVView::IsModeGatedCommand(int commandId) {
  // The commands of the view's update map: every id of the lists.
  static const std::vector<int> ids = [] {
    std::vector<int> all;
    for (CommandList list :
         {CommandList::full, CommandList::threeD, CommandList::zoom, CommandList::pick, CommandList::file,
          CommandList::placement, CommandList::capture, CommandList::captureText, CommandList::path, CommandList::view,
          CommandList::adjust, CommandList::selection, CommandList::measuredPoint, CommandList::transform})
      all.insert(all.end(), CommandIds(list).begin(), CommandIds(list).end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
  }();
  return std::binary_search(ids.begin(), ids.end(), commandId);
}

std::function<void(CommandState&)> CKOVView::UpdateRuleFor(int commandId) {
  switch (commandId) {
    case ID_CHK_VRTULPORT:
      return [this](CommandState& s) { OnUpdateVirtualComPort(s); };
    case ID_FREEHAND_OFF:
      return [this](CommandState& s) { OnUpdateFreehandOff(s); };
    case ID_FREEHAND_OFFWALL:
      return [this](CommandState& s) { OnUpdateFreehandOffWall(s); };
    case ID_FREEHAND_ONWALL:
      return [this](CommandState& s) { OnUpdateFreehandOnWall(s); };
    case ID_FREEHAND_SNAPTO_WALLCORNER:
      return [this](CommandState& s) { OnUpdateSnapToWallCorner(s); };
    case IDC_HIDE_SYMBOLS:
      return [this](CommandState& s) { OnUpdateHideSymbols(s); };
    case ID_INSTRUMENT_DISTO_TRIGGER_AT_DISTO:
      return [this](CommandState& s) { OnUpdateTriggerAtDisto(s); };
    case ID_INSTRUMENT_DISTO_TRIGGER_AT_LOGGER:
      return [this](CommandState& s) { OnUpdateTriggerAtLogger(s); };
    case ID_PLANE_LINE_STYLE_OFF:
      return [this](CommandState& s) { OnUpdatePlaneLineStyleOff(s); };
    case ID_PLANE_LINE_STYLE_ON:
      return [this](CommandState& s) { OnUpdatePlaneLineStyleOn(s); };
    case ID_TURN_ON_3D_DISTO:
      return [this](CommandState& s) { OnUpdateTurnOn3DDisto(s); };
    case IDC_KEEP_CENTER:
      return [this](CommandState& s) { OnUpdateAutoZoom(s); };
    case IDC_SNAPGRID:
      return [this](CommandState& s) { OnUpdateSnapGrid(s); };
    case ID_VIEW3D:
      return [this](CommandState& s) { OnUpdateView3D(s); };
    case ID_VIEWPLAN:
      return [this](CommandState& s) { OnUpdateViewPlan(s); };
    default:
      if (!IsModeGatedCommand(commandId)) return {};
      return [this, commandId](CommandState& s) { OnUpdateModeCommand(commandId, s); };
  }
}

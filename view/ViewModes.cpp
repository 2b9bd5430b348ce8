// Modes and prompt steps: what the user is doing and which step of it comes next. Entering a mode
// charges the time spent in the old one to the current region, starts or stops the laser meter's
// reader around room capture, decides whether symbols show, and sets the ribbon context, the
// first step and the texts of the left pane (the tables are in ModeTables.cpp).

#include "instruments/MeterReader.h"
#include "platform/core/Prompt.h"
#include "platform/core/Tick.h"
#include "view/KOVView.h"
#include "view/LaserMeterLink.h"

namespace {

// How long leaving capture waits for the reader thread to end.
constexpr int kReaderStopTimeoutMs = 1000;

bool TakesTimeWithSymbolsShown(int mode) {
  return mode == kModeAddHeightMarker || mode == kModeAddStairs || mode == kModeAddSymbol || mode == kModeEdit ||
         mode == kModeAddBeam;
}

// Shown at rest while the elevation display is on: it draws nothing until sections can be built,
// so the user learns where they are and the way back.
constexpr const char* kElevationPrompt =
    "Elevation display: no section to show yet\r\nView tab > Plan returns to the plan";

}  // namespace

void CKOVView::ShowRestingPrompt() {
  ShowPromptText(m_pDoc != nullptr && m_pDoc->m_nDisplayMode == kDisplayElevation ? kElevationPrompt : "");
}

void CKOVView::SetMode(int mode) {
  const int old = m_state.mode;
  // 1. Leaving the adjust and transform modes takes their context tabs away.
  if (mode != old && (old == kModeAdjustingRoom || old == kModeTransformRoom)) Shell().SetRibbonContext(1);

  // A capture that starts or ends is a new session before the reader starts for it, so that
  // the reader's words carry the session they belong to.
  NoteCaptureModeChange(old, mode);

  // 2. The reader thread of the meters that send their readings by themselves runs while a room
  // is captured.
  LaserMeterLink* meter = Shell().LaserMeter();
  if (meter != nullptr && SendsReadingsItself(meter->MeterType()) &&
      !(old == kModeAddingRoom && mode == kModeAddingRoom)) {
    if (mode == kModeAddingRoom) {
      if (meter->IsConnected() && m_state.promptStep != 1) StartBluetoothHandler();
    } else if ((old == kModeAddingRoom || old == kModeAddingPath) && meter->IsReading()) {
      // A reader that does not end in time is left; the mode changes all the same.
      meter->StopReader(kReaderStopTimeoutMs);
    }
  }

  // 3. Symbols show in the modes that place or edit them.
  m_state.symbolsHidden = TakesTimeWithSymbolsShown(mode) ? false : (m_pDoc != nullptr && m_pDoc->m_bHideSymbols != 0);

  // 4. The time spent in the old mode goes to the current region. It is charged before any new
  // start time is taken, so that entering a symbol mode from capture keeps the capture time.
  if (CRegion* region = m_regions.current) {
    const std::uint32_t spent = GetTickCount32() - m_state.modeStartTime;
    switch (TimeCounterForMode(old)) {
      case 1:
        region->m_nTime1 += static_cast<int>(spent);
        break;
      case 2:
        region->m_nTime2 += static_cast<int>(spent);
        break;
      case 3:
        region->m_nTime3 += static_cast<int>(spent);
        break;
      default:
        break;
    }
  }

  // 5. The new mode's entry: time, ribbon, first step, text.
  const ModeEntry entry = ModeEntryFor(mode);
  if (entry.takesTime || TakesTimeWithSymbolsShown(mode)) m_state.modeStartTime = GetTickCount32();
  if (entry.ribbon != 0) Shell().SetRibbonContext(entry.ribbon);
  // Zoom to window interrupts the work unless a zoom or pan already did.
  if (mode == kModeZoomToWindow && m_state.promptStep != kStepRealtimeZoom && m_state.promptStep != kStepPan)
    SaveMode2();
  if (entry.firstStep >= 0) SetPrompt(entry.firstStep);
  if (entry.textId != 0) ShowModeText(StringTableText(entry.textId));

  // 6. Stored last: SetPrompt ran while the old mode was still the mode.
  m_state.mode = mode;
}

void CKOVView::SetPrompt(int step) {
  if (step == kStepNone) {
    ShowRestingPrompt();
    if (CRegion* region = m_regions.current) {
      region->m_nSelectedItem = -1;
      region->m_nSecondIndex = -1;
      region->m_nCurrent = 0;
      // The normal pass then leaves the room out of the static layer.
      if (m_pDoc != nullptr) m_pDoc->m_nExcludedRooms[0] = GetRoomIndex(region);
    }
  } else if (step == kStepPlacePath) {
    ShowPromptText(PromptEntryFor(step).text);
    LaserMeterLink* meter = Shell().LaserMeter();
    if (meter != nullptr && meter->IsConnected() && m_state.promptStep != 1) StartBluetoothHandler();
    if (CRegion* region = m_regions.current) {
      region->m_nSelectedItem = -1;
      region->m_nCurrent = 0;
    }
  } else {
    if (step == kStepPlaceText || step == kStepPlaceCeilingMarker || step == kStepPlaceFloorMarker)
      m_state.symbolsHidden = false;
    const PromptEntry prompt = PromptEntryFor(step);
    if (prompt.shows) {
      if (prompt.textId != 0)
        ShowPromptId(prompt.textId);
      else
        ShowPromptText(prompt.text);
    }
  }
  m_state.promptStep = step;
}

void CKOVView::SaveMode() {
  m_state.saved = ModeSlot{m_state.mode, m_state.promptStep};
}

void CKOVView::RestoreMode() {
  const ModeSlot slot = m_state.saved;
  SetMode(slot.mode);
  SetPrompt(slot.promptStep);
}

void CKOVView::SaveMode2() {
  m_state.saved2 = ModeSlot{m_state.mode, m_state.promptStep};
}

void CKOVView::RestoreMode2() {
  const ModeSlot slot = m_state.saved2;
  SetMode(slot.mode);
  SetPrompt(slot.promptStep);
}

void CKOVView::ShowCoordinates(const std::string& text) {
  Shell().ShowCoordinates(text);
}

void CKOVView::ShowPromptId(int stringId) {
  if (stringId == 0) return;
  ShowPromptText(StringTableText(stringId));
}

void CKOVView::ShowPromptText(const std::string& text) {
  Shell().ShowPromptText(text);
}

void CKOVView::ShowModeText(const std::string& text) {
  Shell().ShowModeText(text);
}

void CKOVView::StartBluetoothHandler() {
  LaserMeterLink* meter = Shell().LaserMeter();
  if (meter == nullptr || !SendsReadingsItself(meter->MeterType())) return;
  meter->StartReader();
}

void CKOVView::StopBluetoothHandler() {
  LaserMeterLink* meter = Shell().LaserMeter();
  if (meter == nullptr || !SendsReadingsItself(meter->MeterType()) || !meter->IsReading()) return;
  if (!meter->StopReader(kReaderStopTimeoutMs)) ShowMessage(kReaderStopTimeoutMessage);
}

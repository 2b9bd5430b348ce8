// Modes and prompt steps: what the user is doing and which step of it comes next. This holds the
// parts navigation and the view's panes need; room capture adds its modes' side effects.

#include <map>

#include "app/HelpView.h"
#include "app/KOVApp.h"
#include "app/SplitterFrame.h"
#include "platform/core/Text.h"
#include "platform/gui/ProgramText.h"
#include "view/KOVView.h"

namespace {

struct ModeEntry {
  const char* text;  // null: the mode shows no text
  int ribbon;        // 0: the ribbon context stays
  int firstStep;     // -1: the prompt step stays
};

// The modes that set a prompt step or show a name on entry.
const std::map<int, ModeEntry>& Modes() {
  static const std::map<int, ModeEntry> modes = {
      {0, {"Ready", 1, 0}},
      {2, {"Adding room", 4, 49}},
      {3, {"Adding path", 5, 60}},
      {4, {"Adjusting room", 2, 78}},
      {5, {"Add height marker", 0, 76}},
      {6, {"Add vertex", 0, 21}},
      {7, {"\nAdd Stairs", 7, 14}},
      {8, {"Add symbol", 6, 14}},
      {9, {"Adding path", 0, 24}},
      {10, {"Transform room", 3, 53}},
      {11, {"Ready", 1, 36}},
      {12, {"Edit", 0, -1}},
      {13, {"Match angle", 0, 46}},
      {14, {"Zoom", 0, 2}},
      {15, {"Pan", 0, 3}},
      {16, {"Zoom to Window", 0, 4}},
      {17, {nullptr, 0, 5}},
      {22, {"Ready", 0, 86}},
      {23, {"Ready", 0, 87}},
      {25, {"Add Beam", 9, 14}},
      {26, {nullptr, 0, 51}},
      {28, {"Ready", 0, 54}},
      {30, {"Ready", 0, 25}},
  };
  return modes;
}

// The prompt texts of the steps this view shows itself.
const std::map<int, const char*>& Prompts() {
  static const std::map<int, const char*> prompts = {
      {2, "Drag the cursor to zoom\r\n<ESC> to end"},
      {3, "Hold the pointing device down\r\n  and drag the view"},
      {4, "Pick opposite corners of the rectangular area you wish to view"},
      {49, "Place walls\r\n<CTRL X> to END\r\n<ESC> to abandon"},
      {60, "Corner selection to add path\r\n<ENTER> when correct"},
      {78, "Select function from the menu\r\n<ESC> to end"},
  };
  return prompts;
}

// Shown at rest while the elevation display is on: it draws nothing until sections can be built,
// so the user learns where they are and the way back.
constexpr const char* kElevationPrompt =
    "Elevation display: no section to show yet\r\nView tab > Plan returns to the plan";

}  // namespace

void CKOVView::ShowRestingPrompt() {
  ShowPromptText(m_pDoc != nullptr && m_pDoc->m_nDisplayMode == 2 ? kElevationPrompt : "");
}

void CKOVView::SetMode(int mode) {
  const int old = m_nMode;
  auto* frame = m_pApp != nullptr ? m_pApp->MainFrame() : nullptr;
  if (mode != old && (old == 4 || old == 10) && frame != nullptr) frame->SetRibbonContext(1);
  const bool placesSymbols = mode == 5 || mode == 7 || mode == 8 || mode == 12 || mode == 25;
  m_bHideSymbolsNow = placesSymbols ? false : (m_pDoc != nullptr && m_pDoc->m_bHideSymbols != 0);
  const auto it = Modes().find(mode);
  if (it != Modes().end()) {
    const ModeEntry& entry = it->second;
    if (entry.ribbon != 0 && frame != nullptr) frame->SetRibbonContext(entry.ribbon);
    // Zoom to window interrupts the work unless another navigation step already did.
    if (mode == 16 && m_nPromptStep != 2 && m_nPromptStep != 3) SaveMode2();
    if (entry.firstStep >= 0) SetPrompt(entry.firstStep);
    if (entry.text != nullptr) ShowModeText(entry.text);
  }
  m_nMode = mode;
}

void CKOVView::SetPrompt(int step) {
  if (step == 0) {
    ShowRestingPrompt();
    if (m_pCurrentRegion != nullptr) {
      m_pCurrentRegion->m_nSelectedItem = -1;
      m_pCurrentRegion->m_nSecondIndex = -1;
      m_pCurrentRegion->m_nCurrent = 0;
      // The normal pass then leaves the room out of the static layer.
      if (m_pDoc != nullptr) m_pDoc->m_nExcludedRooms[0] = GetRoomIndex(m_pCurrentRegion);
    }
  } else if (step == 73 || step == 74 || step == 75) {
    m_bHideSymbolsNow = false;
  }
  const auto it = Prompts().find(step);
  if (it != Prompts().end()) ShowPromptText(it->second);
  m_nPromptStep = step;
}

void CKOVView::SaveMode() {
  m_nSavedMode = m_nMode;
  m_nSavedPromptStep = m_nPromptStep;
}

void CKOVView::RestoreMode() {
  SetMode(m_nSavedMode);
  SetPrompt(m_nSavedPromptStep);
}

void CKOVView::SaveMode2() {
  m_nSavedMode2 = m_nMode;
  m_nSavedPromptStep2 = m_nPromptStep;
}

void CKOVView::RestoreMode2() {
  SetMode(m_nSavedMode2);
  SetPrompt(m_nSavedPromptStep2);
}

void CKOVView::ShowCoordinates(const std::string& text) {
  if (CHelpView* pane = GetHelpView()) pane->SetCoordinatesText(FromProgram(text));
}

void CKOVView::ShowPromptText(const std::string& text) {
  if (CHelpView* pane = GetHelpView()) pane->SetPromptText(FromProgram(text));
}

void CKOVView::ShowModeText(const std::string& text) {
  if (CHelpView* pane = GetHelpView()) pane->SetModeText(FromProgram(text));
}

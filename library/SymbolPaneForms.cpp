/*
 * Places library symbols on the selected wall of the current region and edits placed ones. The
 * preview is itself a placed symbol in the region's list, so a changed field takes it out and puts
 * in a new one built from the fields. m_own stacks the pane's own placements, oldest first,
 * without owning them; placedCount mirrors its size, and placedSymbol with previewFlag marks the
 * preview. editFlag separates editing from adding, and followFlag lets edits reach the drawing at
 * once. PrepareOpening resets this state; OnOK and OnCancel drop the pointers, while the symbols
 * kept stay in their regions.
 */
#include "library/SymbolPaneForms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Region.h"
#include "model/Symbol.h"
#include "platform/core/Text.h"

namespace {

constexpr char kSelectWall[] = "You must select a wall";
constexpr char kNothingToUndo[] = "No symbol to undo";
constexpr char kSymbolNotFound[] = "Symbol not found. Selecting first in list";

// Numbers go back into the fields as "%-8.3lf".
std::string FieldText(double value) {
  // The text is left-justified and padded to eight characters: 2.5 becomes "2.500" and three
  // spaces. snprintf cuts a very large number at 63 characters.
  char text[64];
  std::snprintf(text, sizeof text, "%-8.3lf", value);
  return text;
}

// `lower` must be a lower-case ASCII letter, because the capital is worked out from its distance
// to 'a'.
bool Contains(const std::string& text, char lower) {
  const char upper = static_cast<char>(lower - 'a' + 'A');
  return text.find(lower) != std::string::npos || text.find(upper) != std::string::npos;
}

// The region of the document that holds the placed symbol, or null.
CRegion* RegionHolding(CKOVDoc* doc, const CPlacedSymbol* symbol) {
  // The whole document is searched, not just the current region, so that a placement can still be
  // found after the surveyor has moved to another region.
  if (doc == nullptr || symbol == nullptr) return nullptr;
  for (CRoom* room : doc->m_rooms)
    for (CRegion* region : room->m_regions)
      if (region->m_placedSymbols.Contains(symbol)) return region;
  return nullptr;
}

// With both indices at -1, RegionWithWall refuses the region until a wall is picked again, and
// StepSymbolWall starts over at the first wall.
void ClearWallSelection(CRegion& region) {
  region.m_nSelectedItem = -1;
  region.m_nSideFlag = 0;
  region.m_nState = kRegionStateNone;
  region.m_nSecondIndex = -1;
}

}  // namespace

// The letters count in either case and anywhere in the text, and the order of the tests decides
// between them: "do" is a buffered reading, not a measurement. The width field takes 'm' but not
// 'i'; the two height fields take neither.
SymbolFieldAction SymbolFieldActionOf(int fieldId, const std::string& text) {
  using namespace SymbolPaneId;
  if (Contains(text, 'o')) return SymbolFieldAction::bufferedReading;
  if (Contains(text, 'd')) return SymbolFieldAction::measure;
  const bool passesM = fieldId == kPlacement || fieldId == kLength || fieldId == kOffset || fieldId == kWidth;
  const bool passesI = fieldId == kPlacement || fieldId == kLength || fieldId == kOffset;
  if (passesM && Contains(text, 'm')) return SymbolFieldAction::stationM;
  if (passesI && Contains(text, 'i')) return SymbolFieldAction::stationI;
  return SymbolFieldAction::none;
}

// A width left at zero follows the length in the symbol's own proportion. With a default size of 3
// long and 0.5 wide, a length of 6 and no width give 6 / 3 * 0.5 = 1. A typed width is returned
// unchanged.
double SymbolWidthFor(double length, double width, const CSymbol& symbol) {
  // A symbol of another file version may come without its default size: it cannot give a
  // proportion, and the width stays as typed.
  if (std::fabs(length) > 0.0001 && std::fabs(width) < 0.001 && std::fabs(symbol.m_dNativeLength) > 0.0001)
    return length / symbol.m_dNativeLength * symbol.m_dNativeWidth;
  return width;
}

// The reverse question to SymbolWidthFor: could this width have come from the proportion? For a
// default of 3 by 0.5, a symbol of 6 by 1 follows, since 1 / 6 equals 0.5 / 3. Both lengths are
// divisors, so a zero one is answered with false first.
bool SymbolWidthFollows(double length, double width, const CSymbol& symbol) {
  if (std::fabs(length) <= 0.0001 || std::fabs(symbol.m_dNativeLength) <= 0.0001) return false;
  return std::fabs(width / length - symbol.m_dNativeWidth / symbol.m_dNativeLength) < 0.0001;
}

// Steps the selection round the n vertices, with n at least 2. A wall has end = start + 1, a
// single vertex has end = start, and a step keeps that form. With n = 4 the walls go (0,1), (1,2),
// (2,3) and back to (0,1); the vertices go (1,1), (2,2), (3,3) and back to (1,1), because the end
// index may not be 0.
void StepSymbolWall(int direction, int n, int& start, int& end) {
  // Nothing is selected yet: either direction begins at the first wall.
  if (start < 0) {
    start = 0;
    end = 1;
  } else if (direction > 0) {
    if (start == n - 1) {
      start = end = 1;
    } else if (start == n - 2 && start < end) {
      // The test start < end matters here: with n = 4, wall (2,3) is the last and wraps, but
      // vertex (2,2) still has (3,3) ahead of it.
      start = 0;
      end = 1;
    } else {
      ++start;
      ++end;
    }
  } else {
    if (start == 0) {
      start = n - 2;
      end = n - 1;
    } else if (start == 1 && end == 1) {
      start = end = n - 1;
    } else {
      --start;
      --end;
    }
  }
}

// `pending` carries the part of a notch not yet used from one call to the next, so the caller must
// keep it. Two deltas of 60 scale once, on the second; a delta of 300 scales twice and leaves 60.
double SymbolPaneWheelScale(double scale, int delta, int& pending) {
  constexpr int kNotch = 120;
  pending += delta;
  for (; pending >= kNotch; pending -= kNotch) scale *= 1.4;
  for (; pending <= -kNotch; pending += kNotch) scale *= 0.6;
  return scale;
}

// --- Fields ---------------------------------------------------------------------------------------

double NewSymbolForm::Field(int id) const {
  return CStringToDouble(ControlText(id));
}

void NewSymbolForm::SetField(int id, double value) {
  SetControlText(id, FieldText(value));
}

CRegion* NewSymbolForm::RegionWithWall(bool say) const {
  CRegion* region = CurrentRegion();
  const int n = region != nullptr ? region->m_vertices.GetSize() : 0;
  // An end index of 0 is refused as well, so callers may use the index before it. Without a region
  // n is 0 and the first test already stops the check.
  if (region == nullptr || region->m_nSelectedItem < 0 || region->m_nSelectedItem >= n || region->m_nSecondIndex < 1 ||
      region->m_nSecondIndex >= n) {
    if (say) ShowMessage(kSelectWall);
    return nullptr;
  }
  return region;
}

// Null and repeated pointers are refused, so a placement stands in m_own once and one undo step
// removes one symbol. The result tells whether it was added.
bool NewSymbolForm::Remember(CPlacedSymbol* symbol) {
  if (symbol == nullptr || std::find(m_own.begin(), m_own.end(), symbol) != m_own.end()) return false;
  m_own.push_back(symbol);
  placedCount = static_cast<int>(m_own.size());
  return true;
}

// Removes the newest of the pane's placements that is still in the drawing, and returns false when
// there is none. previewFlag is left alone, so callers test placedSymbol for null as well.
bool NewSymbolForm::TakeBackLast() {
  // A symbol the view handed over as the pane's own placement counts as one.
  if (m_own.empty() && placedCount > 0 && placedSymbol != nullptr) m_own.push_back(placedSymbol);
  // A placement that left the drawing some other way is forgotten on the way.
  while (!m_own.empty()) {
    CPlacedSymbol* last = m_own.back();
    m_own.pop_back();
    placedCount = static_cast<int>(m_own.size());
    CRegion* region = RegionHolding(Document(), last);
    if (region == nullptr) continue;
    // Delete ends the symbol's life in the region's list, so the pane's pointer to it is dropped
    // first.
    if (last == placedSymbol) placedSymbol = nullptr;
    region->m_placedSymbols.Delete(last);
    return true;
  }
  return false;
}

// The preview is taken back only when it is the newest placement; otherwise an earlier, finished
// one would be lost. If no wall is selected by then, the old preview is gone and PlaceSymbol just
// shows its message.
void NewSymbolForm::Replace() {
  if (previewFlag == 1 && placedSymbol != nullptr && !m_own.empty() && m_own.back() == placedSymbol) TakeBackLast();
  PlaceSymbol();
}

// Adds one more symbol from the fields and makes it the preview. The previous preview is not
// removed here: callers take it back first, or leave it standing as a finished placement, as OnAdd
// does.
bool NewSymbolForm::PlaceSymbol() {
  CRegion* region = RegionWithWall(true);
  if (region == nullptr) return false;
  using namespace SymbolPaneId;
  auto symbol = std::make_unique<CPlacedSymbol>();
  symbol->m_strName = ControlText(kSymbolBox).empty() ? symbolName : ControlText(kSymbolBox);
  symbol->m_nReferenceVertex = region->m_nSelectedItem;
  symbol->m_nWall = region->m_nSecondIndex;
  symbol->m_dPlacement = Field(kPlacement);
  symbol->m_bHighlight = 1;
  double length = Field(kLength);
  double width = Field(kWidth);
  if (librarySymbol != nullptr) {
    // The values are remembered as typed, before defaults fill them in. With a default of 3 by
    // 0.5, zero fields are remembered as 0 and 0 while the symbol is placed as 3 by 0.5, so the
    // next symbol again starts from "use the default".
    librarySymbol->m_dLastValues[0] = length;
    librarySymbol->m_dLastValues[1] = width;
    // A zero length stands for the default one. It is settled before the width, which may be
    // derived from it.
    if (std::fabs(length) < 0.0001) length = librarySymbol->m_dNativeLength;
    width = SymbolWidthFor(length, width, *librarySymbol);
  }
  symbol->m_dLength = length;
  symbol->m_dWidth = width;
  symbol->m_dOffset = Field(kOffset);
  symbol->m_dTopHeight = Field(kTop);
  symbol->m_dBaseHeight = Field(kBase);
  if (librarySymbol != nullptr) {
    librarySymbol->m_dLastValues[2] = symbol->m_dOffset;
    librarySymbol->m_dLastValues[3] = symbol->m_dBaseHeight;
    librarySymbol->m_dLastValues[4] = symbol->m_dTopHeight;
  }
  if (ControlText(kFloorLevel).empty()) SetControlText(kFloorLevel, "ROOM");
  symbol->m_strFloorLevel = ControlText(kFloorLevel);
  // The region's list takes over the symbol; placedSymbol is a plain pointer into that list and
  // must be cleared when the symbol is deleted.
  placedSymbol = region->m_placedSymbols.Add(std::move(symbol));
  Remember(placedSymbol);
  previewFlag = 1;
  if (CKOVDoc* doc = Document()) doc->SetModifiedFlag();
  // The vertex and wall are the ones the symbol was built from; the state and side flag are set
  // with them, so the region stays on this wall while edits follow.
  if (editFlag == 1 && followFlag == 1) {
    region->m_nSecondIndex = placedSymbol->m_nWall;
    region->m_nSelectedItem = placedSymbol->m_nReferenceVertex;
    region->m_nState = kRegionStateWallSpan;
    region->m_nSideFlag = 1;
  }
  Repaint();
  return true;
}

// --- The symbol ------------------------------------------------------------------------------------

void NewSymbolForm::ReadFieldCode() {
  // A damaged code (shorter than six characters) counts its missing fields as usable.
  const std::string code = librarySymbol != nullptr ? librarySymbol->m_strFieldCode : std::string("111111");
  // A '1' makes the field usable and any other character does not. A short code such as "101"
  // gives 1, 0, 1 and then 1 for the rest.
  for (std::size_t i = 0; i < options.size(); ++i) options[i] = i < code.size() ? (code[i] == '1' ? 1 : 0) : 1;
}

// options[i] belongs to the control kCodeOrder[i], so ReadFieldCode must have run for the current
// symbol.
void NewSymbolForm::EnableByCode() {
  using namespace SymbolPaneId;
  for (std::size_t i = 0; i < kCodeOrder.size(); ++i) {
    const int id = kCodeOrder[i];
    if (id == kPlacement) continue;  // always usable
    const bool usable = options[i] == 1;
    EnableControl(id, usable);
    // PlaceSymbol reads disabled fields too, so a leftover number must not stay in one. A disabled
    // length at zero gives the default length.
    if (!usable) SetControlText(id, "0.0");
  }
}

// The hold flag keeps what stands in the fields, so that one set of measures can serve several
// symbols.
void NewSymbolForm::FillLastUsedValues() {
  if (librarySymbol == nullptr || holdFlag == 1) return;
  using namespace SymbolPaneId;
  // This order must match the indices PlaceSymbol writes into m_dLastValues: length 0, width 1,
  // offset 2, base height 3, top height 4.
  const std::array<int, 5> fields{kLength, kWidth, kOffset, kBase, kTop};
  // A disabled field keeps the "0.0" that EnableByCode gave it.
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (IsControlEnabled(fields[i])) SetField(fields[i], librarySymbol->m_dLastValues[i]);
}

// Makes the named library symbol current and sets the fields up for it, without placing anything.
// A name not in the library falls back to the first symbol, with a message; an empty library
// changes nothing.
void NewSymbolForm::ChooseSymbol(const std::string& name) {
  CKOVDoc* doc = Document();
  if (doc == nullptr || doc->m_symbols.IsEmpty()) return;
  CSymbol* found = nullptr;
  for (CSymbol* symbol : doc->m_symbols)
    if (symbol->m_strName == name) {
      found = symbol;
      break;
    }
  if (found == nullptr) {
    found = doc->m_symbols.GetAt(0);
    ShowMessage(kSymbolNotFound);
  }
  librarySymbol = found;
  symbolName = found->m_strName;
  SetControlText(SymbolPaneId::kSymbolBox, symbolName);
  libraryFlag = 1;
  // While an edit has not been opened for input, only the name is taken over: applying the field
  // code now would enable controls too early.
  if (editFlag == 1 && fieldsEnabled == 0) {
    committedName = symbolName;
    return;
  }
  ReadFieldCode();
  EnableByCode();
  // When editing, the fields hold the measures of the symbol being edited, and last-used values
  // would overwrite them.
  if (editFlag == 0) FillLastUsedValues();
  committedName = symbolName;
}

void NewSymbolForm::ApplySymbolName() {
  const std::string typed = ControlText(SymbolPaneId::kSymbolBox);
  const std::string name = typed.empty() ? symbolName : typed;
  CKOVDoc* doc = Document();
  if (doc == nullptr) return;
  bool known = false;
  for (CSymbol* symbol : doc->m_symbols) known = known || symbol->m_strName == name;
  // An unknown name, such as one half typed, is ignored here. Passed on, it would make
  // ChooseSymbol switch to the first symbol and show its message.
  if (!known) return;
  ChooseSymbol(name);
  if (editFlag == 0 || followFlag == 1) Replace();
}

// Call with editFlag and symbolName already set, since both decide what follows. The name is
// symbolName if given, else the view's last used one if the library has it, else the first in the
// library.
void NewSymbolForm::PrepareOpening(const std::string& viewLastUsedName) {
  using namespace SymbolPaneId;
  returnFocus = 0;
  committedName.clear();
  // Only the pointers go: symbols placed earlier stay in the drawing but can no longer be undone
  // from here.
  m_own.clear();
  placedCount = 0;
  fieldsEnabled = editFlag == 0 ? 1 : 0;
  EnableControl(kDelete, editFlag == 1);
  EnableControl(kUndo, editFlag == 0);
  for (int id : kDistances)
    if (ControlText(id).empty()) SetControlText(id, "0.0");
  CKOVDoc* doc = Document();
  if (doc == nullptr || doc->m_symbols.IsEmpty()) return;
  std::string name = symbolName;
  if (name.empty()) {
    name = doc->m_symbols.GetAt(0)->m_strName;
    for (CSymbol* symbol : doc->m_symbols)
      if (!viewLastUsedName.empty() && symbol->m_strName == viewLastUsedName) name = viewLastUsedName;
  }
  // The surveyor's own hold setting is put back once ChooseSymbol is done.
  const int keepHold = holdFlag;
  holdFlag = 1;  // the fields are filled by "Apply (sym)" when adding
  ChooseSymbol(name);
  holdFlag = keepHold;
  SetControlText(kFloorLevel, "ROOM");
}

void NewSymbolForm::OnApplySymbol() {
  if (RegionWithWall(true) == nullptr || editFlag == 1) return;
  // This must come before Replace: PlaceSymbol writes the field contents into the last-used
  // values, which would then be lost before they could be shown.
  FillLastUsedValues();
  Replace();
  lastUsedName = symbolName;
  FocusControl(SymbolPaneId::kSymbolBox, true);
}

// --- Placing -------------------------------------------------------------------------------------

void NewSymbolForm::OnFieldEdited(int /*id*/) {
  // When editing without follow, a change stays in the fields and the drawn symbol is left alone.
  if (editFlag == 0 || followFlag == 1) Replace();
}

// The same exchange as Replace, with the focus given back to the field in between. When editing
// without follow, only the focus moves.
void NewSymbolForm::RefreshPlacedSymbol() {
  const bool follows = editFlag == 0 || followFlag == 1;
  if (follows && previewFlag == 1 && placedSymbol != nullptr && !m_own.empty() && m_own.back() == placedSymbol)
    TakeBackLast();
  if (focusedField != 0) FocusControl(focusedField);
  if (follows) PlaceSymbol();
}

void NewSymbolForm::PlacePreviewOnWall(CRegion* previous, CRegion& region, int referenceVertex, int wall) {
  CRegion* from = previous;
  // Worked out before PlacePreviewItem runs, because that call can change placedSymbol, and the
  // old preview must still be recognised as the last symbol of the region it leaves.
  const bool leaves = from != nullptr && from != &region && previewFlag == 1 && !(from->m_placedSymbols.IsEmpty()) &&
                      from->m_placedSymbols.GetLast() == placedSymbol;
  auto fresh = std::make_unique<CPlacedSymbol>();
  fresh->m_strName = symbolName;
  fresh->m_bHighlight = 1;
  CPlacedSymbol* before = placedSymbol;
  PlacePreviewItem(&CRegion::m_placedSymbols, placedSymbol, previewFlag, previous, region, std::move(fresh),
                   referenceVertex, wall);
  // `before` may no longer exist at this point, so it is only compared as an address.
  if (leaves) m_own.erase(std::remove(m_own.begin(), m_own.end(), before), m_own.end());
  if (placedSymbol != before) Remember(placedSymbol);
  placedCount = static_cast<int>(m_own.size());
  if (focusedField != 0) FocusControl(focusedField);
}

// Unlike OnUndo, this puts no new preview in place of what it removes.
void NewSymbolForm::UndoLastSymbol() {
  if (!TakeBackLast()) {
    ShowMessage(kNothingToUndo);
    return;
  }
  Repaint();
}

void NewSymbolForm::OnUndo() {
  // The preview goes, the placement before it goes, and the preview comes back.
  if (!TakeBackLast() || !TakeBackLast()) ShowMessage(kNothingToUndo);
  PlaceSymbol();
}

// One button with three uses. When editing, fieldsEnabled, not the label, decides between opening
// the fields and accepting the edit; when adding, the preview is fixed and a new one started.
void NewSymbolForm::OnAdd() {
  using namespace SymbolPaneId;
  CRegion* region = RegionWithWall(true);
  if (region == nullptr) return;
  if (editFlag == 1 && !m_own.empty()) {
    if (fieldsEnabled == 1) {
      // "Apply": the edited symbol stays as it is now; the pane waits for the next pick.
      EnableControl(kAdd, true);
      fieldsEnabled = 0;
      // Forgetting the accepted symbol keeps a later undo or replacement from removing it.
      m_own.clear();
      placedCount = 0;
      followFlag = 0;
      SetControlText(kAdd, "Edit");
      ClearWallSelection(*region);
      for (CPlacedSymbol* symbol : region->m_placedSymbols) symbol->m_bHighlight = 0;
      previewFlag = 0;
      placedSymbol = nullptr;
      EnableFields(0);
      Repaint();
    } else {
      // This also sets fieldsEnabled to 1, which sends the next press to the "Apply" branch.
      EnableFields(1);
      SetControlText(kAdd, "Apply");
    }
    return;
  }
  if (editFlag == 1) return;
  const CPlacedSymbolArray& list = region->m_placedSymbols;
  const int n = list.GetSize();
  // The preview still equals the placement before it, as it does right after an add, so another
  // copy is not stacked on the same spot. The focus goes to the placement field for a new
  // distance.
  if (n >= 2 && list.GetAt(n - 1)->IsEqual(*list.GetAt(n - 2))) {
    FocusControl(kPlacement, true);
    return;
  }
  // Done before PlaceSymbol, which points placedSymbol at the new preview.
  if (previewFlag == 1 && placedSymbol != nullptr) placedSymbol->m_bHighlight = 0;
  // The preview becomes a placement; a fresh preview stands on it.
  PlaceSymbol();
  if (CKOVDoc* doc = Document()) doc->SetModifiedFlag();
  FocusControl(kPlacement, true);
  lastUsedName = committedName.empty() ? symbolName : committedName;
}

// Takes out the newest placement without starting a new preview; with the wall selection cleared,
// placing needs a fresh pick.
void NewSymbolForm::OnDelete() {
  if (m_own.empty()) {
    ShowMessage(kNothingToUndo);
    return;
  }
  TakeBackLast();
  freehandMode = 0;
  previewFlag = 0;
  if (CRegion* region = CurrentRegion()) ClearWallSelection(*region);
  Repaint();
  if (editFlag == 1) {
    SetControlText(SymbolPaneId::kAdd, "Edit");
    EnableFields(0);
  }
}

void NewSymbolForm::OnExtra() {
  using namespace SymbolPaneId;
  // These fields open whatever the symbol's field code says; the placement field is not closed by
  // the code in the first place.
  for (int id : {kLength, kWidth, kOffset, kBase, kTop}) EnableControl(id, true);
  // A width in proportion is shown as zero so that it goes on following the length. With a default
  // of 3 by 0.5, a symbol of 6 by 1 changed to length 9 then becomes 1.5 wide.
  if (librarySymbol != nullptr && SymbolWidthFollows(Field(kLength), Field(kWidth), *librarySymbol))
    SetControlText(kWidth, "0.000");
}

void NewSymbolForm::OnBlank() {
  for (int id : SymbolPaneId::kDistances) SetControlText(id, "0.0");
  // Called once after the loop, so the preview is replaced once and not per field.
  OnFieldEdited(SymbolPaneId::kPlacement);
}

void NewSymbolForm::OnStepWall(int direction) {
  CRegion* region = CurrentRegion();
  // No selected wall is needed, since stepping can choose the first one, but StepSymbolWall needs
  // two vertices.
  if (region == nullptr || region->m_vertices.GetSize() < 2) return;
  if (previewFlag == 1 && placedSymbol != nullptr && !m_own.empty() && m_own.back() == placedSymbol) TakeBackLast();
  // The region's own indices are passed by reference, so this moves its selection directly.
  StepSymbolWall(direction, region->m_vertices.GetSize(), region->m_nSelectedItem, region->m_nSecondIndex);
  region->m_nState = kRegionStateWallSpan;
  region->m_nCurrent = 1;
  // After a step back, only the new preview can be taken back.
  if (direction < 0) {
    m_own.clear();
    placedCount = 0;
  }
  if (focusedField != 0) FocusControl(focusedField);
  PlaceSymbol();
}

void NewSymbolForm::OnWallOrVertex() {
  CRegion* region = RegionWithWall(true);
  if (region == nullptr) return;
  if (previewFlag == 1 && placedSymbol != nullptr && !m_own.empty() && m_own.back() == placedSymbol) TakeBackLast();
  // The wall, or the vertex that ends it.
  const int wall = region->m_nSecondIndex;
  // With wall 3, the selected index switches between 2 (the wall from 2 to 3) and 3 (vertex 3
  // alone). RegionWithWall made sure that wall is at least 1, so wall - 1 is a valid index.
  region->m_nSelectedItem = region->m_nSelectedItem == wall ? wall - 1 : wall;
  if (focusedField != 0) FocusControl(focusedField);
  PlaceSymbol();
}

bool NewSymbolForm::OnOK() {
  CRegion* region = CurrentRegion();
  // The fields are written into the preview only while it is the last symbol of the current
  // region.
  if (region != nullptr && previewFlag == 1 && placedSymbol != nullptr && !region->m_placedSymbols.IsEmpty() &&
      region->m_placedSymbols.GetLast() == placedSymbol) {
    using namespace SymbolPaneId;
    double length = Field(kLength);
    if (librarySymbol != nullptr) {
      librarySymbol->m_dLastValues[0] = length;
      if (std::fabs(length) < 0.0001) length = librarySymbol->m_dNativeLength;
    }
    placedSymbol->m_dBaseHeight = Field(kBase);
    placedSymbol->m_dTopHeight = Field(kTop);
    placedSymbol->m_dLength = length;
    placedSymbol->m_dWidth =
        librarySymbol != nullptr ? SymbolWidthFor(length, Field(kWidth), *librarySymbol) : Field(kWidth);
  }
  // Without a region n is 0, which also keeps the comparison below from using a null pointer.
  const int n = region != nullptr ? region->m_placedSymbols.GetSize() : 0;
  if (n >= 2 && region->m_placedSymbols.GetAt(n - 1)->IsEqual(*region->m_placedSymbols.GetAt(n - 2))) {
    // The preview only repeats the placement before it.
    OnCancel();
    return true;
  }
  lastUsedName = committedName.empty() ? symbolName : committedName;
  if (placedSymbol != nullptr) placedSymbol->m_bHighlight = 0;
  previewFlag = 0;
  placedSymbol = nullptr;
  m_own.clear();
  placedCount = 0;
  return true;
}

// When adding, the preview is removed and finished placements stay. When editing, nothing is
// removed or set back: the symbol stays as last drawn.
void NewSymbolForm::OnCancel() {
  if (editFlag == 0) {
    if (previewFlag == 1 && placedSymbol != nullptr && !m_own.empty() && m_own.back() == placedSymbol)
      TakeBackLast();
    else
      ShowMessage(kNothingToUndo);
  }
  if (CRegion* region = CurrentRegion())
    if (!region->m_placedSymbols.IsEmpty()) region->m_placedSymbols.GetLast()->m_bHighlight = 0;
  previewFlag = 0;
  placedSymbol = nullptr;
  m_own.clear();
  placedCount = 0;
  Repaint();
}

// --- Editing ---------------------------------------------------------------------------------------

void NewSymbolForm::BeginEditSymbol() {
  // The caller must have set placedSymbol to a symbol of the current region; otherwise nothing
  // changes.
  CRegion* region = CurrentRegion();
  if (placedSymbol == nullptr || region == nullptr || !region->m_placedSymbols.Contains(placedSymbol)) return;
  using namespace SymbolPaneId;
  // The edited symbol keeps its identity: it moves to the end of the list, where the pane edits.
  MoveToEnd(region->m_placedSymbols, placedSymbol);
  placedSymbol->m_bHighlight = 1;
  // With the edited symbol as sole entry and marked as the preview, Replace swaps it for a new one
  // and undo cannot reach the symbols around it.
  m_own.clear();
  Remember(placedSymbol);
  previewFlag = 1;
  symbolName = placedSymbol->m_strName;
  SetControlText(kSymbolBox, symbolName);
  CKOVDoc* doc = Document();
  const CSymbol* library = nullptr;
  if (doc != nullptr)
    for (const CSymbol* symbol : doc->m_symbols)
      if (symbol->m_strName == symbolName) library = symbol;
  SetField(kPlacement, placedSymbol->m_dPlacement);
  SetField(kLength, placedSymbol->m_dLength);
  // Showing a proportional width as zero lets it follow a new length.
  if (library != nullptr && SymbolWidthFollows(placedSymbol->m_dLength, placedSymbol->m_dWidth, *library))
    SetControlText(kWidth, "0.000");
  else
    SetField(kWidth, placedSymbol->m_dWidth);
  SetField(kOffset, placedSymbol->m_dOffset);
  SetField(kBase, placedSymbol->m_dBaseHeight);
  SetField(kTop, placedSymbol->m_dTopHeight);
  if (!placedSymbol->m_strFloorLevel.empty()) SetControlText(kFloorLevel, placedSymbol->m_strFloorLevel);
}

void NewSymbolForm::EnableFields(int enable) {
  using namespace SymbolPaneId;
  const bool on = enable != 0;
  for (int id : {kPlacement, kLength, kWidth, kOffset, kBase, kTop, kFloorLevel, kOk, kBlank, kExtra, kPicker,
                 kFloorRoom, kPreviousWall, kNextWall, kWallOrVertex, kDelete, kHold, kSymbolBox})
    EnableControl(id, on);
  // Switching off also closes the two buttons outside the list above; switching on does not reopen
  // them here.
  if (!on) {
    EnableControl(kAdd, false);
    EnableControl(kApplySymbol, false);
    fieldsEnabled = 0;
    return;
  }
  fieldsEnabled = 1;
  if (librarySymbol != nullptr) {
    // Applied after the general switch-on, to close the fields the symbol does not use. Unlike
    // EnableByCode it leaves their text alone, so the edited symbol's measures stay.
    ReadFieldCode();
    for (std::size_t i = 0; i < kCodeOrder.size(); ++i)
      if (kCodeOrder[i] != kPlacement) EnableControl(kCodeOrder[i], options[i] == 1);
  }
}

// Must run while the change can still be asked about the pane's pointers. placedSymbol is tested
// on its own because it need not be in m_own.
void NewSymbolForm::OnDrawingChange(const DrawingChange& change) {
  CKOVDoc* doc = Document();
  if (change.DropsItem(doc, &CRegion::m_placedSymbols, placedSymbol)) {
    placedSymbol = nullptr;
    previewFlag = 0;
  }
  // The pane forgets its own placements that go with their regions: it never takes back a
  // symbol that is no more, nor one that a restored copy put at the same address.
  m_own.erase(std::remove_if(m_own.begin(), m_own.end(),
                             [&](const CPlacedSymbol* symbol) {
                               return change.DropsItem(doc, &CRegion::m_placedSymbols, symbol);
                             }),
              m_own.end());
  placedCount = static_cast<int>(m_own.size());
}

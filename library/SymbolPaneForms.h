#pragma once
// The form of the symbol placement pane: its fields and the edits it makes to the drawing,
// without a window.
//
// While the pane adds, the symbol being set up stands in the plan as a real placed symbol at the
// end of the current region's list, the preview; every change of a field places it again. The
// pane remembers the symbols it placed itself, by identity: its Undo, Cancel and Delete take back
// only those, whatever region is current by then, and never a symbol someone placed before.

#include <array>
#include <string>
#include <vector>

#include "model/PaneForm.h"

class CPlacedSymbol;
class CRegion;
class CSymbol;

// The controls of the placement pane by their dialog ids.
namespace SymbolPaneId {
inline constexpr int kPlacement = 1018;  // "P->"
inline constexpr int kLength = 1021;     // "L->"
inline constexpr int kWidth = 1004;      // "W->"
inline constexpr int kOffset = 1005;     // "O->"
inline constexpr int kBase = 1035;       // "B->"
inline constexpr int kTop = 1036;        // "T->"
inline constexpr int kSymbolBox = 1137;
inline constexpr int kAdd = 1242;  // "Add", "Edit" or "Apply"
inline constexpr int kDelete = 1062;
inline constexpr int kUndo = 1063;
inline constexpr int kOk = 1;
inline constexpr int kFloorLevel = 1160;
inline constexpr int kFloorRoom = 1161;  // "FM"
inline constexpr int kHold = 1060;
inline constexpr int kExtra = 1153;
inline constexpr int kBlank = 1000;
inline constexpr int kNextWall = 1001;      // ">"
inline constexpr int kPreviousWall = 1002;  // "<"
inline constexpr int kWallOrVertex = 1033;  // "o---o"
inline constexpr int kPicker = 1159;        // "..." (the symbol picker)
inline constexpr int kApplySymbol = 1183;   // "Apply (sym)"
// The six distance fields in the order of the symbol's field code: Base, Length, Offset,
// Placement, Top, Width.
inline constexpr std::array<int, 6> kCodeOrder{kBase, kLength, kOffset, kPlacement, kTop, kWidth};
// The same six in the pane's order.
inline constexpr std::array<int, 6> kDistances{kPlacement, kLength, kWidth, kOffset, kBase, kTop};
}  // namespace SymbolPaneId

// What a distance field's text asks for beyond its number (the keypad's letters).
enum class SymbolFieldAction {
  none,
  bufferedReading,  // 'o'/'O': the next downloaded laser-meter reading
  measure,          // 'd'/'D': one measurement with the laser meter
  stationM,         // 'm'/'M': the view measures with the total station (key 'M')
  stationI,         // 'i'/'I': the same on the vertical plane (key 'I')
};
SymbolFieldAction SymbolFieldActionOf(int fieldId, const std::string& text);

// The width of a placement: the width typed, or, when it is left at 0 with a length given, the
// width that keeps the symbol's proportion (length over default length times default width). A
// symbol without a default length keeps the width typed.
double SymbolWidthFor(double length, double width, const CSymbol& symbol);
// Whether the width is the one the proportion gives (shown as "0.000", meaning "follows").
bool SymbolWidthFollows(double length, double width, const CSymbol& symbol);

// The region's selected wall stepped to the next (direction 1) or previous (-1) wall of a closed
// region of n vertices (the last repeats the first); start == end is the vertex alone.
void StepSymbolWall(int direction, int n, int& start, int& end);

// The view's scale after the wheel turned over the pane: every notch (120 units of the wheel's
// angle; a touchpad's fractions add up in `pending` until they make one) forward multiplies it by
// 1.4, backward by 0.6.
double SymbolPaneWheelScale(double scale, int delta, int& pending);

// The symbol placement pane.
class NewSymbolForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
  int editFlag = 0;      // 0 add, 1 edit
  int freehandMode = 0;  // 0, 1, 2
  int clickState = 0;
  int placedCount = 0;  // how many of the pane's own placements it may still take back
  int previewFlag = 0;  // 1 while the preview stands in the plan
  int libraryFlag = 0;
  int followFlag = 0;                     // in edit mode: the edited symbol follows the fields and the wall
  int fieldsEnabled = 1;                  // the distance fields and buttons are usable
  int holdFlag = 0;                       // typed distances stay when the symbol changes
  int returnFocus = 0;                    // set by the view before it writes a measured point into a field
  CPlacedSymbol* placedSymbol = nullptr;  // the preview, or the symbol being edited
  CSymbol* librarySymbol = nullptr;
  std::array<int, 6> options{};  // the six digits of the library symbol's field code
  std::string symbolName;
  std::string committedName;  // the symbol box's text when it last lost the focus
  std::string lastUsedName;   // the name the pane leaves as the view's last used symbol

  // The pane's own placements, oldest first; the last is the preview while previewFlag is set.
  const std::vector<CPlacedSymbol*>& OwnPlacements() const { return m_own; }

  // Takes over the picked symbol (placedSymbol) for editing: it moves to the end of its list
  // and the fields show it.
  virtual void BeginEditSymbol();
  // The view changed the region's selected wall: the preview (or the followed edit) goes there.
  virtual void RefreshPlacedSymbol();
  // The symbol box's text names the symbol to use.
  virtual void ApplySymbolName();
  virtual void EnableFields(int enable);
  // Takes back the pane's last own placement; "No symbol to undo" when there is none.
  virtual void UndoLastSymbol();
  // Places the preview from the fields on the current region's selected wall.
  bool PlaceSymbol();
  // The symbol being set up stands in the plan as a placed symbol at the end of the region's
  // list, on the picked wall: a new preview when the pick moved to another region (the one left
  // in the previous region goes, a symbol placed before stays), else the preview moves.
  void PlacePreviewOnWall(CRegion* previous, CRegion& region, int referenceVertex, int wall);

  // The pane's buttons and fields.
  void OnFieldEdited(int id);
  void OnAdd();
  void OnUndo();
  void OnDelete();
  void OnExtra();
  void OnFloorRoom() { SetControlText(SymbolPaneId::kFloorLevel, "ROOM"); }
  void OnBlank();
  void OnStepWall(int direction);
  void OnWallOrVertex();
  // "Apply (sym)": the first preview when the pane opens for adding.
  void OnApplySymbol();
  // Makes the named symbol current (the first of the library, with a message, when it is not
  // there): field code, usable fields and, when adding and not held, their last-used values.
  void ChooseSymbol(const std::string& name);
  // OK keeps the preview as a placement; true when the pane closes.
  bool OnOK();
  // Cancel and Esc: the preview goes.
  void OnCancel();
  // Sets the fields up for opening: the symbol, the box text, the usable fields, "ROOM".
  void PrepareOpening(const std::string& viewLastUsedName);

  void OnDrawingChange(const DrawingChange& change) override;

 protected:
  // The field's text as a number (0 for text that is none).
  double Field(int id) const;
  void SetField(int id, double value);
  // Where the placement goes: the current region's selected wall; false after "You must select
  // a wall".
  CRegion* RegionWithWall(bool say) const;
  // Removes the pane's last own placement from whichever region holds it; false when none.
  bool TakeBackLast();
  // Removes the preview when there is one (quietly) and places it again.
  void Replace();
  void ReadFieldCode();
  void EnableByCode();
  void FillLastUsedValues();
  bool Remember(CPlacedSymbol* symbol);

 private:
  std::vector<CPlacedSymbol*> m_own;
};

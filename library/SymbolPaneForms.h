#pragma once
// The form of the symbol placement pane: its fields and the edits it makes to the drawing,
// without a window.

#include <array>
#include <string>

#include "model/PaneForm.h"

class CPlacedSymbol;
class CRegion;
class CSymbol;

// The symbol placement pane.
class NewSymbolForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
  int editFlag = 0;      // 0 add, 1 edit
  int freehandMode = 0;  // 0, 1, 2
  int clickState = 0;
  int placedCount = 0;  // symbols placed in the current region
  int previewFlag = 0;
  int libraryFlag = 0;
  int followFlag = 0;  // in edit mode: the preview follows the fields
  CPlacedSymbol* placedSymbol = nullptr;
  CSymbol* librarySymbol = nullptr;
  std::array<int, 6> options{};  // the six digits of the library symbol's field code
  std::string symbolName;
  virtual void BeginEditSymbol();
  virtual void RefreshPlacedSymbol();
  virtual void ApplySymbolName();
  virtual void EnableFields(int enable);
  virtual void UndoLastSymbol();
  // The symbol being set up stands in the plan as a placed symbol at the end of the region's
  // list, on the picked wall: a new preview when the pick moved to another region (the one left
  // in the previous region goes, a symbol placed before stays), else the preview moves.
  void PlacePreviewOnWall(CRegion* previous, CRegion& region, int referenceVertex, int wall);
  void OnDrawingChange(const DrawingChange& change) override;
};

#include "library/SymbolPaneForms.h"

#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Region.h"
#include "model/Symbol.h"

void NewSymbolForm::BeginEditSymbol() {
  CRegion* region = CurrentRegion();
  if (placedSymbol == nullptr || region == nullptr) return;
  MoveToEnd(region->m_placedSymbols, placedSymbol);
  symbolName = placedSymbol->m_strName;
  SetControlText(1018, FormatPaneLength(placedSymbol->m_dPlacement));
}

void NewSymbolForm::RefreshPlacedSymbol() {
  if (focusedField != 0) FocusControl(focusedField);
}

void NewSymbolForm::ApplySymbolName() {
  CKOVDoc* doc = Document();
  if (doc == nullptr) return;
  for (CSymbol* symbol : doc->m_symbols)
    if (symbol->m_strName == symbolName) librarySymbol = symbol;
}

void NewSymbolForm::EnableFields(int enable) {
  for (int id : {1018, 1021, 1004, 1005, 1035, 1036}) EnableControl(id, enable != 0);
}

void NewSymbolForm::UndoLastSymbol() {
  if (UndoLastPlaced(CurrentRegion(), &CRegion::m_placedSymbols, placedCount)) Repaint();
}

void NewSymbolForm::PlacePreviewOnWall(CRegion* previous, CRegion& region, int referenceVertex, int wall) {
  auto fresh = std::make_unique<CPlacedSymbol>();
  fresh->m_strName = symbolName;
  PlacePreviewItem(&CRegion::m_placedSymbols, placedSymbol, previewFlag, previous, region, std::move(fresh),
                   referenceVertex, wall);
  RefreshPlacedSymbol();
}

void NewSymbolForm::OnDrawingChange(const DrawingChange& change) {
  if (change.DropsItem(Document(), &CRegion::m_placedSymbols, placedSymbol)) placedSymbol = nullptr;
}

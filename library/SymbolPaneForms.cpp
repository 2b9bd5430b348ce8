#include "library/SymbolPaneForms.h"

#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Region.h"
#include "model/Symbol.h"
#include "platform/core/Prompt.h"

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
  CRegion* region = CurrentRegion();
  if (placedCount <= 0 || region == nullptr || region->m_placedSymbols.IsEmpty()) {
    ShowMessage("No symbol to undo");
    return;
  }
  region->m_placedSymbols.DeleteAt(region->m_placedSymbols.GetSize() - 1);
  --placedCount;
  Repaint();
}

void NewSymbolForm::PlacePreviewOnWall(CRegion* previous, CRegion& region, int referenceVertex, int wall) {
  if (previous != &region) {
    if (previous != nullptr && previewFlag == 1 && !previous->m_placedSymbols.IsEmpty() &&
        previous->m_placedSymbols.GetLast() == placedSymbol)
      previous->m_placedSymbols.DeleteAt(previous->m_placedSymbols.GetSize() - 1);
    auto preview = std::make_unique<CPlacedSymbol>();
    preview->m_strName = symbolName;
    preview->m_nReferenceVertex = referenceVertex;
    preview->m_nWall = wall;
    placedSymbol = region.m_placedSymbols.Add(std::move(preview));
    previewFlag = 1;
  } else if (placedSymbol != nullptr && region.m_placedSymbols.Contains(placedSymbol)) {
    placedSymbol->m_nReferenceVertex = referenceVertex;
    placedSymbol->m_nWall = wall;
  }
  RefreshPlacedSymbol();
}

void NewSymbolForm::OnDrawingChange(const DrawingChange& change) {
  if (change.DropsItem(Document(), &CRegion::m_placedSymbols, placedSymbol)) placedSymbol = nullptr;
}

void QuickSymbolForm::LoadSymbols() {
  buttonCount = 0;
  if (CKOVDoc* doc = Document())
    for (const CSymbol* symbol : doc->m_symbols)
      if (symbol->m_bQuick != 0) ++buttonCount;
}

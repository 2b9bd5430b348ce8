#include "library/QuickSymbolForm.h"

#include "model/KOVDoc.h"
#include "model/Symbol.h"

void QuickSymbolForm::LoadSymbols() {
  buttonCount = 0;
  if (CKOVDoc* doc = Document())
    for (const CSymbol* symbol : doc->m_symbols)
      if (symbol->m_bQuick != 0) ++buttonCount;
}

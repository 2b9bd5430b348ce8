#include "library/SymbolManagerForm.h"

#include <cmath>
#include <memory>
#include <utility>

#include "model/AttributeData.h"
#include "model/Category.h"
#include "model/Symbol.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"

namespace {

// Below this a symbol's default size is taken as none: it cannot scale the preview.
constexpr double kNoSize = 1e-9;

const CCategory* LayerWithId(const CCategoryArray& layers, int id) {
  for (const CCategory* layer : layers)
    if (layer->m_nId == id) return layer;
  return nullptr;
}

const CCategory* LayerNamed(const CCategoryArray& layers, const std::string& name) {
  for (const CCategory* layer : layers)
    if (layer->m_strName == name) return layer;
  return nullptr;
}

}  // namespace

// --- Settings of one symbol -------------------------------------------------------------------

SymbolSettings SymbolSettings::Of(const CSymbol& symbol) {
  SymbolSettings s;
  s.layerName = symbol.m_strLayerName;
  s.layerId = symbol.m_nLayerId;
  s.fieldCode = symbol.m_strFieldCode;
  s.distoCode = symbol.m_strDistoCode;
  for (std::size_t i = 0; i < s.defaults.size(); ++i) s.defaults[i] = symbol.m_strDefaults[i];
  s.lengthAsWall = symbol.m_bLengthAsWall;
  s.quick = symbol.m_bQuick;
  return s;
}

void SymbolSettings::StoreInto(CSymbol& symbol) const {
  symbol.m_strLayerName = layerName;
  symbol.m_nLayerId = layerId;
  symbol.m_strFieldCode = fieldCode;
  symbol.m_strDistoCode = distoCode;
  for (std::size_t i = 0; i < defaults.size(); ++i) symbol.m_strDefaults[i] = defaults[i];
  symbol.m_bLengthAsWall = static_cast<std::uint8_t>(lengthAsWall != 0 ? 1 : 0);
  symbol.m_bQuick = quick;
}

// --- Preview, look-ups, text ------------------------------------------------------------------

SymbolPreviewLayout PreviewLayoutOf(const CSymbol& symbol) {
  SymbolPreviewLayout layout;
  const double w0 = symbol.m_dNativeWidth;
  const double l0 = symbol.m_dNativeLength;
  const double x = symbol.m_dX1 + symbol.m_dX2;
  // A symbol of another version keeps a zero size: there is nothing to scale it by.
  if (w0 > l0) {
    if (std::fabs(w0) < kNoSize) return layout;
    layout.scale = 69.0 / std::fabs(w0);
    layout.originY = static_cast<int>(83.0 - (73.0 - std::fabs(l0) * layout.scale) / 2.0);
  } else {
    if (std::fabs(l0) < kNoSize) return layout;
    layout.scale = 69.0 / std::fabs(l0);
    layout.originY = static_cast<int>(116.0 - l0 * layout.scale / 2.0);
  }
  const double originX = 46.5 - x * layout.scale / 2.0;
  const double originY = layout.originY;
  // A drawing far off its origin would put the preview nowhere near the square.
  if (!std::isfinite(originX) || std::fabs(originX) > 1e6 || std::fabs(originY) > 1e6) return SymbolPreviewLayout{};
  layout.originX = static_cast<int>(originX);
  layout.draw = true;
  return layout;
}

void RebuildSymbolCodeLookUps(const CSymbolArray& symbols, CSymbolLookUpArray& lookUps) {
  lookUps.DeleteAllElements();
  for (const CSymbol* symbol : symbols) {
    lookUps.AddLookUp(symbol->m_strName, symbol->m_strName);
    // A reading sent with the symbol's code places the symbol.
    if (!symbol->m_strDistoCode.empty() && symbol->m_strDistoCode != symbol->m_strName)
      lookUps.AddLookUp(symbol->m_strDistoCode, symbol->m_strName);
  }
}

// --- The form ---------------------------------------------------------------------------------

SymbolManagerForm::SymbolManagerForm(CSymbolArray& symbols, const CCategoryArray& layers, std::string folder,
                                     int meterType)
    : m_symbols(symbols), m_layers(layers), m_strFolder(std::move(folder)), m_nMeterType(meterType) {}

bool SymbolManagerForm::OnInitDialog() {
  m_bLayerChosen = 0;
  if (m_symbols.IsEmpty()) {
    ShowMessage("Error: No symbols loaded");
    return false;
  }
  m_layerNames.clear();
  for (const CCategory* layer : m_layers) m_layerNames.push_back(layer->m_strName);
  m_symbolNames.clear();
  for (const CSymbol* symbol : m_symbols) m_symbolNames.push_back(symbol->m_strName);
  const CSymbol& first = *m_symbols.GetAt(0);
  m_strSymbolName = first.m_strName;
  LoadSymbol(first);
  return true;
}

void SymbolManagerForm::OnSelectSymbol(const std::string& name) {
  m_strSymbolName = UpperCp1252(name);
  m_bLayerChosen = 0;
  if (const CSymbol* symbol = NamedSymbol()) LoadSymbol(*symbol);
}

void SymbolManagerForm::OnEditSymbolName(const std::string& text) {
  m_strSymbolName = UpperCp1252(text);
  m_bLayerChosen = 0;
  // Only another symbol replaces the fields: typing back to the name shown, or on past it (to
  // make a new symbol from it), keeps what was edited.
  if (const CSymbol* symbol = NamedSymbol(); symbol != nullptr && symbol->m_strName != m_strShownName)
    LoadSymbol(*symbol);
}

void SymbolManagerForm::OnSelectLayer(int index) {
  if (index < 0 || index >= static_cast<int>(m_layerNames.size())) return;
  // By name: the document's list may have been sorted since the box was filled.
  m_strLayerName = m_layerNames[static_cast<std::size_t>(index)];
  const CCategory* layer = LayerNamed(m_layers, m_strLayerName);
  m_nColour = layer != nullptr ? layer->m_nColour : 0;
  m_bLayerChosen = 1;
}

CSymbol* SymbolManagerForm::NamedSymbol() const {
  const int index = m_symbols.FindByName(UpperCp1252(m_strSymbolName));
  return index >= 0 ? m_symbols.GetAt(index) : nullptr;
}

CSymbol* SymbolManagerForm::ShownSymbol() const {
  if (CSymbol* named = NamedSymbol()) return named;
  const int index = m_symbols.FindByName(m_strShownName);
  return index >= 0 ? m_symbols.GetAt(index) : nullptr;
}

void SymbolManagerForm::LoadSymbol(const CSymbol& symbol) {
  m_strShownName = symbol.m_strName;
  if (symbol.m_strFieldCode.size() == kFieldCount)
    for (int i = 0; i < kFieldCount; ++i) m_nChecks[static_cast<std::size_t>(i)] = symbol.m_strFieldCode[i] == '1';
  m_strDistoCode = symbol.m_strDistoCode;
  for (std::size_t i = 0; i < m_strDefaults.size(); ++i) m_strDefaults[i] = symbol.m_strDefaults[i];
  m_bLengthAsWall = symbol.m_bLengthAsWall != 0 ? 1 : 0;
  m_bQuick = symbol.m_bQuick != 0 ? 1 : 0;
  const CCategory* layer = LayerWithId(m_layers, symbol.m_nLayerId);
  m_nColour = layer != nullptr ? layer->m_nColour : 0;
  m_strLayerName = layer != nullptr ? layer->m_strName : "Not Found";
}

SymbolSettings SymbolManagerForm::EditedSettings(const CSymbol& symbol) const {
  SymbolSettings s = SymbolSettings::Of(symbol);
  s.layerName = m_strLayerName;
  s.fieldCode = "000000";
  for (int i = 0; i < kFieldCount; ++i) s.fieldCode[i] = m_nChecks[static_cast<std::size_t>(i)] != 0 ? '1' : '0';
  if (const CCategory* layer = LayerNamed(m_layers, m_strLayerName)) s.layerId = layer->m_nId;
  s.distoCode = m_strDistoCode;
  s.defaults = m_strDefaults;
  s.lengthAsWall = m_bLengthAsWall;
  s.quick = m_bQuick;
  return s;
}

bool SymbolManagerForm::WriteSymbol(CSymbol& symbol, const SymbolSettings& before) {
  if (SaveSymbolFile(m_strFolder, symbol)) return true;
  // The file on disk is as it was: so is the symbol, and the fields keep the edits.
  before.StoreInto(symbol);
  return false;
}

SymbolManagerForm::ApplyResult SymbolManagerForm::OnApply() {
  m_bQuickChanged = false;
  m_strSymbolName = UpperCp1252(m_strSymbolName);
  if (CSymbol* symbol = NamedSymbol()) {
    const SymbolSettings before = SymbolSettings::Of(*symbol);
    const SymbolSettings edited = EditedSettings(*symbol);
    edited.StoreInto(*symbol);
    if (!WriteSymbol(*symbol, before)) return ApplyResult::notWritten;
    m_bQuickChanged = (before.quick != 0) != (edited.quick != 0);
    m_strShownName = symbol->m_strName;
    return ApplyResult::written;
  }

  // A new name: a copy of the symbol shown, asked for first, so that a mistyped name does not
  // leave a file behind.
  CSymbol* model = ShownSymbol();
  if (m_strSymbolName.empty() || model == nullptr) return ApplyResult::nothing;
  if (ShowMessage("Make the new symbol \"" + m_strSymbolName + "\" from \"" + model->m_strName + "\"?",
                  PromptButtons::yesNo, PromptResult::yes, PromptIcon::question) != PromptResult::yes)
    return ApplyResult::nothing;
  auto made = std::make_unique<CSymbol>();
  // Through its stored form: the copy has the model's drawing and settings, and no file yet.
  ReadSymbolFileBytes(SymbolFileBytes(*model), *made);
  made->m_strName = m_strSymbolName;
  EditedSettings(*made).StoreInto(*made);
  if (!SaveSymbolFile(m_strFolder, *made)) return ApplyResult::notWritten;
  m_bQuickChanged = made->m_bQuick != 0;
  m_strShownName = made->m_strName;
  m_symbolNames.push_back(made->m_strName);
  m_symbols.Add(std::move(made));
  return ApplyResult::created;
}

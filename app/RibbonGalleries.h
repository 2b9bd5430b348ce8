#pragma once
// The ribbon's run-time galleries: the document's layers as coloured swatches, and its symbols
// as thumbnails grouped by layer, the quick symbols first as "Recent". The images are drawn and
// kept in memory.

#include <QImage>
#include <QString>
#include <string>
#include <vector>

#include "model/Category.h"
#include "model/ColourScheme.h"
#include "model/Symbol.h"
#include "view/CommandIds.h"

class CKOVDoc;
class CRibbonManager;

// Command ids of the galleries.
inline constexpr int kLayersGalleryCommand = IDC_LAYER_LIST;
inline constexpr int kSymbolGalleryCommand = ID_ADDSYMBOL;

// The symbols in the order of the symbol gallery's items: the quick symbols (quickCount of
// them), then each layer's symbols in layer order. They belong to the document's library.
struct SymbolGalleryList {
  std::vector<CSymbol*> symbols;
  int quickCount = 0;
};

// One group of the symbol gallery; the name is in the model's 8-bit text.
struct SymbolGalleryGroup {
  std::string name;
  std::vector<CSymbol*> symbols;
};

// Rebuilds the list from the document: the quick symbols in library order, then for each layer
// the symbols whose layer name is the layer's (so a quick symbol stands in the list twice, and
// a symbol whose layer name matches no layer only among the quick ones).
void RefreshCategories(const CKOVDoc& doc, SymbolGalleryList& list);

// The groups of the list: the quick symbols (and, when the symbol after them is on the first
// quick symbol's layer, that layer's run with them), then one group per run of a layer name.
// A group closed right after the quick symbols is "Recent", the others take the layer name of
// their first symbol.
std::vector<SymbolGalleryGroup> GroupSymbolGallery(const SymbolGalleryList& list);

// The swatch strip: 100 x 30 pixels per layer, each cell filled with the layer's colour and
// labelled with its name; a null image without layers.
QImage DrawLayerSwatches(const CCategoryArray& layers, const ColourTable& colours);

// Adds a layer gallery (one swatch per row) at the end of the panel; with no layers nothing
// changes. A missing category or panel is added.
void BuildLayersGallery(CRibbonManager& ribbon, const CCategoryArray& layers, const ColourTable& colours, int category,
                        int panel, int commandId, const QString& label);

// Draws the group's thumbnails, 64 pixels apart, each in the pen of its layer's colour. A
// symbol without size (native width and length 0) is drawn at scale 1 about the cell's centre.
void DrawSymbolThumbnails(DrawingContext& dc, const std::vector<CSymbol*>& group, const CCategoryArray& layers,
                          const PenTable& pens);

// Adds the symbol gallery (four thumbnails per row, one group per GroupSymbolGallery group) at
// the end of the panel; with an empty list nothing changes. A missing category or panel is
// added.
void BuildSymbolGallery(CRibbonManager& ribbon, const SymbolGalleryList& list, const CCategoryArray& layers,
                        const PenTable& pens, int category, int panel, int commandId, const QString& label);

// The symbol of the selected item of the symbol gallery; null when nothing is selected or the
// symbol is no longer in the document's library.
CSymbol* GetSelectedSymbol(const CRibbonManager& ribbon, const SymbolGalleryList& list, const CKOVDoc& doc);

// Shows the layer as the choice of both layer galleries (item i is layer i).
void SelectLayerInGalleries(CRibbonManager& ribbon, int layerIndex);

// The galleries' refresh: with at least one layer, the panel's first element gives way to a new
// layer gallery ("Layers", command 1035); false (nothing changed) without layers.
bool ReplaceLayersGallery(CRibbonManager& ribbon, const CCategoryArray& layers, const ColourTable& colours,
                          int category, int panel);
// The symbol gallery's first element gives way to a new symbol gallery ("Symbol", command
// 32786) of the document's symbols, and the list is rebuilt.
void ReplaceSymbolGallery(CRibbonManager& ribbon, const CKOVDoc& doc, SymbolGalleryList& list, const PenTable& pens);

/*
 * Builds the ribbon's layer and symbol galleries as image strips and translates between gallery
 * items and the document's layers and symbols. RefreshCategories lays the symbols out in a flat
 * list, GroupSymbolGallery cuts it into runs, and DrawSymbolThumbnails paints each run on the
 * strip that BuildSymbolGallery puts in the gallery. A selected item is looked up by its position
 * in that flat list, so list and gallery have to be rebuilt together, as ReplaceSymbolGallery
 * does.
 */
#include "app/RibbonGalleries.h"

#include <QLabel>
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

#include "app/RibbonLayout.h"
#include "model/KOVDoc.h"
#include "platform/core/Text.h"
#include "platform/gui/ProgramText.h"
#include "platform/gui/QtDrawingContext.h"
#include "platform/gui/Ribbon.h"

namespace {

constexpr int kSwatchWidth = 100;
constexpr int kSwatchHeight = 30;
constexpr int kThumbnailWidth = 64;
constexpr int kThumbnailHeight = 48;

// The category and panel to build in, added when missing; their indexes.
std::pair<int, int> CategoryAndPanel(CRibbonManager& ribbon, int category, int panel, const QString& categoryName,
                                     const QString& panelName) {
  RibbonModel& model = ribbon.Model();
  // The index asked for need not be the one returned: a missing category goes to the end, so
  // asking for 9 in a ribbon of three gives 3. Callers must go on with the returned pair.
  if (model.GetCategory(category) == nullptr) {
    model.AddCategory(categoryName);
    category = model.GetCount() - 1;
  }
  RibbonCategory& owner = *model.GetCategory(category);
  if (owner.GetPanel(panel) == nullptr) {
    owner.AddPanel(panelName);
    panel = owner.GetCount() - 1;
  }
  return {category, panel};
}

// The pen of a thumbnail: by the colour of the symbol's layer (the first layer when no layer
// has its id).
int ThumbnailPen(const CCategoryArray& layers, const CSymbol& symbol) {
  // Without layers there is no entry to look up, so pen 11 is used, as it is for colours outside 1
  // to 6.
  if (layers.GetSize() == 0) return 11;
  const int colour = layers.GetAt(layers.FindIndexById(symbol.m_nLayerId))->m_nColour;
  return colour >= 1 && colour <= 6 ? LayerPenIndex(colour) : 11;
}

// The box shown while the symbol gallery is built.
class PleaseWaitBox {
 public:
  // The box stays up as long as this object lives, so it goes away whether its owner's scope ends
  // normally or by an exception.
  explicit PleaseWaitBox(QWidget* owner)
      : m_box(new QLabel("Please wait..", owner, Qt::Tool | Qt::FramelessWindowHint)) {
    m_box->setFrameShape(QFrame::Box);
    m_box->setMargin(12);
    m_box->adjustSize();
    if (owner != nullptr) m_box->move(owner->mapToGlobal(owner->rect().center()) - m_box->rect().center());
    m_box->show();
  }
  ~PleaseWaitBox() {
    m_box->hide();
    // hide takes the box off the screen at once; the label itself is deleted later by the event
    // loop.
    m_box->deleteLater();
  }
  // A copy would hold the same label and delete it a second time.
  PleaseWaitBox(const PleaseWaitBox&) = delete;
  PleaseWaitBox& operator=(const PleaseWaitBox&) = delete;

 private:
  QLabel* m_box;
};

}  // namespace

void RefreshCategories(const CKOVDoc& doc, SymbolGalleryList& list) {
  list.quickCount = 0;
  list.symbols.clear();
  for (CSymbol* symbol : doc.m_symbols) {
    if (symbol->m_bQuick != 1) continue;
    list.symbols.push_back(symbol);
    ++list.quickCount;
  }
  // With layers Walls and Doors and the library A (Doors, quick), B (Doors), C (Walls), the list
  // becomes A, C, A, B with quickCount 1.
  for (const CCategory* layer : doc.m_layers)
    for (CSymbol* symbol : doc.m_symbols)
      if (symbol->m_strLayerName == layer->m_strName) list.symbols.push_back(symbol);
}

std::vector<SymbolGalleryGroup> GroupSymbolGallery(const SymbolGalleryList& list) {
  std::vector<SymbolGalleryGroup> groups;
  std::vector<CSymbol*> symbols;
  for (CSymbol* symbol : list.symbols)
    if (symbol != nullptr) symbols.push_back(symbol);
  if (symbols.empty()) return groups;
  const std::size_t quick = static_cast<std::size_t>(std::max(list.quickCount, 0));

  // Stays the first quick symbol's layer all through the quick part. With two quick symbols on
  // Doors and Windows followed by one on Walls, the Windows symbol closes nothing (1 < 2), and
  // Walls at index 2 closes the first group as "Recent".
  std::string current = symbols.front()->m_strLayerName;
  SymbolGalleryGroup group;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    CSymbol* symbol = symbols[i];
    // The quick symbols always stay together in the first group.
    if (symbol->m_strLayerName != current && i >= quick) {
      // The name is read from the first symbol before the group is moved away. The group is never
      // empty here, because index 0 always matches current.
      group.name = i == quick ? "Recent" : group.symbols.front()->m_strLayerName;
      groups.push_back(std::move(group));
      group = SymbolGalleryGroup{};
      current = symbol->m_strLayerName;
    }
    group.symbols.push_back(symbol);
  }
  // No later symbol closes the last run, so it is closed here. A list of quick symbols alone
  // therefore takes its first symbol's layer name, not "Recent".
  group.name = group.symbols.front()->m_strLayerName;
  groups.push_back(std::move(group));
  return groups;
}

QImage DrawLayerSwatches(const CCategoryArray& layers, const ColourTable& colours) {
  const int count = layers.GetSize();
  if (count == 0) return {};
  QImage strip(count * kSwatchWidth, kSwatchHeight, QImage::Format_RGB32);
  strip.fill(Qt::black);
  QtDrawingContext dc(strip);
  dc.SelectPen(Pen{PenStyle::solid, 1, Color{0, 0, 0}});
  dc.SelectFont(Font{"Arial", 12, 0, 400, 0});
  dc.SetBackgroundMode(BackgroundMode::transparent);
  for (int i = 0; i < count; ++i) {
    const CCategory& layer = *layers.GetAt(i);
    // Layer 2 starts at x 200 and its text at 203. The right edge is covered by the next cell or
    // lies outside the strip, and the bottom edge lies below it, so a cell shows only its top and
    // left outline.
    const int x = kSwatchWidth * i;
    dc.SelectBrush(Brush{BrushStyle::solid, colours[static_cast<std::size_t>(LayerSwatchEntry(layer.m_nColour))], 0});
    // The cell reaches into its neighbour's outline, which the next cell draws over.
    dc.Rectangle(x, 0, x + kSwatchWidth + 2, kSwatchHeight + 2);
    // Text in the background colour, but in the foreground on blue.
    dc.SetTextColor(colours[layer.m_nColour == 5 ? 0 : 15]);
    dc.TextOut(x + 3, 8, layer.m_strName);
  }
  return strip;
}

void BuildLayersGallery(CRibbonManager& ribbon, const CCategoryArray& layers, const ColourTable& colours, int category,
                        int panel, int commandId, const QString& label) {
  if (layers.GetSize() == 0) return;
  const auto [c, p] = CategoryAndPanel(ribbon, category, panel, "CatCategory", "Category Panel");
  auto gallery = std::make_unique<CRibbonGalleryBtn>(commandId, label, 1);
  gallery->AddGroup("Layers", DrawLayerSwatches(layers, colours), QSize(kSwatchWidth, kSwatchHeight));
  ribbon.AddElement(c, p, std::move(gallery));
}

void DrawSymbolThumbnails(DrawingContext& dc, const std::vector<CSymbol*>& group, const CCategoryArray& layers,
                          const PenTable& pens) {
  dc.SelectFont(Font{"Arial", 12, 0, 100, 0});
  dc.SelectPen(Pen{PenStyle::solid, 1, Color{0, 0, 0}});
  dc.SelectBrush(Brush{BrushStyle::solid, Color{255, 255, 255}, 0});
  for (std::size_t i = 0; i < group.size(); ++i) {
    CSymbol* symbol = group[i];
    if (symbol == nullptr) continue;
    // The cell follows from the position in the group, so a null entry leaves its cell blank and
    // the later symbols keep their places.
    const int x = kThumbnailWidth * static_cast<int>(i);
    dc.Rectangle(x, 0, x + kThumbnailWidth + 2, kThumbnailHeight + 2);
    // The symbol's rectangle, scaled by its diagonal, centred in the cell. A symbol without
    // size has no diagonal to scale by: it is drawn in its own units about the centre.
    const double width = symbol->m_dNativeWidth;
    const double length = symbol->m_dNativeLength;
    const double diagonal = std::sqrt(width * width + length * length);
    double scaleX = 1.0;
    double scaleY = 1.0;
    int originX = x + 33;
    int originY = 25;
    // Converting a non-finite number to int is undefined, so such sizes take the unscaled path
    // too. For width 3 and length 4 the diagonal is 5 and the scales are 12 and 8.8; the origin
    // falls at x + 9 and 38. Neither side exceeds its diagonal, so the drawing stays within 60 by
    // 44.
    if (std::isfinite(diagonal) && diagonal > 0.0) {
      scaleX = 60.0 / diagonal;
      scaleY = 44.0 / diagonal;
      originX = static_cast<int>(x + 33 - length * scaleX / 2);
      originY = static_cast<int>(25 + width * scaleY / 2);
    }
    symbol->DrawPreview(dc, ThumbnailPen(layers, *symbol), pens, originX, originY, scaleX, scaleY, 0.0, 0);
  }
}

void BuildSymbolGallery(CRibbonManager& ribbon, const SymbolGalleryList& list, const CCategoryArray& layers,
                        const PenTable& pens, int category, int panel, int commandId, const QString& label) {
  if (list.symbols.empty()) return;
  const auto [c, p] = CategoryAndPanel(ribbon, category, panel, "Category", "Panel");
  PleaseWaitBox wait(ribbon.window());
  // The gallery joins the ribbon only after every group is drawn, so a failure leaves no
  // half-filled gallery. A category or panel added above remains.
  try {
    auto gallery = std::make_unique<CRibbonGalleryBtn>(commandId, label, 4);
    for (const SymbolGalleryGroup& group : GroupSymbolGallery(list)) {
      QImage strip(static_cast<int>(group.symbols.size()) * kThumbnailWidth, kThumbnailHeight, QImage::Format_RGB32);
      strip.fill(Qt::black);
      {
        // The inner block ends the drawing on the strip before the image is handed to the gallery.
        QtDrawingContext dc(strip);
        DrawSymbolThumbnails(dc, group.symbols, layers, pens);
      }
      gallery->AddGroup(FromProgram(group.name), strip, QSize(kThumbnailWidth, kThumbnailHeight));
    }
    ribbon.AddElement(c, p, std::move(gallery));
  } catch (const std::exception&) {
    // A gallery that could not be drawn is left out; the ribbon goes on without it.
  }
}

CSymbol* GetSelectedSymbol(const CRibbonManager& ribbon, const SymbolGalleryList& list, const CKOVDoc& doc) {
  const int selected = ribbon.GetGallerySelection(kRibbonSymbolCategory, kRibbonSymbolGalleryPanel);
  if (selected < 0 || selected >= static_cast<int>(list.symbols.size())) return nullptr;
  // The list may hold a pointer to a symbol deleted since it was built, so the pointer is looked
  // up in the library and not followed here.
  CSymbol* symbol = list.symbols[static_cast<std::size_t>(selected)];
  return doc.m_symbols.Contains(symbol) ? symbol : nullptr;
}

void SelectLayerInGalleries(CRibbonManager& ribbon, int layerIndex) {
  ribbon.SelectGalleryItem(kRibbonRoomsToolsCategory, kRibbonRoomsLayersPanel, layerIndex);
  ribbon.SelectGalleryItem(kRibbonViewCategory, kRibbonViewLayersPanel, layerIndex);
}

bool ReplaceLayersGallery(CRibbonManager& ribbon, const CCategoryArray& layers, const ColourTable& colours,
                          int category, int panel) {
  // This must come before the removal: BuildLayersGallery adds nothing without layers, and the
  // panel would lose its old gallery.
  if (layers.GetSize() == 0) return false;
  // The new gallery goes to the end of the panel but the first element is removed, so repeated
  // calls work only while the gallery is the panel's sole element.
  ribbon.RemoveFirstElement(category, panel);
  BuildLayersGallery(ribbon, layers, colours, category, panel, kLayersGalleryCommand, "Layers");
  return true;
}

void ReplaceSymbolGallery(CRibbonManager& ribbon, const CKOVDoc& doc, SymbolGalleryList& list, const PenTable& pens) {
  // Unlike the layer gallery, the old one goes even when the document has no symbols; the panel
  // then stays empty.
  ribbon.RemoveFirstElement(kRibbonSymbolCategory, kRibbonSymbolGalleryPanel);
  RefreshCategories(doc, list);
  BuildSymbolGallery(ribbon, list, doc.m_layers, pens, kRibbonSymbolCategory, kRibbonSymbolGalleryPanel,
                     kSymbolGalleryCommand, "Symbol");
}

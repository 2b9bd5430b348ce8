/*
 * Lets the user choose a symbol from a grid of thumbnails, filtered by layer, and also supplies
 * the cell drawing and pen table that the quick-symbol palette uses. The form keeps the layer,
 * highlight, scroll position and name; the window passes clicks, keys and choices to it and then
 * calls Refresh to show the outcome. Scrolling is the exception: it only repaints, as the bar is
 * already in place. RunSymbolPicker wraps the dialog and hands back the name after an accepted
 * run.
 */
#include "library/dialogs/SymbolPickerDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cstdint>
#include <functional>

#include "model/ColourScheme.h"
#include "model/Symbol.h"
#include "platform/core/Prompt.h"
#include "platform/gui/ProgramText.h"
#include "platform/gui/QtDrawingContext.h"

namespace {

constexpr Color kBlack{0, 0, 0};
constexpr Color kWhite{255, 255, 255};
// Pen index for the highlighted symbol, which lies on a white cell; the others use kPalettePen on
// black.
constexpr int kHighlightPen = 12;
constexpr int kPalettePen = 6;

// The drawing surface of the thumbnails: it paints what its owner draws and hands the pointer
// and the arrow keys back to it.
class PaletteArea : public QWidget {
 public:
  PaletteArea(std::function<QImage()> paint, std::function<void(int, int)> point, std::function<bool(int)> key,
              QWidget* parent)
      : QWidget(parent), m_paint(std::move(paint)), m_point(std::move(point)), m_key(std::move(key)) {
    // A plain widget takes no focus by default, and without it the arrow keys would not arrive
    // here.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(260, 210);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, m_paint());
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) m_point(event->position().toPoint().x(), event->position().toPoint().y());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (event->buttons() & Qt::LeftButton) m_point(event->position().toPoint().x(), event->position().toPoint().y());
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Keys that the owner does not use go to the base class, which lets them travel on to the
    // dialog, so Enter and Escape still work there.
    if (!m_key(event->key())) QWidget::keyPressEvent(event);
  }

 private:
  std::function<QImage()> m_paint;
  std::function<void(int, int)> m_point;
  std::function<bool(int)> m_key;
};

}  // namespace

const PenTable& PalettePens() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const PenTable pens = [] {
    ColourTable colours{};
    SetColourScheme(colours, 1);
    PenTable table;
    CreateSchemePens(table, colours);
    return table;
  }();
  return pens;
}

void DrawPaletteCell(DrawingContext& dc, CSymbol& symbol, const PaletteCell& cell, Color fill, int penIndex,
                     const PenTable& pens, double angle, Color textColour) {
  // The pen has the colour of the fill, so the cell shows no outline of its own.
  dc.SelectPen(Pen{PenStyle::solid, 1, fill});
  dc.SelectBrush(Brush{BrushStyle::solid, fill, 0});
  // The background reaches one pixel past the cell on the left and top, and the far corner is
  // moved out likewise: a cell at x 10 with size 50 passes 9 and 61.
  dc.Rectangle(cell.x - 1, cell.y - 1, cell.x + cell.size + 1, cell.y + cell.size + 1);
  const double scale = PaletteThumbnailScale(symbol, cell.size);
  int originX = 0;
  int originY = 0;
  // The origin depends on the scale, so the scale has to be worked out first.
  PaletteThumbnailOrigin(symbol, cell, scale, originX, originY);
  symbol.DrawPreview(dc, penIndex, pens, originX, originY, scale, scale, angle, 0);
  dc.SelectFont(Font{"Arial", 12, 0, 400, 0});
  // Without this the text could paint a background box behind the name.
  dc.SetBackgroundMode(BackgroundMode::transparent);
  dc.SetTextColor(textColour);
  const ScreenSize extent = dc.GetTextExtent(symbol.m_strName);
  // Centres the name under the cell: 40 wide under a size of 60 starts 10 to the right. A name 80
  // wide starts 10 to the left and hangs over both sides.
  dc.TextOut(cell.x + (cell.size - extent.cx) / 2, cell.y + cell.size + 1, symbol.m_strName);
}

// --- The window -------------------------------------------------------------------------------

CAddSymbolDlg::CAddSymbolDlg(const CSymbolArray& symbols, const std::string& handedName, QWidget* parent)
    : CBaseDialog(139, parent) {
  setWindowTitle(tr("Symbol"));
  std::vector<CSymbol*> library;
  // The form gets plain pointers into the caller's symbols, so these must stay alive and in place
  // while the dialog exists.
  for (CSymbol* symbol : symbols) library.push_back(symbol);
  m_form.SetLibrary(std::move(library));

  auto* layout = new QVBoxLayout(this);
  auto* layerRow = new QHBoxLayout;
  auto* layerCaption = new QLabel(tr("Layer"), this);
  m_layers = new QComboBox(this);
  m_layers->setObjectName("layers");
  layerCaption->setBuddy(m_layers);
  // The box keeps the order of Layers(), since OnLayerChosen uses the box index to look up that
  // list.
  for (const std::string& layer : m_form.Layers()) m_layers->addItem(FromProgram(layer));
  layerRow->addWidget(layerCaption);
  layerRow->addWidget(m_layers, 1);
  layout->addLayout(layerRow);

  auto* areaRow = new QHBoxLayout;
  m_area =
      new PaletteArea([this] { return PaintThumbnails(); }, [this](int x, int y) { PointAt(x, y); },
                      [this](int key) {
                        // Only the four arrows are claimed; false sends any other key on to the
                        // base class.
                        if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
                          return false;
                        Key(key);
                        return true;
                      },
                      this);
  m_area->setObjectName("thumbnails");
  m_scroll = new QScrollBar(Qt::Vertical, this);
  m_scroll->setObjectName("scroll");
  areaRow->addWidget(m_area, 1);
  areaRow->addWidget(m_scroll);
  layout->addLayout(areaRow);

  // Hidden on the window, as the template has them: the name and the highlighted symbol's layer.
  auto* nameCaption = new QLabel(tr("Symbol Name:"), this);
  m_name = new QLineEdit(this);
  m_name->setObjectName("name");
  nameCaption->setBuddy(m_name);
  m_layerLabel = new QLabel(tr("Layer:"), this);
  m_layerLabel->setObjectName("layerLabel");
  // The casts bring the different widget types to one pointer type, which the braced list needs.
  for (QWidget* hidden :
       {static_cast<QWidget*>(nameCaption), static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_layerLabel)}) {
    layout->addWidget(hidden);
    hidden->hide();
  }

  auto* buttons = new QHBoxLayout;
  auto* accept = new QPushButton(tr("&Accept"), this);
  accept->setObjectName("accept");
  // Enter presses the default button, so it accepts the highlighted symbol without a click.
  accept->setDefault(true);
  auto* close = new QPushButton(tr("&Close"), this);
  close->setObjectName("close");
  buttons->addStretch();
  buttons->addWidget(accept);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  connect(accept, &QPushButton::clicked, this, [this] { OnAccept(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_layers, &QComboBox::activated, this, [this](int index) { OnLayerChosen(index); });
  // valueChanged also fires when code moves the bar, which is why OnScroll checks m_refreshing.
  connect(m_scroll, &QScrollBar::valueChanged, this, [this](int position) { OnScroll(position); });
  connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (m_form.TypeName(ToProgram(text))) Refresh();
  });

  m_form.Open(handedName);
  // Selecting by code does not emit activated, so the layer that the form opened with is not
  // chosen a second time.
  m_layers->setCurrentIndex(m_layers->findText(FromProgram(m_form.LayerName())));
  Refresh();
  // The arrow keys work at once, without a click on the thumbnails.
  m_area->setFocus();
}

void CAddSymbolDlg::Refresh() {
  // Setting the range or value can emit valueChanged. If the position is 5 and the new maximum is
  // 3, the bar clamps to 3 and reports it; the flag keeps such reports from reaching the form.
  m_refreshing = true;
  // The range comes before the value, or a new position beyond the old maximum would be cut off.
  m_scroll->setRange(0, m_form.ScrollMax());
  m_scroll->setValue(m_form.ScrollPosition());
  m_scroll->setEnabled(m_form.ScrollMax() > 0);
  m_name->setText(FromProgram(m_form.name));
  m_name->selectAll();
  m_layerLabel->setText(FromProgram(m_form.LayerLabel()));
  m_refreshing = false;
  m_area->update();
}

QImage CAddSymbolDlg::PaintThumbnails() const {
  QImage image(m_area->size(), QImage::Format_RGB32);
  image.fill(palette().color(QPalette::Window));
  // A layer without symbols leaves just the window colour, and the visible range is not asked for.
  if (m_form.Palette().empty()) return image;
  QtDrawingContext dc(image);
  const QColor text = palette().color(QPalette::WindowText);
  const Color textColour{static_cast<std::uint8_t>(text.red()), static_cast<std::uint8_t>(text.green()),
                         static_cast<std::uint8_t>(text.blue())};
  // Both ends are inclusive, and the indexes go unchecked into the form's palette.
  for (int i = m_form.FirstVisible(); i <= m_form.LastVisible(); ++i) {
    const bool highlighted = i == m_form.Highlight();
    DrawPaletteCell(dc, *m_form.Palette()[static_cast<std::size_t>(i)], m_form.CellOf(i, m_area->width()),
                    highlighted ? kWhite : kBlack, highlighted ? kHighlightPen : kPalettePen, PalettePens(), 0.0,
                    textColour);
  }
  return image;
}

void CAddSymbolDlg::PointAt(int x, int y) {
  const int index = m_form.HitTest(x, y, m_area->width());
  // A negative index means that no cell was hit. The window is refreshed only when the form
  // reports true for the new highlight.
  if (index >= 0 && m_form.SetHighlight(index)) Refresh();
}

void CAddSymbolDlg::Key(int key) {
  // Left and right move by one symbol, up and down by a whole row of kColumns. Whether the move is
  // possible is left to MoveHighlight.
  const int delta = key == Qt::Key_Left    ? -1
                    : key == Qt::Key_Right ? 1
                    : key == Qt::Key_Up    ? -SymbolPickerForm::kColumns
                    : key == Qt::Key_Down  ? SymbolPickerForm::kColumns
                                           : 0;
  if (delta != 0 && m_form.MoveHighlight(delta)) Refresh();
}

void CAddSymbolDlg::keyPressEvent(QKeyEvent* event) {
  CBaseDialog::keyPressEvent(event);
}

void CAddSymbolDlg::OnLayerChosen(int index) {
  // Rejects -1 for no entry and anything past the list before the index is used.
  if (index < 0 || index >= static_cast<int>(m_form.Layers().size())) return;
  m_form.ChooseLayer(m_form.Layers()[static_cast<std::size_t>(index)]);
  Refresh();
}

void CAddSymbolDlg::OnScroll(int position) {
  if (m_refreshing) return;
  m_form.SetScroll(position);
  // A full Refresh is not needed: the name, the label and the bar stay as they are.
  m_area->update();
}

void CAddSymbolDlg::OnAccept() {
  std::string message;
  // The form decides the outcome and fills in the message for the two cases that show one. The
  // dialog stays open after a refusal or a No, so the user can choose again.
  switch (m_form.Accept(message)) {
    case SymbolPickerForm::AcceptStep::close:
      accept();
      return;
    case SymbolPickerForm::AcceptStep::refuse:
      ShowMessage(message, PromptButtons::ok, PromptResult::ok, PromptIcon::warning);
      return;
    case SymbolPickerForm::AcceptStep::askClosest:
      if (ShowMessage(message, PromptButtons::yesNo, PromptResult::no, PromptIcon::question) == PromptResult::yes) {
        // The form must take over the closest symbol before the dialog closes, because the caller
        // reads ChosenName afterwards.
        m_form.AcceptClosest();
        accept();
      }
      return;
  }
}

bool RunSymbolPicker(QWidget* parent, const CSymbolArray& symbols, std::string& chosenName) {
  CAddSymbolDlg dialog(symbols, chosenName, parent);
  // chosenName serves both ways: it is the name handed to the dialog at the start, and it keeps
  // that value when the user cancels.
  if (dialog.exec() != QDialog::Accepted) return false;
  chosenName = dialog.ChosenName();
  return true;
}

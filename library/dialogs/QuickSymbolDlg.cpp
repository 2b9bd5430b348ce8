/*
 * Puts a window around the quick-symbol pane: a plain window holding one drawing surface, both of
 * which call back into the pane and keep no symbol state themselves. A paint event asks
 * PaintThumbnails for a fresh image, a left press or drag goes through PointAt to PickSymbol, and
 * wheel notches step the rows and then repaint. The surface is looked up by its object name when
 * it is needed, so loading, painting and pointing also work out quietly while there is no window.
 * The base pane decides which symbols are visible and where their cells lie.
 */
#include "library/dialogs/QuickSymbolDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cstdint>
#include <functional>

#include "library/dialogs/SymbolPickerDlg.h"
#include "model/Symbol.h"
#include "platform/gui/QtDrawingContext.h"
#include "view/KOVView.h"

namespace {

constexpr Color kCellFill{0, 0, 0};
// BuildWindow gives the area this name and ThumbnailArea searches by it, so the two must agree.
constexpr const char* kAreaName = "thumbnails";

// The palette's drawing surface: paints what the pane draws, hands the pointer to it.
class QuickSymbolArea : public QWidget {
 public:
  QuickSymbolArea(std::function<QImage()> paint, std::function<void(int, int)> point, QWidget* parent)
      : QWidget(parent), m_paint(std::move(paint)), m_point(std::move(point)) {
    setMinimumSize(60, 60);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The image is made at the area's own size, so it is drawn at the corner without scaling.
    painter.drawImage(0, 0, m_paint());
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) m_point(event->position().toPoint().x(), event->position().toPoint().y());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    // A move event names no button of its own, so the held ones are tested here, unlike in the
    // press handler.
    if (event->buttons() & Qt::LeftButton) m_point(event->position().toPoint().x(), event->position().toPoint().y());
  }

 private:
  std::function<QImage()> m_paint;
  std::function<void(int, int)> m_point;
};

// The pane's window: closing it (Esc, the docking pane's close) closes the pane by its message.
// It has no field to type into, so it never takes the keypad's keys from the placement pane.
class QuickSymbolWindow : public QWidget {
 public:
  QuickSymbolWindow(std::function<void()> onClose, std::function<void(int)> onScroll)
      : m_onClose(std::move(onClose)), m_onScroll(std::move(onScroll)) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    // The pane hears of the closing first, then the base class handles the event. Escape takes the
    // same path, as it calls close().
    m_onClose();
    QWidget::closeEvent(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape)
      close();
    else
      QWidget::keyPressEvent(event);
  }
  void wheelEvent(QWheelEvent* event) override {
    // One notch of the wheel is a row; a touchpad's fractions add up to notches.
    m_wheel += event->angleDelta().y();
    // One event can carry several notches, hence the loop: a sum of 300 scrolls two rows up and
    // leaves 60 for the next event.
    while (m_wheel >= 120) {
      m_onScroll(-1);
      m_wheel -= 120;
    }
    while (m_wheel <= -120) {
      m_onScroll(1);
      m_wheel += 120;
    }
  }

 private:
  std::function<void()> m_onClose;
  std::function<void(int)> m_onScroll;
  int m_wheel = 0;
};

}  // namespace

QWidget* CQuickSymbolDlg::BuildWindow() {
  // The callbacks hold a plain pointer to the pane, so the pane must outlive this window.
  auto* window = new QuickSymbolWindow([this] { PostClosed(2); },
                                       [this](int rows) {
                                         if (rows < 0)
                                           LineUp();
                                         else
                                           LineDown();
                                         RepaintArea();
                                       });
  window->setObjectName(QString("pane%1").arg(TemplateId()));
  window->setWindowTitle(QObject::tr("Quick Symbols"));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* area =
      new QuickSymbolArea([this] { return PaintThumbnails(); }, [this](int x, int y) { PointAt(x, y); }, window);
  area->setObjectName(kAreaName);
  layout->addWidget(area, 1);
  return window;
}

QWidget* CQuickSymbolDlg::ThumbnailArea() const {
  QWidget* window = Window();
  return window == nullptr ? nullptr : window->findChild<QWidget*>(kAreaName);
}

void CQuickSymbolDlg::LoadSymbols() {
  // The base class loads first; the repaint then draws from the new list.
  QuickSymbolPane::LoadSymbols();
  RepaintArea();
}

void CQuickSymbolDlg::DeleteButtons() {
  QuickSymbolPane::DeleteButtons();
  RepaintArea();
}

void CQuickSymbolDlg::RepaintArea() const {
  // update() only queues a paint, so several calls in a row cost one drawing.
  if (QWidget* area = ThumbnailArea()) area->update();
}

QImage CQuickSymbolDlg::PaintThumbnails() const {
  QWidget* area = ThumbnailArea();
  if (area == nullptr) return QImage();
  QImage image(area->size(), QImage::Format_RGB32);
  // A new QImage has undefined pixels, so it is filled before the early return for an empty
  // palette.
  image.fill(area->palette().color(QPalette::Window));
  if (palette.empty()) return image;
  // Without a view the pens come from the table that the symbol picker uses.
  const PenTable& pens = m_pView != nullptr ? m_pView->Pens() : PalettePens();
  const QColor text = area->palette().color(QPalette::WindowText);
  const Color textColour{static_cast<std::uint8_t>(text.red()), static_cast<std::uint8_t>(text.green()),
                         static_cast<std::uint8_t>(text.blue())};
  QtDrawingContext dc(image);
  // The last index is inclusive, and the loop indexes the palette unchecked, so it must stay below
  // the palette's size.
  const int last = LastVisible(area->width(), area->height());
  for (int i = FirstVisible(); i <= last; ++i) {
    CSymbol& symbol = *palette[static_cast<std::size_t>(i)];
    DrawPaletteCell(dc, symbol, CellOf(i, area->width()), kCellFill, ThumbnailPen(symbol), pens, angle, textColour);
  }
  return image;
}

void CQuickSymbolDlg::PointAt(int x, int y) {
  QWidget* area = ThumbnailArea();
  if (area == nullptr) return;
  // A point that hits no symbol does nothing. During a drag this runs for each move event, so it
  // can pick repeatedly.
  if (CSymbol* symbol = SymbolAt(x, y, area->width(), area->height())) PickSymbol(*symbol);
}

/*
 * Shows the reading buffer as a list and ties the selected line to the buffer's cursor in both
 * directions. Refill rebuilds the lines and selects the one at the cursor, while a line picked by
 * the user sets the cursor and then calls m_onSelected. The two directions are kept apart by
 * m_bFilling, raised while the code itself changes the list. Keys and closing are handed to the
 * owner through callbacks, each of which may be left empty.
 */
#include "instruments/dialogs/BufferView.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/DistoBuffer.h"
#include "platform/core/Text.h"
#include "platform/gui/ProgramText.h"

std::string BufferLineText(double value, const std::string& label) {
  return FormatC("%6.3lf  %s", value, label.c_str());
}

CBufferView::CBufferView(CDistoBufferArray& buffer, QWidget* parent) : CBaseDialog(IDD, parent), m_buffer(buffer) {
  setWindowTitle("Disto Buffer");
  m_pList = new QListWidget(this);
  SetControlId(m_pList, IDC_READINGS);
  auto* only = new QPushButton("&Only Dimension ", this);
  SetControlId(only, IDC_ONLY_DIMENSION);
  auto* direction = new QPushButton("Dim + Di&rection", this);
  SetControlId(direction, IDC_DIM_DIRECTION);
  auto* close = new QPushButton("&Close", this);
  SetControlId(close, IDC_CLOSE);
  // Enter would otherwise press one of these buttons, as a dialog does with auto-default ones.
  for (QPushButton* b : {only, direction, close}) b->setAutoDefault(false);
  connect(only, &QPushButton::clicked, this, [this] {
    if (m_onKey) m_onKey('O');
  });
  connect(direction, &QPushButton::clicked, this, [this] {
    if (m_onKey) m_onKey('R');
  });
  connect(close, &QPushButton::clicked, this, &CBufferView::reject);
  connect(m_pList, &QListWidget::currentRowChanged, this, [this](int row) {
    // Clearing the list or selecting by code also lands here; without the test, a refill would
    // overwrite the cursor that it is about to select.
    if (m_bFilling || row < 0) return;
    m_buffer.m_nCursor = row;
    if (m_onSelected) m_onSelected();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(only);
  buttons->addWidget(direction);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pList);
  layout->addLayout(buttons);
  layout->addWidget(close);
}

bool CBufferView::CreateModeless() {
  Refill();
  show();
  return isVisible();
}

void CBufferView::SelectRow(int row) {
  m_bFilling = true;
  if (row >= 0 && row < m_pList->count()) {
    m_pList->setCurrentRow(row);
  } else {
    m_pList->setCurrentRow(-1);
    m_pList->clearSelection();
  }
  m_bFilling = false;
}

void CBufferView::Refill() {
  m_bFilling = true;
  m_pList->clear();
  for (int i = 0; i < m_buffer.GetSize(); ++i) {
    const CDistoBuffer* reading = m_buffer.GetAt(i);
    m_pList->addItem(FromProgram(BufferLineText(reading->m_dValue, reading->m_strLabel)));
  }
  m_bFilling = false;
  SelectRow(m_buffer.m_nCursor);
}

void CBufferView::MoveSelection(int delta) {
  SelectRow(m_pList->currentRow() + delta);
}

QPoint CBufferView::PlacePoint(const QWidget* view) const {
  const QPoint topRight = view->mapToGlobal(QPoint(view->width(), 0));
  // A view 800 wide whose left edge is at 100, with a pane 200 wide, gives x = 900 - 2 - 200 =
  // 698.
  return QPoint(topRight.x() - 2 - frameGeometry().width(), topRight.y() + 2);
}

void CBufferView::PlaceBeside(const QWidget* view) {
  if (view == nullptr) return;
  move(PlacePoint(view));
}

void CBufferView::reject() {
  if (m_onClosed) m_onClosed();
  CBaseDialog::reject();
}

/*
 * Shows a frameless, modeless box of two fixed texts near the view's top-left corner, sized before
 * it is placed and shown.
 */
#include "instruments/dialogs/DistoWait.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

CDistoWait::CDistoWait(QWidget* view) : QDialog(view, Qt::Dialog | Qt::FramelessWindowHint), m_view(view) {
  auto* group = new QGroupBox("Status", this);
  auto* inner = new QVBoxLayout(group);
  inner->addWidget(new QLabel("Take Disto measurement now", group));
  inner->addWidget(new QLabel("Waiting for measurement...", group));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  setModal(false);
}

QPoint CDistoWait::PlacePoint() const {
  // The guarded pointer turns null once the view is destroyed; the box then goes to (2, 2) in
  // global coordinates.
  const QPoint origin = m_view != nullptr ? m_view->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
  return origin + QPoint(2, 2);
}

bool CDistoWait::CreateModeless() {
  adjustSize();
  move(PlacePoint());
  show();
  return isVisible();
}

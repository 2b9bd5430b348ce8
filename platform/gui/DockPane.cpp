#include "DockPane.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>

#include "Messages.h"

CDialogPane::CDialogPane(int paneId, const QString& caption, QWidget* parent)
    : QDockWidget(caption, parent), m_nPaneId(paneId) {
  setObjectName(QString("BasePane-%1").arg(paneId));
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  setAllowedAreas(Qt::AllDockWidgetAreas);
}

CDialogPane::~CDialogPane() {
  DetachDialog();
}

int CDialogPane::AttachDialog(QWidget* dialog, int resourceId) {
  m_nDialogResource = resourceId;
  if (dialog == nullptr) return -1;
  if (m_pDialog != dialog) {
    DetachDialog();
    m_pDialog = dialog;
    setWidget(dialog);
    // A pane with nothing to show is no use on the screen.
    dialog->installEventFilter(this);
    m_dialogGone = connect(dialog, &QObject::destroyed, this, [this] { hide(); });
  }
  dialog->show();
  dialog->resize(size());
  return 0;
}

void CDialogPane::DetachDialog() {
  if (!m_pDialog) return;
  QWidget* dialog = m_pDialog;
  m_pDialog = nullptr;
  dialog->removeEventFilter(this);
  disconnect(m_dialogGone);
  if (widget() == dialog) {
    // setWidget(nullptr) would leave the dialog a child of the pane; take it out entirely.
    dialog->hide();
    dialog->setParent(nullptr);
  }
}

int CDialogPane::GetDockedSize() const {
  const auto* frame = qobject_cast<QMainWindow*>(parentWidget());
  const Qt::DockWidgetArea area =
      frame != nullptr ? frame->dockWidgetArea(const_cast<CDialogPane*>(this)) : Qt::RightDockWidgetArea;
  return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? m_nWidth : m_nHeight;
}

void CDialogPane::resizeEvent(QResizeEvent* event) {
  QDockWidget::resizeEvent(event);
  m_nWidth = width();
  m_nHeight = height();
}

void CDialogPane::keyPressEvent(QKeyEvent* event) {
  if (m_pDialog) {
    const int key = event->key() == Qt::Key_Tab ? VK_TAB : event->key();
    PostMessageTo(m_pDialog, WM_KEYDOWN, static_cast<std::uintptr_t>(key), key == VK_TAB ? 0 : 2);
    return;
  }
  QDockWidget::keyPressEvent(event);
}

bool CDialogPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pDialog) {
    // The dialog hidden by its owner (not because the pane hides): the pane goes with it.
    if (event->type() == QEvent::Hide && m_pDialog->isHidden() && !isHidden()) hide();
    if (event->type() == QEvent::WindowTitleChange && !m_pDialog->windowTitle().isEmpty())
      setWindowTitle(m_pDialog->windowTitle());
  }
  return QDockWidget::eventFilter(watched, event);
}

void CDialogPane::closeEvent(QCloseEvent* event) {
  // The dialog's own close tells the view, which hides the pane. A dialog that takes messages
  // gets WM_CLOSE; any other dialog is cancelled (a plain widget closed) the same way, from the
  // queue.
  if (m_pDialog) {
    if (dynamic_cast<MessageReceiver*>(m_pDialog.data()) != nullptr)
      PostMessageTo(m_pDialog, WM_CLOSE, 0, 0);
    else if (auto* dialog = qobject_cast<QDialog*>(m_pDialog.data()))
      QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    else
      QMetaObject::invokeMethod(m_pDialog.data(), &QWidget::close, Qt::QueuedConnection);
  }
  QDockWidget::closeEvent(event);
}

#pragma once
// A docking pane that hosts one modeless dialog. The dialog belongs to the drawing view: the
// pane only shows it, and gives it back (hidden, without a parent) before the pane goes. The pane
// follows its dialog: it hides when the dialog is hidden or destroyed, and takes the dialog's
// title as its caption.

#include <QDockWidget>
#include <QPointer>

class CDialogPane : public QDockWidget {
  Q_OBJECT

 public:
  CDialogPane(int paneId, const QString& caption, QWidget* parent);
  ~CDialogPane() override;

  int PaneId() const { return m_nPaneId; }
  QWidget* Dialog() const { return m_pDialog; }
  int DialogResource() const { return m_nDialogResource; }
  // Shows the dialog in the pane (hiding the one it held before), sized to the pane; 0, or -1
  // when there is no dialog.
  int AttachDialog(QWidget* dialog, int resourceId);
  // Gives the dialog back without deleting it.
  void DetachDialog();
  // The width when docked at the left or right, the height otherwise.
  int GetDockedSize() const;

  int m_nWidth = 0;
  int m_nHeight = 0;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int m_nPaneId;
  int m_nDialogResource = 0;
  QPointer<QWidget> m_pDialog;
  QMetaObject::Connection m_dialogGone;
};

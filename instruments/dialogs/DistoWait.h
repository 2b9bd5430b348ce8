#pragma once
// The small box that asks the user to take the reading at the meter while the program waits for
// it; modeless, without a caption, in the view's top-left corner.

#include <QDialog>
#include <QPointer>

class CDistoWait : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 175;

  explicit CDistoWait(QWidget* view);

  // Shows the box at the view's top-left corner plus 2 pixels each way; true when shown.
  bool CreateModeless();
  // Where CreateModeless puts the box, in global coordinates.
  QPoint PlacePoint() const;

 private:
  QPointer<QWidget> m_view;
};

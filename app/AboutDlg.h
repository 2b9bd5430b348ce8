#pragma once
// The About box: the program's icon, name and version, and the date it was built.

#include <QDialog>

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

  // The controls' ids: the icon and the build-date line.
  static constexpr int kIconControl = 1375;
  static constexpr int kBuildControl = 1034;
};

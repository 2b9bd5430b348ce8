#pragma once
// The query pane: a small modeless window docked beside the drawing while the user measures distances
// between plan points. It lists one line per measurement and chooses what a measuring click
// snaps to (a vertex, the perpendicular foot on a wall, a symbol's grip, or nothing); the choice
// is kept in the settings from one run to the next. Closing it tells the view, which then
// destroys the pane and goes back to what it was doing.

#include <QDialog>
#include <string>

class CKOVView;
class QButtonGroup;
class QListWidget;

class CQueryDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 212;
  enum {
    kResultList = 1190,
    kClearButton = 1060,
    kVertexRadio = 1192,
    kPerpendicularRadio = 1193,
    kNoneRadio = 1104,
    kSymbolRadio = 1300,
  };
  // Snap choices, in the order of the radio group.
  enum { kSnapVertex = 0, kSnapPerpendicular = 1, kSnapNone = 2, kSnapSymbol = 3 };

  explicit CQueryDlg(CKOVView* view);

  // Starts the pane's window: docked beside the drawing, the stored snap choice taken, shown.
  void Create();
  // false: the snap choice into the radios; true: the radios into the snap choice.
  void UpdateData(bool saveAndValidate);
  // Appends a measurement line and selects it.
  void AddResult(const std::string& text);

  void OnVertex();
  void OnPerpendicular();
  void OnNone();
  void OnSymbol();
  void OnClear();
  // "Close": the choice is stored and the view told; the view destroys the pane.
  void reject() override;

  QListWidget* ResultList() const { return m_pResults; }

  int m_nSnapChoice = kSnapNone;

 private:
  void OnInitDialog();
  // The view's snap mode for a choice (none, vertex, perpendicular, grip).
  static int SnapModeFor(int choice);
  bool DocumentHasRooms() const;
  void ChooseSnap(int choice);

  CKOVView* m_pView;
  QListWidget* m_pResults = nullptr;
  QButtonGroup* m_pSnap = nullptr;
};

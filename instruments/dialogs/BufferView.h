#pragma once
// The pane that lists the laser meter's downloaded readings; its selection is the reading that
// wall capture and the panes take next.

#include <functional>
#include <string>

#include "ui/BaseDialog.h"

class CDistoBufferArray;
class QListWidget;

// The pane's line for a reading: "%6.3lf  %s".
std::string BufferLineText(double value, const std::string& label);

class CBufferView : public CBaseDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 163;
  enum { IDC_READINGS = 1034, IDC_DIM_DIRECTION = 1061, IDC_ONLY_DIMENSION = 1063, IDC_CLOSE = 2 };

  CBufferView(CDistoBufferArray& buffer, QWidget* parent = nullptr);

  // Fills the list and shows the pane.
  bool CreateModeless();
  // Lists the buffer again (after a download or a clear), selecting the line at the cursor.
  void Refill();
  // Moves the list selection by delta lines; outside the list nothing is selected.
  void MoveSelection(int delta);
  // Puts the pane with its right edge 2 pixels left of the view's and its top 2 pixels below
  // the view's top, keeping its size.
  void PlaceBeside(const QWidget* view);
  // Where PlaceBeside puts the pane's top-left corner, in global coordinates.
  QPoint PlacePoint(const QWidget* view) const;

  QListWidget* List() const { return m_pList; }

  // The key the view applies: 'O' (only the dimension) or 'R' (dimension and direction).
  std::function<void(int key)> m_onKey;
  // After the user selected a line (the cursor is set by then): the focus goes back to the
  // symbol pane or the view.
  std::function<void()> m_onSelected;
  // "&Close" or Esc: the view hides the pane.
  std::function<void()> m_onClosed;

 public slots:
  void reject() override;

 private:
  void SelectRow(int row);

  CDistoBufferArray& m_buffer;
  QListWidget* m_pList = nullptr;
  bool m_bFilling = false;  // selection set by the pane itself, not the user
};

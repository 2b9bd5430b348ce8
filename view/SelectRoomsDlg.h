#pragma once
// The select-rooms pane: a modeless window docked beside the drawing with which the user chooses the
// rooms a command acts on (transform, delete, misclosures, floor markers). Rooms are marked in
// the plan (the selection state of their first region) one by one, by a crossing window or
// with the rooms linked to them; OK hands the marked rooms to the view as a room set, Cancel
// clears the marks. Either way the view is told and destroys the pane.

#include <QDialog>

#include "model/RoomSet.h"

class CKOVView;
class QButtonGroup;

class CSelectRoomsDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDD = 215;
  enum {
    kAddRadio = 1217,
    kRemoveRadio = 1218,
    kIndividualRadio = 1257,
    kCrossingRadio = 1258,
    kLinkedRadio = 1259,
    kSelectAllButton = 1060,
  };
  // How clicks in the plan mark rooms while the pane is open; closed while it is not.
  enum { kClosed = 0, kIndividual = 1, kByCrossing = 3, kLinkedRooms = 4 };
  // The selection state that marks a room's first region.
  static constexpr int kMarkedState = kRegionStateMarked;
  // The prompt step of the delete command: only it may take rooms made from a tile grid.
  static constexpr int kDeleteStep = 86;

  // Without a view the pane behaves as a plain dialog.
  explicit CSelectRoomsDlg(CKOVView* view);

  // Starts the pane's window (the opening command then sets the caption).
  void Show();
  // false: the members into the radios; true: the radios into the members.
  void UpdateData(bool saveAndValidate);

  void OnAdd();
  void OnRemove();
  void OnIndividual();
  void OnByCrossing();
  void OnLinked();
  void OnSelectAll();
  // OK: the marked rooms become the room set and the view is told; none marked: a message.
  void accept() override;
  // Cancel: every mark is cleared and the view is told.
  void reject() override;

  CKOVView* m_pView;
  int m_nStartingStep = 0;
  int m_nSelectionKind = kClosed;
  CRoomSet m_rooms;
  int m_nAddOrRemove = -1;  // 0 add, 1 remove, -1 unset
  int m_nKindChoice = -1;   // 0 individual, 1 by crossing, 2 linked, -1 unset

 private:
  void OnInitDialog();

  QButtonGroup* m_pAddRemove = nullptr;
  QButtonGroup* m_pKind = nullptr;
};

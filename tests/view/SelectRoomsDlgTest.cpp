// The select-rooms pane: Select All with Add and Remove, the rooms it never or only sometimes
// marks, what OK hands over, Cancel, and the selection kinds.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>

#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "model/KOVDoc.h"
#include "ui/BaseDialog.h"
#include "view/KOVView.h"
#include "view/SelectRoomsDlg.h"

namespace {

// Four rooms share one outline and differ in a single property each: none, the XREF floor, a
// tile-grid region and a beam link. A difference in how the pane treats them can therefore come
// only from that property.
class SelectRooms : public ::testing::Test {
 protected:
  SelectRooms() {
    view.resize(400, 300);
    plain = AddRoom("A");
    xref = AddRoom("X");
    xref->m_strFloor = "XREF";
    tiles = AddRoom("T");
    tiles->FirstRegion()->m_nGridRegion = 1;
    beam = AddRoom("B");
    beam->FirstRegion()->m_nBeamLink = 1;
    // The pane under test is the one the view itself holds, so it is made here only when the view
    // has none yet.
    if (!view.m_panes.selectRooms) view.m_panes.selectRooms = new CSelectRoomsDlg(&view);
    pane = view.m_panes.selectRooms.data();
  }

  CRoom* AddRoom(const std::string& name) {
    CRoom* room = AddEmptyRoom(doc);
    room->m_strName = name;
    AddRegion(*room, {{0, 0}, {4, 0}, {4, 4}, {0, 0}});
    return room;
  }
  // The step has to be stored before Show(), because the pane records it as its starting step, and
  // that step decides which rooms Select All may touch.
  void Open(int step) {
    view.StorePromptDirectly(step);
    pane->Show();
  }
  void Click(int id) { qobject_cast<QAbstractButton*>(FindControl(pane, id))->click(); }
  // Gives the states in the order plain, XREF, tile grid, beam, the same order as the `after`
  // column of the table below.
  std::vector<int> States() const {
    return {plain->FirstRegion()->m_nState, xref->FirstRegion()->m_nState, tiles->FirstRegion()->m_nState,
            beam->FirstRegion()->m_nState};
  }
  void SetStates(int state) {
    for (CRoom* room : doc.m_rooms) room->FirstRegion()->m_nState = state;
  }

  // Members are built from top to bottom and destroyed in reverse, so the document exists before
  // the view that points to it and outlives it.
  ScriptedPrompts prompts;
  CKOVDoc doc;
  CKOVView view{&doc, nullptr};
  CRoom* plain;
  CRoom* xref;
  CRoom* tiles;
  CRoom* beam;
  CSelectRoomsDlg* pane;
};

}  // namespace

TEST_F(SelectRooms, SelectAllMarksOrUnmarksTheRoomsItMayTouch) {
  struct Case {
    int step;
    int radio;
    int before;
    std::vector<int> after;  // plain, XREF, tile grid, beam
  };
  // Adding starts from state 0 and removing from state 6, so a room that keeps its `before` value
  // was left alone. At step 53, for example, Add turns {0, 0, 0, 0} into {6, 0, 0, 6}.
  const Case cases[] = {
      {53, CSelectRoomsDlg::kAddRadio, 0, {6, 0, 0, 6}},     // tile-grid rooms only for deleting
      {86, CSelectRoomsDlg::kAddRadio, 0, {6, 0, 6, 6}},     // deleting takes them too
      {53, CSelectRoomsDlg::kRemoveRadio, 6, {0, 6, 6, 0}},  // XREF never touched
      {86, CSelectRoomsDlg::kRemoveRadio, 6, {0, 6, 0, 0}},
  };
  for (const Case& c : cases) {
    SetStates(c.before);
    Open(c.step);
    EXPECT_EQ(pane->m_nStartingStep, c.step);
    Click(c.radio);
    Click(CSelectRoomsDlg::kSelectAllButton);
    EXPECT_EQ(States(), c.after) << c.step << " " << c.radio;
    // The beam room is the last one in the document that changes in all four cases, and its region
    // ends as the current one.
    EXPECT_EQ(view.GetCurrentRegion(), beam->FirstRegion());
    EXPECT_EQ(pane->m_nSelectionKind, CSelectRoomsDlg::kIndividual);
  }
}

TEST_F(SelectRooms, OkWithNothingMarkedSaysSoAndKeepsThePaneOpen) {
  Open(53);
  beam->FirstRegion()->m_nState = 6;  // marked, but never handed over
  prompts.Expect("No rooms selected");
  pane->accept();
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(pane->isVisible());
  EXPECT_TRUE(view.m_selectedRooms.IsEmpty());
  EXPECT_EQ(pane->m_nSelectionKind, CSelectRoomsDlg::kIndividual);
}

TEST_F(SelectRooms, OkHandsOverTheMarkedRoomsThatAreNotBeamRooms) {
  // This plain room comes after the beam room, so the list must skip a marked room in the middle
  // and still keep document order: plain, then second.
  CRoom* second = AddRoom("C");
  Open(53);
  Click(CSelectRoomsDlg::kAddRadio);
  Click(CSelectRoomsDlg::kSelectAllButton);
  pane->accept();
  EXPECT_EQ(pane->m_nSelectionKind, CSelectRoomsDlg::kClosed);
  ASSERT_EQ(pane->m_rooms.GetSize(), 2);
  EXPECT_EQ(pane->m_rooms.GetAt(0), plain);
  EXPECT_EQ(pane->m_rooms.GetAt(1), second);
  // The pane's own list is filled as soon as accept() returns; the view's selection and the hidden
  // pane are checked after the posted events have run.
  QCoreApplication::sendPostedEvents();
  // A transformation holds every room of the drawing as it began, beam rooms too.
  EXPECT_EQ(view.m_selectedRooms.GetSize(), doc.m_rooms.GetSize());
  EXPECT_FALSE(pane->isVisible());
}

TEST_F(SelectRooms, CancelClearsTheMarksAndEndsInReady) {
  Open(53);
  view.SetMode(10);
  SetStates(6);
  pane->reject();
  // At step 53 Cancel clears the same rooms as Remove with Select All: plain and beam drop to 0,
  // while XREF and tile grid keep their 6.
  EXPECT_EQ(States(), (std::vector<int>{0, 6, 6, 0}));
  EXPECT_EQ(view.Mode(), 0);
  EXPECT_EQ(pane->m_nStartingStep, 0);
  EXPECT_EQ(pane->m_nAddOrRemove, -1);
  EXPECT_TRUE(pane->isVisible());  // the view destroys it
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(pane->isVisible());
  EXPECT_EQ(view.Mode(), 0);
  EXPECT_TRUE(view.m_selectedRooms.IsEmpty());
}

TEST_F(SelectRooms, SelectionKindsSwitchTheViewBetweenWindowAndTransformModes) {
  Open(53);
  Click(CSelectRoomsDlg::kCrossingRadio);
  EXPECT_EQ(pane->m_nSelectionKind, CSelectRoomsDlg::kByCrossing);
  EXPECT_EQ(view.Mode(), 16);
  Click(CSelectRoomsDlg::kLinkedRadio);
  EXPECT_EQ(pane->m_nSelectionKind, CSelectRoomsDlg::kLinkedRooms);
  EXPECT_EQ(view.Mode(), 10);

  // Select All follows the kind chosen: by crossing goes back to the window mode.
  Click(CSelectRoomsDlg::kCrossingRadio);
  // Mode 10 is put back by hand while the kind stays by crossing, so the 16 checked below can only
  // come from Select All.
  view.SetMode(10);
  Click(CSelectRoomsDlg::kSelectAllButton);
  EXPECT_EQ(pane->m_nSelectionKind, CSelectRoomsDlg::kByCrossing);
  EXPECT_EQ(view.Mode(), 16);
}

TEST(SelectRoomsWithoutView, BehavesAsAPlainDialog) {
  CSelectRoomsDlg pane(nullptr);
  pane.Show();
  EXPECT_EQ(pane.m_nSelectionKind, CSelectRoomsDlg::kIndividual);
  // With no view to destroy the pane, accept() hides it at once and no posted events need to run.
  pane.accept();
  EXPECT_EQ(pane.result(), QDialog::Accepted);
  EXPECT_FALSE(pane.isVisible());
}

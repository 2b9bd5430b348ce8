// The program's panes while the drawing changes under them: a pane that edits an item of a room
// lets it go when the room is deleted, when an undo copy replaces the rooms and when another
// drawing is opened. Afterwards its edits reach nothing: not freed memory (the sanitizer would
// stop the test) and not the object that took the old one's place.

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "AppUnderTest.h"
#include "PlanBuilder.h"
#include "app/SplitterFrame.h"
#include "model/Brace.h"
#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Region.h"
#include "model/Room.h"
#include "model/TextMessage.h"
#include "view/KOVView.h"

namespace {

struct PaneCase {
  const char* name;
  // Opens the pane on what it edits in the region, as its command does.
  std::function<void(CKOVView&, CRegion&)> open;
  // Whether the pane still holds something of the drawing.
  std::function<bool(CKOVView&)> holds;
  // The pane's edit of what it holds.
  std::function<void(CKOVView&)> edit;
};

const std::vector<PaneCase>& Cases() {
  static const std::vector<PaneCase> cases{
      {"modify text",
       [](CKOVView& v, CRegion& r) {
         r.m_texts.Add(std::make_unique<CTextMessage>(1.0, 1.0, "DOOR", 0.2));
         v.m_panes.modifyText = v.Shell().PaneMaker().MakeModifyText(&v);
         v.ShowToolPane(*v.m_panes.modifyText);
         v.m_panes.modifyText->editedText = r.m_texts.GetLast();
         v.m_panes.modifyText->LoadText();
       },
       [](CKOVView& v) { return v.m_panes.modifyText->editedText != nullptr; },
       [](CKOVView& v) {
         v.m_panes.modifyText->text = "WINDOW";
         v.m_panes.modifyText->ApplyToText();
       }},
      {"brace length",
       [](CKOVView& v, CRegion& r) {
         r.m_braces.Add(std::make_unique<CBrace>(0, 2, -1.0));
         v.ShowToolPane(*v.m_panes.braceLength);
         v.m_panes.braceLength->brace = r.m_braces.GetLast();
       },
       [](CKOVView& v) { return v.m_panes.braceLength->brace != nullptr; },
       [](CKOVView& v) { v.m_panes.braceLength->ShowBraceLength(); }},
      {"symbol",
       [](CKOVView& v, CRegion& r) {
         r.m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 0, 0, 1.0, 0.9, 0.1, 0.0, 0.0, 2.0));
         v.m_panes.newSymbol = v.Shell().PaneMaker().MakeNewSymbol(&v);
         v.ShowToolPane(*v.m_panes.newSymbol);
         v.m_panes.newSymbol->placedSymbol = r.m_placedSymbols.GetLast();
       },
       [](CKOVView& v) { return v.m_panes.newSymbol->placedSymbol != nullptr; },
       [](CKOVView& v) { v.m_panes.newSymbol->BeginEditSymbol(); }},
      {"ceiling marker",
       [](CKOVView& v, CRegion& r) {
         v.ShowToolPane(*v.m_panes.marker);
         v.m_panes.marker->region = &r;
         v.m_panes.marker->kind = 4;
         v.m_panes.marker->height = 2.75;
       },
       [](CKOVView& v) { return v.m_panes.marker->region != nullptr; }, [](CKOVView& v) { v.m_panes.marker->OnOK(); }},
      {"room attributes",
       [](CKOVView& v, CRegion& r) {
         v.m_regions.current = &r;
         v.m_panes.roomProperties->Create();
         v.m_regions.current = nullptr;
       },
       [](CKOVView& v) { return v.m_panes.roomProperties->room != nullptr; },
       [](CKOVView& v) {
         if (CRoom* room = v.m_panes.roomProperties->room) room->m_strName = "EDITED";
       }},
      {"beam",
       [](CKOVView& v, CRegion& r) {
         v.ShowToolPane(*v.m_panes.beam);
         v.m_panes.beam->first.region = &r;
         v.m_panes.beam->second.region = &r;
         v.m_panes.beam->linkedRoom = r.m_pOwner;
       },
       [](CKOVView& v) {
         const BeamPane& beam = *v.m_panes.beam;
         return beam.first.region != nullptr || beam.second.region != nullptr || beam.linkedRoom != nullptr;
       },
       [](CKOVView& v) {
         if (CRegion* region = v.m_panes.beam->first.region) region->m_vertices.GetAt(0)->x += 1.0;
       }},
  };
  return cases;
}

// What the panes' edits could change: every room's name and heights, every region's corners,
// texts, braces, symbols and markers.
std::string Summary(const CKOVDoc& doc) {
  std::ostringstream out;
  for (const CRoom* room : doc.m_rooms) {
    out << room->m_strName << ' ' << room->m_dCeilingHeight << ' ' << room->m_dFalseCeilingHeight << '\n';
    for (const CRegion* region : room->m_regions) {
      for (const CPrecisionPoint* v : region->m_vertices) out << v->x << ',' << v->y << ' ';
      for (const CTextMessage* t : region->m_texts) out << t->m_strText << ' ' << t->m_dHeight << ' ';
      for (const CBrace* b : region->m_braces) out << b->m_nFrom << '-' << b->m_nTo << ' ' << b->m_dLength << ' ';
      for (const CPlacedSymbol* p : region->m_placedSymbols) out << p->m_strName << ' ' << p->m_dPlacement << ' ';
      for (const CPrecisionPoint* m : region->m_ceilingMarkers) out << m->z << ' ';
      out << '\n';
    }
  }
  return out.str();
}

class PaneNotice : public ProgramTest, public ::testing::WithParamInterface<PaneCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowActive(frame)); }

  CKOVDoc& Doc() { return *view->GetDocument(); }
  // The pane's edit after the change reaches nothing of the drawing.
  void ExpectEditReachesNothing(const char* after) {
    const PaneCase& pane = GetParam();
    EXPECT_FALSE(pane.holds(*view)) << pane.name << " still holds an object after " << after;
    const std::string before = Summary(Doc());
    pane.edit(*view);
    EXPECT_EQ(Summary(Doc()), before) << pane.name << " edited the drawing after " << after;
  }
};

}  // namespace

TEST_P(PaneNotice, LetsGoOfWhatWentAndEditsNothingAfter) {
  const PaneCase& pane = GetParam();
  CRegion* first = AddRectangularRoom(Doc(), 0, 0, 4, 3, Turn::clockwise);
  AddRectangularRoom(Doc(), 10, 0, 14, 3, Turn::clockwise);

  // The room it edits is deleted.
  pane.open(*view, *first);
  ASSERT_TRUE(pane.holds(*view));
  view->DeleteRoom(*first->m_pOwner, false);
  ExpectEditReachesNothing("its room was deleted");

  // An undo copy replaces the rooms with equal ones.
  CRegion* kept = Doc().m_rooms.GetAt(0)->FirstRegion();
  pane.open(*view, *kept);
  Doc().SaveUndoState();
  ASSERT_TRUE(pane.holds(*view));
  view->RestoreUndoSnapshot();
  ExpectEditReachesNothing("an undo copy was restored");

  // Another drawing is opened.
  const std::string other = temp.Path("other.kov");
  ASSERT_TRUE(Doc().OnSaveDocument(other));
  pane.open(*view, *Doc().m_rooms.GetAt(0)->FirstRegion());
  ASSERT_TRUE(pane.holds(*view));
  prompts.Expect("No symbols are loaded");
  ASSERT_TRUE(Doc().OnOpenDocument(other));
  ExpectEditReachesNothing("another drawing was opened");
}

INSTANTIATE_TEST_SUITE_P(Panes, PaneNotice, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PaneCase>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

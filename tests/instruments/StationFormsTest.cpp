// The small station boxes: the two-point set-up's names, editing and deleting stations, and the
// manual-input box's ranges and dd.mmss angles.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScriptedPrompts.h"
#include "ScriptedStationDialogs.h"
#include "instruments/ManualInputForm.h"
#include "instruments/ModifyStationForm.h"
#include "instruments/TwoPointStationForm.h"
#include "model/KOVDoc.h"
#include "model/Station.h"

namespace {

// Drives the dialog handlers directly and compares the form fields, the document and its modified
// flag afterwards. The station dialogs work on a document that the fixture fills with three
// stations, and OnInitDialog must run before the other handlers because it loads the fields they
// use. Name answers and expected prompts are queued before the handler that consumes them. The
// manual-input tests need no document: they set strings, call OnOK and look at the reading it
// writes. This constant is the text expected both for a name held by a station and for one equal
// to the form's other name.
constexpr char kExists[] = "A Station of that name already exists";

class StationFormsTest : public ::testing::Test {
 protected:
  // Tests rely on this order and on these names. Index 0 is 1, index 1 is 7 and index 2 is B; 7 is
  // the highest number, so the next name proposed is 8 although 2 to 6 are unused.
  StationFormsTest() {
    AddStation("1", 0.0, 0.0);
    AddStation("7", 10.0, 0.0);
    AddStation("B", 20.0, 5.0);
  }
  void AddStation(const std::string& name, double x, double y) {
    // The list takes ownership of the station. Each one gets z 1.0 and height 1.5, the height that
    // the edit test expects to see displayed.
    doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(x, y, 1.0), name, 1.5));
  }
  // The name box answers in turn; nullptr stands for Cancel. It records the proposals it saw.
  void NameAnswers(std::vector<const char*> answers) {
    // The answers are kept in the fixture because the callback runs later, inside a form handler.
    // name_next is not reset here, so a second call in one test would start reading part-way
    // through the new list.
    name_answers = std::move(answers);
    dialogs.name = [this](std::string& name) {
      // Recorded before the answer is chosen, so a box that ends in Cancel leaves its proposal in
      // the list too.
      proposals.push_back(name);
      if (name_next >= name_answers.size()) {
        // Running out of answers fails the test and then acts as Cancel, which ends the form's
        // repeated asking instead of reading past the end of the vector.
        ADD_FAILURE() << "no more scripted names";
        return false;
      }
      const char* answer = name_answers[name_next++];
      if (answer == nullptr) return false;
      name = answer;
      return true;
    };
  }

  CKOVDoc doc;
  ScriptedStationDialogs dialogs;
  ScriptedPrompts prompts;
  std::vector<const char*> name_answers;
  std::size_t name_next = 0;
  std::vector<std::string> proposals;
};

TwoPointStationEntry Entry(const std::string& at, const std::string& ro) {
  TwoPointStationEntry e;
  e.atName = at;
  e.roName = ro;
  return e;
}

TEST_F(StationFormsTest, TwoPointProposesTheNextFreeNumber) {
  // OnInitDialog replaces the AT name passed in: "whatever" becomes 8, one above station 7, while
  // the RO name is kept.
  TwoPointStationForm form(doc, dialogs, Entry("whatever", "7"));
  form.OnInitDialog();
  EXPECT_EQ(form.m_fields.atName, "8");
  EXPECT_EQ(form.m_fields.roName, "7");
}

TEST_F(StationFormsTest, TwoPointAtNameRefusesTakenNamesUntilAcceptable) {
  TwoPointStationForm form(doc, dialogs, Entry("", "9"));
  form.OnInitDialog();
  // B is refused because a station has it, and 9 because it is this form's RO name although no
  // station has it. X1 clashes with neither, so the third answer ends the loop.
  NameAnswers({"B", "9", "X1"});
  prompts.Expect(kExists).Expect(kExists);
  form.OnSetfocusAtName();
  EXPECT_EQ(form.m_fields.atName, "X1");
  // Each refused name is offered again.
  EXPECT_EQ(proposals, (std::vector<std::string>{"8", "B", "9"}));
}

TEST_F(StationFormsTest, TwoPointRoNameEqualToAtIsRefusedAndCancelKeepsIt) {
  TwoPointStationForm form(doc, dialogs, Entry("", "9"));
  form.OnInitDialog();
  // 8 is the AT name that OnInitDialog proposed. After its refusal, Cancel must bring back 9 and
  // not leave the rejected 8 in the field.
  NameAnswers({"8", nullptr});
  prompts.Expect(kExists);
  form.OnSetfocusRoName();
  EXPECT_EQ(form.m_fields.roName, "9");
}

TEST_F(StationFormsTest, TwoPointKnownRoCannotBeRenamed) {
  // 7 is a station in the document, which fixes the RO name. The tests that do rename the RO use
  // 9, which no station has.
  TwoPointStationForm form(doc, dialogs, Entry("", "7"));
  form.OnInitDialog();
  form.OnSetfocusRoName();  // no name box: an unscripted one would fail the test
  EXPECT_EQ(form.m_fields.roName, "7");
}

TEST_F(StationFormsTest, TwoPointSetRoRefusesNamesOverFiveCharacters) {
  TwoPointStationForm form(doc, dialogs, Entry("", "9"));
  form.OnInitDialog();
  // The name box itself sets no length limit: six characters reach the field and only OnOK refuses
  // them. Five characters are the longest accepted.
  NameAnswers({"ABCDEF"});
  form.OnSetfocusAtName();
  EXPECT_EQ(form.m_fields.atName, "ABCDEF");
  prompts.Expect("Please enter no more than 5 characters for a station name.");
  EXPECT_FALSE(form.OnOK());
  form.m_fields.atName = "ABCDE";
  EXPECT_TRUE(form.OnOK());
}

TEST_F(StationFormsTest, ModifyShowsAppliesAndMarksModified) {
  ModifyStationForm form(doc);
  EXPECT_EQ(form.m_strHeight, "0.0");
  form.OnInitDialog();
  EXPECT_EQ(form.m_stationNames, (std::vector<std::string>{"1", "7", "B"}));
  EXPECT_EQ(form.m_nSelected, 0);
  // Numbers are shown with three decimals and padded on the right to eight characters, so the
  // trailing spaces are part of the expected text.
  EXPECT_EQ(form.m_strX, "0.000   ");
  EXPECT_EQ(form.m_strHeight, "1.500   ");
  form.OnSelchangeStation(2);
  EXPECT_EQ(form.m_strY, "5.000   ");

  // OnApply parses all four strings into the selected station and then refreshes them from it,
  // which is why "abc" comes back as "0.000   ".
  form.m_strX = "21.5";
  form.m_strY = "abc";  // not a number: 0
  form.m_strZ = "-2";
  form.m_strHeight = "1.75";
  form.OnApply();
  const CStation* b = doc.m_stations[2];
  EXPECT_DOUBLE_EQ(b->m_position.x, 21.5);
  EXPECT_DOUBLE_EQ(b->m_position.y, 0.0);
  EXPECT_DOUBLE_EQ(b->m_position.z, -2.0);
  EXPECT_DOUBLE_EQ(b->m_dHeight, 1.75);
  EXPECT_EQ(form.m_strY, "0.000   ");
  EXPECT_EQ(form.m_bStationsChanged, 1);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(StationFormsTest, ModifyOkWritesTheShownValues) {
  ModifyStationForm form(doc);
  form.OnInitDialog();
  // Station 7 stands at (10, 0). Only X is retyped, so Y is written back from its displayed text
  // and must survive that round trip, padding included. OnOK stores without a prior OnApply.
  form.OnSelchangeStation(1);
  form.m_strX = "11";
  form.OnOK();
  EXPECT_DOUBLE_EQ(doc.m_stations[1]->m_position.x, 11.0);
  EXPECT_DOUBLE_EQ(doc.m_stations[1]->m_position.y, 0.0);
  EXPECT_EQ(form.m_bStationsChanged, 1);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(StationFormsTest, ModifyDeleteRefusesStationsInUse) {
  struct Case {
    const char* at;
    const char* ro;
    int index;
  };
  // A document without a set-up holds the name NULL, so a station really called NULL matches it
  // and must be refused as well.
  AddStation("NULL", 30.0, 0.0);
  // Index 1 is in use as the set-up station, index 2 as the reference and index 3 through the NULL
  // name. The document is shared by the three rounds, so a wrongly deleted station would also
  // shift the indexes of the later ones.
  for (const Case& c : {Case{"7", "B", 1}, Case{"7", "B", 2}, Case{"NULL", "NULL", 3}}) {
    SCOPED_TRACE(c.index);
    doc.m_strSetupStation = c.at;
    doc.m_strReferenceStation = c.ro;
    ModifyStationForm form(doc);
    form.OnInitDialog();
    form.OnSelchangeStation(c.index);
    prompts.Expect("You cannot delete a control station\nthat is in use");
    EXPECT_FALSE(form.OnDelete());
    EXPECT_EQ(doc.m_stations.GetSize(), 4);
    EXPECT_EQ(form.m_bStationsChanged, 0);
    EXPECT_FALSE(doc.IsModified());
  }
}

TEST_F(StationFormsTest, ModifyDeleteRemovesTheStation) {
  doc.m_strSetupStation = "1";
  doc.m_strReferenceStation = "B";
  ModifyStationForm form(doc);
  form.OnInitDialog();
  form.OnSelchangeStation(1);
  EXPECT_TRUE(form.OnDelete());
  // Asserted because the next line indexes the list. With 7 gone, B moves from index 2 to index 1.
  ASSERT_EQ(doc.m_stations.GetSize(), 2);
  EXPECT_EQ(doc.m_stations[1]->m_strName, "B");
  EXPECT_EQ(doc.m_stations.FindByName("7"), -1);
  EXPECT_EQ(form.m_bStationsChanged, 1);
  EXPECT_TRUE(doc.IsModified());
}

TEST(ManualInputForm, DefaultsAndPackedAngles) {
  ManualInputForm form{ManualReading{}};
  EXPECT_EQ(form.m_strHorizontal, "0");
  EXPECT_EQ(form.m_strVertical, "90");
  EXPECT_EQ(form.m_strDistance, "5");
  ManualReading out;
  // Set to values the form does not hold, so the results checked below can only have been written
  // by OnOK.
  out.horizontal = out.vertical = out.distance = -1.0;
  ASSERT_TRUE(form.OnOK(out));
  EXPECT_DOUBLE_EQ(out.horizontal, 0.0);
  EXPECT_DOUBLE_EQ(out.vertical, 90.0);
  EXPECT_DOUBLE_EQ(out.distance, 5.0);

  // The digits after the point are minutes and seconds: 45.3000 is 45 degrees 30 minutes, or 45.5,
  // and 123.4530 is 123 + 45/60 + 30/3600 = 123.7583. Spaces around a number are ignored, and
  // 50000 is itself an allowed distance.
  form.m_strHorizontal = "45.3000";
  form.m_strVertical = " 123.4530 ";
  form.m_strDistance = "50000";
  ASSERT_TRUE(form.OnOK(out));
  EXPECT_NEAR(out.horizontal, 45.5, 1e-9);
  EXPECT_NEAR(out.vertical, 123.0 + 45.0 / 60.0 + 30.0 / 3600.0, 1e-9);
  EXPECT_DOUBLE_EQ(out.distance, 50000.0);
}

TEST(ManualInputForm, OutOfRangeFieldsAreNamedAndRefused) {
  struct Case {
    const char* horizontal;
    const char* vertical;
    const char* distance;
    const char* message;
  };
  // One field is bad in each case, so the message shows which check refused it. Trailing letters,
  // an empty field and "nan" are refused here, unlike in the station editor, where text that is
  // not a number becomes 0.
  for (const Case& c : {
           Case{"0", "90", "60000", "Please enter a Slope Distance between 0 and 50000."},
           Case{"0", "90", "-0.5", "Please enter a Slope Distance between 0 and 50000."},
           Case{"360.0001", "90", "5", "Please enter a Horizontal Angle between 0 and 360."},
           Case{"12abc", "90", "5", "Please enter a Horizontal Angle between 0 and 360."},
           Case{"0", "", "5", "Please enter a Vertical Angle between 0 and 360."},
           Case{"0", "nan", "5", "Please enter a Vertical Angle between 0 and 360."},
       }) {
    SCOPED_TRACE(std::string(c.horizontal) + "/" + c.vertical + "/" + c.distance);
    ScriptedPrompts prompts;
    ManualInputForm form{ManualReading{}};
    form.m_strHorizontal = c.horizontal;
    form.m_strVertical = c.vertical;
    form.m_strDistance = c.distance;
    ManualReading out;
    prompts.Expect(c.message);
    EXPECT_FALSE(form.OnOK(out));
    // The default distance is 5, so a refused 60000 or -0.5 copied into the reading would show up
    // here.
    EXPECT_DOUBLE_EQ(out.distance, 5.0);
  }
}

}  // namespace

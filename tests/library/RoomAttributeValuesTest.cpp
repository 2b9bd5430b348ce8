// Automatic room attribute values: the texts computed from the room and the drawing, how fills
// write them into the rooms' tables, and a drawing saved through the document with the values
// service in place.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeViewHost.h"
#include "PlanBuilder.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "library/RoomAttributeValues.h"
#include "model/AttributeData.h"
#include "model/KOVDoc.h"
#include "model/Services.h"

namespace {

CDataTable* AddTable(CKOVDoc& doc, const std::string& name) {
  auto table = std::make_unique<CDataTable>();
  table->m_strName = name;
  return doc.m_dataTables.Add(std::move(table));
}

CField* AddField(CDataTable& table, const std::string& name, int valueType, const std::string& setting = "") {
  auto field = std::make_unique<CField>();
  field->m_strName = name;
  field->m_nValueType = valueType;
  field->m_strSetting = setting;
  return table.m_fields.Add(std::move(field));
}

void AddValue(CRoomTable& table, const std::string& name, const std::string& value) {
  auto field = std::make_unique<CRoomDataField>();
  field->m_strName = name;
  field->m_strValue = value;
  table.m_fields.Add(std::move(field));
}

CRoomTable* AddRoomTable(CRoom& room, const std::string& name) {
  auto table = std::make_unique<CRoomTable>();
  table->m_strName = name;
  return room.m_tables.Add(std::move(table));
}

// The room's values as "table.field=value", in stored order.
std::vector<std::string> Values(const CRoom& room) {
  std::vector<std::string> out;
  for (const CRoomTable* table : room.m_tables)
    for (const CRoomDataField* field : table->m_fields)
      out.push_back(table->m_strName + "." + field->m_strName + "=" + field->m_strValue);
  return out;
}

using Strings = std::vector<std::string>;

}  // namespace

TEST(AutomaticValueText, FormatsEachValueType) {
  CKOVDoc doc;
  // 3.0864 by 4: area 12.3456, perimeter 14.1728.
  CRoom& room = *AddRectangularRoom(doc, 0, 0, 3.0864, 4, Turn::clockwise)->m_pOwner;
  struct Case {
    int type;
    const char* setting;
    double ceiling;
    int index, start, digits;
    std::string expected;
  };
  const Case cases[] = {
      {1, "3", -277.834, 0, 0, 5, "None!"},  // the unset height
      {1, "3", -250.0, 0, 0, 5, "None!"},
      {1, "1", -249.9, 0, 0, 5, "-249.9 "},
      {1, "3", 2.5, 0, 0, 5, "2.500  "},
      {2, "2", 0, 0, 0, 5, "12.35  "},
      {2, "", 0, 0, 0, 5, "12     "},
      {2, "12", 0, 0, 0, 5, "12.3   "},  // only the first character counts
      {2, "x3", 0, 0, 0, 5, "12     "},
      {2, "9", 0, 0, 0, 5, "12.345600000"},
      {3, "3", 0, 0, 0, 5, "14.173 "},
      {4, "", 0, 4, 1, 3, "005"},
      {4, "", 0, 0, 100, 4, "0100"},
      {4, "", 0, 2, 7, 0, "9"},
      {4, "", 0, 2, 7, -3, "9"},                                   // no padding, not left-justified
      {4, "", 0, 1, 2147483647, 5, "2147483648"},                  // no overflow
      {4, "", 0, 0, 42, 2000000000, std::string(30, '0') + "42"},  // a stored count out of reason
      {5, "Oak floor", 0, 0, 0, 5, "Oak floor"},
      {5, "", 0, 0, 0, 5, ""},
  };
  for (const Case& c : cases) {
    CField field;
    field.m_nValueType = c.type;
    field.m_strSetting = c.setting;
    room.m_dCeilingHeight = c.ceiling;
    EXPECT_EQ(AutomaticValueText(field, room, c.index, c.start, c.digits), c.expected)
        << "type " << c.type << " setting \"" << c.setting << "\" ceiling " << c.ceiling << " digits " << c.digits;
  }
}

class RoomAttributes : public ::testing::Test {
 protected:
  CKOVDoc doc;
  RoomAttributeValues values;
};

TEST_F(RoomAttributes, FillWritesEveryAutomaticFieldAndLeavesTypedValues) {
  CDataTable* survey = AddTable(doc, "SURVEY");
  AddField(*survey, "NOTE", 0, "default");
  AddField(*survey, "AREA", 2, "2");
  AddField(*survey, "PERIM", 3, "1");
  AddField(*survey, "SCH", 1, "2");
  CDataTable* typed = AddTable(doc, "TYPED");  // only typed values: rooms get no table of it
  AddField(*typed, "OWNER", 0);
  CDataTable* ids = AddTable(doc, "IDS");
  AddField(*ids, "NO", 4);
  AddField(*ids, "KIND", 5, "Office");
  doc.m_nAttributeStart = 1;
  doc.m_nAttributeDigits = 3;

  // Two regions: the area adds both, the perimeter is the outline's alone.
  CRoom& first = *AddRectangularRoom(doc, 0, 0, 4, 3, Turn::clockwise)->m_pOwner;
  AddRegion(first, {{10, 0}, {10, 1}, {11, 1}, {11, 0}, {10, 0}});
  first.m_dCeilingHeight = 2.5;
  first.m_strings = {"stale", "lines"};
  // The second room already holds values: a typed one stays, every copy of an automatic one is
  // rewritten, and a missing one is appended after them.
  CRoom& second = *AddRectangularRoom(doc, 0, 0, 2, 2, Turn::clockwise)->m_pOwner;
  CRoomTable* held = AddRoomTable(second, "IDS");
  AddValue(*held, "NO", "old");
  AddValue(*held, "COMMENT", "typed by hand");
  AddValue(*held, "NO", "older");
  AddRoomTable(second, "IDS");  // a second table of the name is not the one used
  second.m_strings = {"x"};

  values.FillRoomDataFields(doc);

  EXPECT_EQ(Values(first), (Strings{"SURVEY.AREA=13.00  ", "SURVEY.PERIM=14.0   ", "SURVEY.SCH=2.50   ", "IDS.NO=001",
                                    "IDS.KIND=Office"}));
  EXPECT_EQ(Values(second), (Strings{"IDS.NO=002", "IDS.COMMENT=typed by hand", "IDS.NO=002", "IDS.KIND=Office",
                                     "SURVEY.AREA=4.00   ", "SURVEY.PERIM=8.0    ", "SURVEY.SCH=None!"}));
  EXPECT_TRUE(first.m_strings.empty());
  EXPECT_TRUE(second.m_strings.empty());
}

TEST_F(RoomAttributes, FillFollowsTheTemplateAndTheRoomList) {
  CDataTable* ids = AddTable(doc, "IDS");
  AddField(*ids, "NO", 4);
  CField* kind = AddField(*ids, "KIND", 5, "Office");
  doc.m_nAttributeStart = 10;
  doc.m_nAttributeDigits = 2;
  for (int i = 0; i < 3; ++i) AddRectangularRoom(doc, i * 5.0, 0, i * 5.0 + 4, 4, Turn::clockwise);
  values.FillRoomDataFields(doc);

  // A changed fixed text and a deleted first room: the next fill brings every room in line.
  kind->m_strSetting = "Store";
  doc.m_rooms.DeleteAt(0);
  values.FillRoomDataFields(doc);
  EXPECT_EQ(Values(*doc.m_rooms.GetAt(0)), (Strings{"IDS.NO=10", "IDS.KIND=Store"}));
  EXPECT_EQ(Values(*doc.m_rooms.GetAt(1)), (Strings{"IDS.NO=11", "IDS.KIND=Store"}));
}

TEST_F(RoomAttributes, UpdateWritesOneRoomWithItsPlaceInTheList) {
  CDataTable* ids = AddTable(doc, "IDS");
  AddField(*ids, "NO", 4);
  doc.m_nAttributeStart = 7;
  doc.m_nAttributeDigits = 3;
  for (int i = 0; i < 4; ++i) AddRectangularRoom(doc, i * 5.0, 0, i * 5.0 + 4, 4, Turn::clockwise);
  CRoom& fourth = *doc.m_rooms.GetAt(3);
  fourth.m_strings = {"kept"};

  values.UpdateRoomDataFields(doc, fourth);

  EXPECT_EQ(Values(fourth), Strings{"IDS.NO=010"});
  EXPECT_EQ(fourth.m_strings, std::list<std::string>{"kept"});  // only a full fill empties it
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(doc.m_rooms.GetAt(i)->m_tables.IsEmpty()) << "room " << i;

  // A room outside the drawing has no number to take; it is left alone.
  CRoom outside(&doc);
  values.UpdateRoomDataFields(doc, outside);
  EXPECT_TRUE(outside.m_tables.IsEmpty());
}

TEST(RoomAttributeValuesInstalled, ADrawingSavedAgainReadsBackWithCurrentValues) {
  TempFolder temp;
  const std::string path = temp.Path("office.kov");
  {
    // Written with no values service: the file holds a stale value and a string list.
    CKOVDoc doc;
    FakeViewHost host(&doc);
    ASSERT_TRUE(doc.OnNewDocument());
    CDataTable* table = AddTable(doc, "ROOM DATA");
    AddField(*table, "AREA", 2, "1");
    AddField(*table, "NO", 4);
    AddField(*table, "USE", 0);
    doc.m_nAttributeDigits = 4;
    CRoom& room = *AddRectangularRoom(doc, 0, 0, 5, 2, Turn::clockwise)->m_pOwner;
    CRoomTable* held = AddRoomTable(room, "ROOM DATA");
    AddValue(*held, "AREA", "99.9");
    AddValue(*held, "USE", "Kitchen");
    room.m_strings = {"left over"};
    ASSERT_TRUE(doc.OnSaveDocument(path));
  }

  RoomAttributeValues values;
  SetAttributeService(&values);
  struct Uninstall {
    ~Uninstall() { SetAttributeService(nullptr); }
  } uninstall;
  ScriptedPrompts prompts;  // the drawing holds no symbols, which each opening points out
  prompts.Expect("No symbols are loaded").Expect("No symbols are loaded");
  {
    CKOVDoc doc;
    FakeViewHost host(&doc);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ASSERT_TRUE(doc.OnSaveDocument(path));
  }
  CKOVDoc reopened;
  FakeViewHost host(&reopened);
  ASSERT_TRUE(reopened.OnOpenDocument(path));
  ASSERT_EQ(reopened.m_rooms.GetSize(), 1);
  const CRoom& room = *reopened.m_rooms.GetAt(0);
  EXPECT_EQ(Values(room), (Strings{"ROOM DATA.AREA=10.0   ", "ROOM DATA.USE=Kitchen", "ROOM DATA.NO=0000"}));
  EXPECT_TRUE(room.m_strings.empty());
}

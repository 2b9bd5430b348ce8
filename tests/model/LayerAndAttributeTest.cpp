// Layers, floors, attribute templates and room attribute data.

#include <gtest/gtest.h>

#include "ByteBuilder.h"
#include "RecordBytes.h"
#include "ScriptedPrompts.h"
#include "model/AttributeData.h"
#include "model/Category.h"
#include "model/DistoBuffer.h"

// New ids do not come from the position: with ids 3 and 7 present the next one is 8, although its
// index is 2. An empty list starts at 0. Failed searches also return index 0, so a caller can't
// tell a miss from a hit on the first layer without checking the element itself.
TEST(Layers, AddingFindingAndSorting) {
  CCategoryArray layers;
  layers.AddCategory("WALLS", 1);
  EXPECT_EQ(layers.GetAt(0)->m_nId, 0);
  layers.GetAt(0)->m_nId = 3;
  layers.Add(std::make_unique<CCategory>(7, "GRID", 4));
  layers.AddCategory("ROOM_NAME", 5);
  EXPECT_EQ(layers.GetAt(2)->m_nId, 8);
  layers.AddCategory("WALLS", 6);  // exists: nothing changes
  EXPECT_EQ(layers.GetSize(), 3);
  EXPECT_EQ(layers.FindIndexById(8), 2);
  EXPECT_EQ(layers.FindIndexById(99), 0);  // the same answer as for the first layer's id
  EXPECT_EQ(layers.FindIndexByName("GRID"), 1);
  EXPECT_EQ(layers.FindIndexByName("grid"), 0);

  layers.Add(std::make_unique<CCategory>(9, "doors", 2));
  CCategory* first = layers.GetAt(0);
  // Names sort by character code, so capitals come before small letters and "doors" goes last. A
  // pointer taken before the sort still points to slot 0 but now sees GRID with id 7.
  layers.SortByName();
  std::vector<std::string> names;
  for (const CCategory* c : layers) names.push_back(c->m_strName);
  EXPECT_EQ(names, (std::vector<std::string>{"GRID", "ROOM_NAME", "WALLS", "doors"}));
  EXPECT_EQ(layers.GetAt(0), first);  // the contents move, the objects stay
  EXPECT_EQ(layers.GetAt(0)->m_nId, 7);
  // WALLS still has colour 1, because the second AddCategory call with colour 6 was ignored.
  EXPECT_EQ(layers.GetAt(2)->m_nColour, 1);
}

// The file is a count followed by elements that carry their class, each with id, name and colour
// in that order.
TEST(Layers, TheLayerFileHoldsTheListAndNothingElse) {
  CCategoryArray layers;
  layers.AddCategory("WALLS", 1);
  layers.AddCategory("DOORS", 2);
  ByteBuilder expected;
  expected.count(2);
  expected.object("CCategory");
  expected.i32(0).str("WALLS").i32(1);
  expected.object("CCategory");
  expected.i32(1).str("DOORS").i32(2);
  EXPECT_EQ(ToHex(LayerFileBytes(layers)), ToHex(expected.bytes));

  CCategoryArray loaded;
  ReadLayerFileBytes(expected.bytes, loaded);
  ASSERT_EQ(loaded.GetSize(), 2);
  EXPECT_EQ(loaded.GetAt(1)->m_strName, "DOORS");
  EXPECT_EQ(loaded.GetAt(1)->m_nColour, 2);
  CCategoryArray damaged;
  // One missing byte cuts the last colour short, and that must throw rather than leave a half-read
  // value unnoticed.
  EXPECT_THROW(ReadLayerFileBytes(expected.bytes.substr(0, expected.bytes.size() - 1), damaged), ArchiveException);
}

// Constructing a floor with a name sets its flag to 1, while loading takes the flag from the
// record, here 0.
TEST(Floors, ProgramFloorsCarryTheFlagAndStoredOnesKeepTheirs) {
  EXPECT_EQ(CFloor("AUTO").m_nFlag, 1);
  CFloor stored;
  Archive in(ByteBuilder().str("XREF").i32(0).bytes);
  stored.Serialize(in);
  EXPECT_EQ(stored.m_strName, "XREF");
  EXPECT_EQ(stored.m_nFlag, 0);
}

// The choices are stored ahead of the field's own name and flags, so a reader has to take the
// whole choice list first.
TEST(Attributes, FieldRecordKeepsChoicesNameFlagsSettingAndType) {
  CField field;
  field.m_strName = "Floor";
  field.m_bRequired = 1;
  field.m_bChoiceListOnly = 1;
  field.m_bSettingsApplied = 1;
  field.m_strSetting = "001";
  field.m_nValueType = 4;
  for (const char* value : {"Oak", "Tiles"}) {
    auto choice = std::make_unique<CFieldChoice>();
    choice->m_strValue = value;
    choice->m_strDescription = std::string(value) + " floor";
    field.m_choices.Add(std::move(choice));
  }
  ByteBuilder expected;
  expected.count(2);
  expected.object("CFieldChoice");
  expected.str("Oak").str("Oak floor");
  expected.object("CFieldChoice");
  expected.str("Tiles").str("Tiles floor");
  expected.str("Floor").i32(1).i32(1).i32(1).str("001").i32(4);
  EXPECT_EQ(ToHex(StoreRecord(field)), ToHex(expected.bytes));

  CField loaded;
  Archive in(expected.bytes);
  loaded.Serialize(in);
  in.Close();
  ASSERT_EQ(loaded.m_choices.GetSize(), 2);
  EXPECT_EQ(loaded.m_choices.GetAt(1)->m_strValue, "Tiles");
  EXPECT_EQ(loaded.m_nValueType, 4);
  EXPECT_EQ(loaded.m_strSetting, "001");
}

TEST(Attributes, TemplateAndRoomTablesShareOneShapeAndCopiesAreIndependent) {
  CDataTable table;
  table.m_strName = "Finishes";
  table.m_fields.Add(std::make_unique<CField>());
  CRoomTable roomTable;
  roomTable.m_strName = "Finishes";
  auto value = std::make_unique<CRoomDataField>();
  value->m_strName = "Floor";
  value->m_strValue = "Oak";
  value->m_nValue = 7;
  roomTable.m_fields.Add(std::move(value));
  // Both records: the field list (count, then each element with its class), then the name.
  const std::string a = StoreRecord(table);
  const std::string b = StoreRecord(roomTable);
  // The first two bytes are the element count, 1 in both records. The records differ after it,
  // where the elements name their classes.
  EXPECT_EQ(a.substr(0, 2), b.substr(0, 2));
  // The last nine bytes are the name: one length byte and the eight letters of "Finishes".
  EXPECT_EQ(a.substr(a.size() - 9), b.substr(b.size() - 9));

  CRoomTableArray source, copy;
  source.Add(std::make_unique<CRoomTable>());
  source.GetAt(0)->CopyFrom(roomTable);
  copy.CopyFrom(source);
  ASSERT_EQ(copy.GetSize(), 1);
  EXPECT_EQ(copy.GetAt(0)->m_fields.GetAt(0)->m_nValue, 7);
  // Changing the copied value must not reach the source, so the copy has to go down through tables
  // and fields and not share pointers.
  copy.GetAt(0)->m_fields.GetAt(0)->m_strValue = "Tiles";
  EXPECT_EQ(source.GetAt(0)->m_fields.GetAt(0)->m_strValue, "Oak");

  CSymbolLookUpArray pairs;
  pairs.AddLookUp("first", "second");
  EXPECT_EQ(pairs.GetAt(0)->m_strFirst, "first");
  // The record holds the second string before the first, the reverse of the argument order of
  // AddLookUp.
  EXPECT_EQ(ToHex(StoreRecord(*pairs.GetAt(0))), ToHex(ByteBuilder().str("second").str("first").bytes));
}

// GetNext gives null for an empty buffer and otherwise steps a cursor through the readings: 2.0,
// then 3.0. Once past the end it shows a message and returns 3.0 again, so a caller never gets
// null from a filled buffer.
TEST(DistoBuffer, ReadingsAreTakenInTurnAndTheLastOneRepeats) {
  CDistoBuffer reading;
  EXPECT_EQ(reading.m_strLabel, "L");
  EXPECT_EQ(ToHex(StoreRecord(*std::make_unique<CDistoBuffer>(1.5, "R"))),
            ToHex(ByteBuilder().f64(1.5).str("R").bytes));

  CDistoBufferArray buffer;
  EXPECT_EQ(buffer.GetNext(), nullptr);
  buffer.AddReading(2.0, "R");
  buffer.AddReading(3.0, "");
  EXPECT_EQ(buffer.GetNext()->m_dValue, 2.0);
  EXPECT_EQ(buffer.GetNext()->m_dValue, 3.0);
  ScriptedPrompts prompts;
  prompts.Expect("Past end of Buffer using last Entry");
  EXPECT_EQ(buffer.GetNext()->m_dValue, 3.0);
  // Clearing also puts the cursor back to 0; otherwise new readings would be taken from the middle
  // or past the end.
  buffer.Clear();
  EXPECT_EQ(buffer.m_nCursor, 0);
  EXPECT_TRUE(buffer.IsEmpty());
}

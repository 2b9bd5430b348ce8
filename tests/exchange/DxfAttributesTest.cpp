// Room attribute blocks and their inserts, compared line for line with hand-written lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DxfLines.h"
#include "PlanBuilder.h"
#include "exchange/DxfExport.h"
#include "exchange/DxfPieces.h"
#include "exchange/DxfRooms.h"
#include "exchange/DxfWriter.h"
#include "model/KOVDoc.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The names that follow the entity (code 0, any width) in its first code 2 group, in order.
Lines NamesOf(const Lines& lines, const std::string& entity) {
  // Codes come in several widths ("  0", "   0", " 0"), so they are compared without their leading
  // blanks. A code needs at least one other character: for an empty or blank string
  // find_first_not_of gives npos and substr throws.
  auto trimmed = [](const std::string& code) { return code.substr(code.find_first_not_of(' ')); };
  Lines names;
  // Lines go in pairs, the code at the even index and its value right after it, hence the steps of
  // two.
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (trimmed(lines[i]) != "0" || lines[i + 1] != entity) continue;
    // The scan stops at the next code 0, so an entity without a code 2 group adds no name instead
    // of taking the name of the entity behind it.
    for (std::size_t j = i + 2; j + 1 < lines.size() && trimmed(lines[j]) != "0"; j += 2)
      if (trimmed(lines[j]) == "2") {
        names.push_back(lines[j + 1]);
        break;
      }
  }
  return names;
}

// A room holding a 2 x 1 rectangle with its label at (1, 0.5) and the given tables.
CRoom* AddAttributedRoom(CKOVDoc& doc, const std::vector<Fields>& tables, const std::string& floor = "") {
  CRegion* region = AddRectangularRoom(doc, 0, 0, 2, 1, Turn::clockwise, floor);
  // The builder hands back the region, while the label point and the tables belong to the room
  // that owns it.
  CRoom* room = region->m_pOwner;
  room->m_labelPoint = CPrecisionPoint(1, 0.5);
  // An empty list gives a room without tables; a list holding one empty Fields gives a room with
  // one table that has no fields. The export treats the two differently, and the tests below use
  // both.
  for (const Fields& fields : tables) {
    auto table = std::make_unique<CRoomTable>();
    table->m_strName = "T";
    for (const auto& [name, value] : fields) {
      auto field = std::make_unique<CRoomDataField>();
      field->m_strName = name;
      field->m_strValue = value;
      table->m_fields.Add(std::move(field));
    }
    room->m_tables.Add(std::move(table));
  }
  return room;
}

struct Output {
  Lines blocks, inserts;
};

// The attribute blocks and the attribute inserts of the insert pass (no room blocks).
Output Export(const CKOVDoc& doc, DxfExportSettings settings = {}) {
  // The settings are a copy, so forcing this leaves the caller's struct as it was and a test can
  // go on to use it for a whole file.
  settings.roomAsBlock = 0;
  DxfWriter blocks, inserts;
  WriteAttributeBlocks(blocks, doc, settings);
  WriteDxfRoomInserts(inserts, doc, settings);
  return {SplitLines(blocks.Text()), SplitLines(inserts.Text())};
}

// A room's block is named by the prefix and a number, which is start plus the room's index in the
// list, padded with zeros to the given digits: start 1 and digits 3 turn index 0 into "RM001".
// With single set, the prefix alone is the name.
void SetNaming(CKOVDoc& doc, const std::string& prefix, int digits, int start, int single = 0) {
  doc.m_strBlockPrefix = prefix;
  doc.m_nAttributeDigits = digits;
  doc.m_nAttributeStart = start;
  doc.m_bSingleBlockReference = single;
}

TEST(DxfAttributes, BlockAndInsertOfARoomWithTwoFields) {
  CKOVDoc doc;
  SetNaming(doc, "RM", 3, 1);
  AddAttributedRoom(doc, {{{"NAME", "Kitchen"}, {"FLOOR", "Tiles"}}});
  const Output out = Export(doc);
  EXPECT_EQ(out.blocks,
            (Lines{"  0", "BLOCK",    "  8", "0",        "  2", "RM001",    " 70", "2",         " 10", "0.000000",
                   " 20", "0.000000", " 30", "0.000000",  //
                   "  0", "ATTDEF",   "  8", "NAME",     " 10", "0.000000", " 20", "0.000000",  " 30", "0.0",
                   " 40", "0.100000", "  1", "Kitchen",  "  3", "NAME",     "  2", "NAME",      " 70", "      0",  //
                   "  0", "ATTDEF",   "  8", "FLOOR",    " 10", "0.000000", " 20", "-0.120000", " 30", "0.0",
                   " 40", "0.100000", "  1", "Tiles",    "  3", "FLOOR",    "  2", "FLOOR",     " 70", "      0",  //
                   "  0", "ENDBLK"}));
  // The insert stands at the label (1, 0.5). Its ATTRIBs carry drawing coordinates, not block
  // coordinates: x is 1 + 0.15, and y is 0.5 for the first field and 0.5 - 0.12 = 0.38 for the
  // second. Group 66 announces them and SEQEND closes them. The mixed code widths are part of the
  // comparison.
  EXPECT_EQ(out.inserts,
            (Lines{"   0", "INSERT",   "   8", "EXTRA_DATA", " 66", "1",        "   2", "RM001",    " 10", "1.000000",
                   " 20",  "0.500000", " 30",  "0.000000",  //
                   "  0",  "ATTRIB",   "  8",  "NAME",       " 10", "1.150000", " 20",  "0.500000", " 30", "0.0",
                   " 40",  "0.100000", "  1",  "Kitchen",    "  2", "NAME",     " 70",  "      0",  //
                   "  0",  "ATTRIB",   "  8",  "FLOOR",      " 10", "1.150000", " 20",  "0.380000", " 30", "0.0",
                   " 40",  "0.100000", "  1",  "Tiles",      "  2", "FLOOR",    " 70",  "      0",  //
                   " 0",   "SEQEND",   "  8",  "0"}));
}

TEST(DxfAttributes, OutlineRelativeToTheLabelPoint) {
  CKOVDoc doc;
  SetNaming(doc, "RM", 3, 1);
  AddAttributedRoom(doc, {{{"NAME", "Hall"}}});
  DxfExportSettings settings;
  settings.attrPolylineWithRoom = 1;
  const Output out = Export(doc, settings);
  // The seven groups of the BLOCK record fill elements 0 to 13, and the eight of the polyline
  // header fill 14 to 29.
  const Lines head(out.blocks.begin() + 14, out.blocks.begin() + 30);
  EXPECT_EQ(head, (Lines{"  0", "POLYLINE", "  8", "0", " 62", "3", " 70", "0", " 66", "1", " 10", "0.0", " 20", "0.0",
                         " 30", "0.0"}));
  Lines xy;
  // Starting at 30 leaves out the header's own 10 and 20 groups, which are not a vertex. The
  // vertices are the corners minus the label (1, 0.5): (0, 0) becomes (-1, -0.5) and (2, 1)
  // becomes (1, 0.5).
  for (std::size_t i = 30; i + 1 < out.blocks.size(); i += 2)
    if (out.blocks[i] == " 10" || out.blocks[i] == " 20") xy.push_back(out.blocks[i + 1]);
  // Five vertices (the closing one included), then the ATTDEF's own position.
  EXPECT_EQ(xy, (Lines{"-1.000000", "-0.500000", "-1.000000", "0.500000", "1.000000", "0.500000", "1.000000",
                       "-0.500000", "-1.000000", "-0.500000", "0.000000", "0.000000"}));
  EXPECT_NE(std::find(out.blocks.begin(), out.blocks.end(), "SEQEND"), out.blocks.end());
}

TEST(DxfAttributes, BlockNamesFollowTheRoomsListPositions) {
  struct Case {
    const char* what;
    std::string prefix;
    int digits, start;
    Lines names;
  };
  // Rooms 0, 1 and 4 are exported, but the skipped rooms 2 and 3 still use up their numbers: start
  // 7 gives 7, 8 and 7 + 4 = 11.
  const Case cases[] = {
      {"padded", "RM", 3, 1, {"RM001", "RM002", "RM005"}},
      {"from zero, no padding", "A", 0, 0, {"A0", "A1", "A4"}},
      {"negative digits pad nothing", "B", -3, 7, {"B7", "B8", "B11"}},
  };
  for (const Case& c : cases) {
    CKOVDoc doc;
    SetNaming(doc, c.prefix, c.digits, c.start);
    AddAttributedRoom(doc, {{{"NAME", "0"}}});
    AddAttributedRoom(doc, {{{"NAME", "1"}}});
    AddAttributedRoom(doc, {{{"NAME", "2"}}}, kXrefFloor);  // external reference: skipped
    AddAttributedRoom(doc, {});                             // no tables
    AddAttributedRoom(doc, {{{"NAME", "4"}}});
    const Output out = Export(doc);
    EXPECT_EQ(NamesOf(out.blocks, "BLOCK"), c.names) << c.what;
    // Blocks and inserts are written in separate passes, so both must arrive at the same numbers
    // or an insert would name a block that does not exist.
    EXPECT_EQ(NamesOf(out.inserts, "INSERT"), c.names) << c.what;
  }
}

TEST(DxfAttributes, SingleBlockIsDefinedEvenWhenTheFirstRoomHasNoTables) {
  CKOVDoc doc;
  SetNaming(doc, "ROOMDATA", 3, 1, 1);
  AddAttributedRoom(doc, {});
  AddAttributedRoom(doc, {{{"NAME", "Bath"}, {"FLOOR", "Tiles"}}});
  AddAttributedRoom(doc, {{{"NAME", "Hall"}, {"FLOOR", "Oak"}}});
  DxfExportSettings settings;
  settings.attrPolylineWithRoom = 1;  // one block for all rooms cannot carry an outline
  const Output out = Export(doc, settings);
  EXPECT_EQ(NamesOf(out.blocks, "BLOCK"), Lines{"ROOMDATA"});
  EXPECT_EQ(std::find(out.blocks.begin(), out.blocks.end(), "POLYLINE"), out.blocks.end());
  EXPECT_EQ(NamesOf(out.inserts, "INSERT"), (Lines{"ROOMDATA", "ROOMDATA"}));
  // The shared definition cannot hold the values of several rooms, so they have to turn up in the
  // ATTRIBs of the inserts, by room and then by field.
  Lines values;
  for (std::size_t i = 0; i + 1 < out.inserts.size(); i += 2)
    if (out.inserts[i] == "  1") values.push_back(out.inserts[i + 1]);
  EXPECT_EQ(values, (Lines{"Bath", "Tiles", "Hall", "Oak"}));

  // In the whole file every insert names a block the file defines.
  settings.roomAsBlock = 1;
  const Lines file = SplitLines(DxfText(doc, settings));
  const Lines defined = NamesOf(file, "BLOCK");
  const std::set<std::string> blocks(defined.begin(), defined.end());
  for (const std::string& name : NamesOf(file, "INSERT")) EXPECT_TRUE(blocks.count(name)) << name;
}

TEST(DxfAttributes, TableWithoutFieldsGivesABareBlockAndInsert) {
  CKOVDoc doc;
  SetNaming(doc, "RM", 1, 1);
  AddAttributedRoom(doc, {{}});
  const Output out = Export(doc);
  EXPECT_EQ(out.blocks, (Lines{"  0", "BLOCK", "  8", "0", "  2", "RM1", " 70", "2", " 10", "0.000000", " 20",
                               "0.000000", " 30", "0.000000", "  0", "ENDBLK"}));
  // With no ATTRIB to follow, the insert has neither the 66 group nor a SEQEND.
  EXPECT_EQ(out.inserts, (Lines{"   0", "INSERT", "   8", "EXTRA_DATA", "   2", "RM1", " 10", "1.000000", " 20",
                                "0.500000", " 30", "0.000000"}));
}

TEST(DxfAttributes, TypedTextCannotBreakTheFile) {
  CKOVDoc doc;
  SetNaming(doc, "RM", 1, 1);
  // The carriage return and the line feed each become a blank, so "\r\n" leaves two blanks and a
  // lone "\n" leaves one.
  AddAttributedRoom(doc, {{{"Room Name", "Line one\r\nline two\nthree"}}});
  const Output out = Export(doc);  // SplitLines fails the test on a broken line
  const std::pair<const Lines*, std::string> entities[] = {{&out.blocks, "ATTDEF"}, {&out.inserts, "ATTRIB"}};
  for (const auto& [lines, entity] : entities) {
    const auto at = std::find(lines->begin(), lines->end(), entity);
    // The iterator stands on the entity name; the next element is code 8 and the one after it the
    // layer, so two more must exist before the layer is read.
    ASSERT_LT(at + 2, lines->end()) << entity;
    EXPECT_EQ(*(at + 2), "ROOM_NAME") << entity;  // the spelling layer tables use
    EXPECT_NE(std::find(at, lines->end(), "Line one  line two three"), lines->end()) << entity;
    EXPECT_NE(std::find(at, lines->end(), "Room Name"), lines->end()) << entity;  // the tag as typed
  }
}

}  // namespace

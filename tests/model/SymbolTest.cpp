/*
 * Checks library symbols and their placement on walls from stored bytes to finished output.
 * Records built byte by byte go through the reader and back through the writer; symbols built in
 * memory are drawn into a recording context, laid out on a wall or asked for their DXF texts, and
 * the recorded calls are compared with worked values. Layout leaves its results both in the placed
 * symbol and in the library symbol, so the two are compared after it runs. The last groups save
 * and load real files in temporary folders, where prompts are scripted before the call that shows
 * them, and the folder settings changed there outlive a test unless it puts them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ByteBuilder.h"
#include "RecordBytes.h"
#include "RecordingDrawingContext.h"
#include "ScriptedPrompts.h"
#include "SymbolShapes.h"
#include "TempFolder.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Services.h"
#include "model/Symbol.h"
#include "platform/core/Archive.h"
#include "platform/core/FileIO.h"
#include "platform/core/Paths.h"

namespace {

constexpr double kTwoPi = 2.0 * kPi;

// --- Records ------------------------------------------------------------------------------

// A symbol record written field by field for a version: one line, one arc and one circle, and
// a distinct value in every stored field.
std::string SymbolRecord(int version) {
  ByteBuilder b;
  // Classes and objects in the lists below share one running number, which is why classRef(5)
  // means the point class introduced by the arc. A second line in the first list would push that
  // class to 6, and the references would have to follow.
  b.str("KOVWinSymbol" + std::to_string(version)).str("DOOR").str("WALLS").i32(2);
  // Lines: one CLine (class 1, object 2): style, start, end.
  b.count(1).newClass("CLine").i32(3).point(0, 0, 0).point(1, 0, 0);
  // Arcs: one CArc (class 3, object 4) with its centre (class 5, object 6) and angles (object 7).
  b.count(1).newClass("CArc").count(2).newClass("CPrecisionPoint").point(0.5, 0, 0).classRef(5).point(0, 1.5, 0.5);
  // Circles: one CCircle (class 8, object 9): radius, then its centre (object 10).
  b.count(1).newClass("CCircle").f64(0.25).count(1).classRef(5).point(0.5, 0.5, 0);
  b.f64(-0.1).f64(-0.2).f64(1.1).f64(0.9);  // box corners
  b.f64(1.25).f64(0.75);                    // native length, then native width
  b.str("101010").i32(1);                   // field code, use-settings
  // The seventh dimension entry came with version 4, so a version 3 record has the last used
  // values and the rest sitting one entry earlier. The counter is worked into each value, which
  // makes a reader that is off by one entry show up as a wrong prefix or precision.
  const int entries = version >= 4 ? 7 : 6;
  for (int i = 0; i < entries; ++i) b.i32(i % 2).str("P" + std::to_string(i)).str("S" + std::to_string(i)).i32(i);
  b.i32(1).str("T").str("MC").f64(0.2).i32(1).str("MIDDLE").str("0.1");
  for (int i = 1; i <= 5; ++i) b.f64(i);  // last used values
  b.point(0.1, 0.2, 0.3);                 // reference point
  // Later versions append to the end of the record: version 2 adds a code, six default texts and a
  // one-byte flag, version 3 one more integer flag. A version 1 record stops at the reference
  // point.
  if (version >= 2) {
    b.str("D1");
    for (const char* text : {"a", "b", "c", "d", "e", "f"}) b.str(text);
    b.u8(1);  // length-as-wall: one byte
  }
  if (version >= 3) b.i32(1);
  return b.bytes;
}

// The fields every version of SymbolRecord holds.
void ExpectCommonFields(const CSymbol& s, int entries) {
  EXPECT_EQ(s.m_strName, "DOOR");
  EXPECT_EQ(s.m_strLayerName, "WALLS");
  EXPECT_EQ(s.m_nLayerId, 2);
  // The size assertions guard the indexing after them. A failing one leaves this helper but not
  // the calling test, which goes on with its own checks.
  ASSERT_EQ(s.m_lines.GetSize(), 1);
  EXPECT_EQ(s.m_lines[0]->m_nStyle, 3);
  EXPECT_DOUBLE_EQ(s.m_lines[0]->m_end.x, 1.0);
  ASSERT_EQ(s.m_arcs.GetSize(), 1);
  ASSERT_EQ(s.m_arcs[0]->m_points.GetSize(), 2);
  EXPECT_DOUBLE_EQ(s.m_arcs[0]->m_points[0]->x, 0.5);
  EXPECT_DOUBLE_EQ(s.m_arcs[0]->m_points[1]->y, 1.5);
  EXPECT_DOUBLE_EQ(s.m_arcs[0]->m_points[1]->z, 0.5);
  ASSERT_EQ(s.m_circles.GetSize(), 1);
  EXPECT_DOUBLE_EQ(s.m_circles[0]->m_dRadius, 0.25);
  ASSERT_EQ(s.m_circles[0]->m_points.GetSize(), 1);
  EXPECT_DOUBLE_EQ(s.m_circles[0]->m_points[0]->y, 0.5);
  EXPECT_DOUBLE_EQ(s.m_dX1, -0.1);
  EXPECT_DOUBLE_EQ(s.m_dY1, -0.2);
  EXPECT_DOUBLE_EQ(s.m_dX2, 1.1);
  EXPECT_DOUBLE_EQ(s.m_dY2, 0.9);
  EXPECT_DOUBLE_EQ(s.m_dNativeLength, 1.25);
  EXPECT_DOUBLE_EQ(s.m_dNativeWidth, 0.75);
  EXPECT_EQ(s.m_strFieldCode, "101010");
  EXPECT_EQ(s.m_bUseSettings, 1);
  // Compares as many entries as the version stores, 6 or 7; with 6, the state of the last one is
  // left for the caller to check.
  for (int i = 0; i < entries; ++i) {
    SCOPED_TRACE("dimension entry " + std::to_string(i));
    EXPECT_EQ(s.m_dimensions[i].enabled, i % 2);
    EXPECT_EQ(s.m_dimensions[i].prefix, "P" + std::to_string(i));
    EXPECT_EQ(s.m_dimensions[i].suffix, "S" + std::to_string(i));
    EXPECT_EQ(s.m_dimensions[i].precision, i);
  }
  EXPECT_EQ(s.m_bSymbolText, 1);
  EXPECT_EQ(s.m_strSymbolText, "T");
  EXPECT_EQ(s.m_strJustification, "MC");
  EXPECT_DOUBLE_EQ(s.m_dTextHeight, 0.2);
  EXPECT_EQ(s.m_bHeightsAsLevels, 1);
  EXPECT_EQ(s.m_strTextOffsetX, "MIDDLE");
  EXPECT_EQ(s.m_strTextOffsetY, "0.1");
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(s.m_dLastValues[i], i + 1.0);
  EXPECT_DOUBLE_EQ(s.m_referencePoint.x, 0.1);
  EXPECT_DOUBLE_EQ(s.m_referencePoint.y, 0.2);
  EXPECT_DOUBLE_EQ(s.m_referencePoint.z, 0.3);
}

// The values of a dimension entry that was never read or set: switched off, no texts, two
// decimals. The loading tests use it for the seventh entry that older records lack.
void ExpectConstructedDimension(const SymbolDimensionText& d) {
  EXPECT_EQ(d.enabled, 0);
  EXPECT_EQ(d.prefix, "");
  EXPECT_EQ(d.suffix, "");
  EXPECT_EQ(d.precision, 2);
}

// A symbol that differs from a constructed one in the fields the older versions lack.
void Dirty(CSymbol& s) {
  s.m_strDistoCode = "OLD";
  for (std::string& text : s.m_strDefaults) text = "old";
  s.m_bLengthAsWall = 1;
  s.m_bQuick = 1;
  // Index 6 is the entry that records before version 4 do not hold. Filling it beforehand shows
  // whether a load resets it or leaves what was there.
  s.m_dimensions[6] = {1, "old", "old", 5};
}

// These constructed values matter beyond this test: a symbol whose file has an unknown tag keeps
// them, as UnknownTagShowsMessageAndKeepsConstructedValues checks for several of the same fields.
TEST(SymbolTest, ConstructedDefaults) {
  const CSymbol s;
  EXPECT_EQ(s.m_strFieldCode, "111111");
  EXPECT_EQ(s.m_strJustification, "TL");
  EXPECT_DOUBLE_EQ(s.m_dTextHeight, 0.15);
  EXPECT_EQ(s.m_strTextOffsetX, "0.0");
  EXPECT_EQ(s.m_strTextOffsetY, "0.0");
  for (const SymbolDimensionText& d : s.m_dimensions) ExpectConstructedDimension(d);
  EXPECT_EQ(s.m_bQuick, 0);
  EXPECT_EQ(s.m_bLengthAsWall, 0);
}

// Compares with bytes laid out by hand, which a round trip cannot replace: a reader and a writer
// that swapped the same two fields would still agree with each other. Hex text keeps a mismatch
// readable.
TEST(SymbolTest, StoresTheVersion4RecordFieldByField) {
  CSymbol s;
  ReadSymbolFileBytes(SymbolRecord(4), s);
  EXPECT_EQ(ToHex(SymbolFileBytes(s)), ToHex(SymbolRecord(4)));
}

// Ties each stored value to its named member, first after reading the handmade record and then
// after one pass through the writer.
TEST(SymbolTest, Version4RoundTripKeepsEveryField) {
  CSymbol s;
  ReadSymbolFileBytes(SymbolRecord(4), s);
  ExpectCommonFields(s, 7);
  EXPECT_EQ(s.m_strDistoCode, "D1");
  EXPECT_EQ(s.m_strDefaults[0], "a");
  EXPECT_EQ(s.m_strDefaults[5], "f");
  EXPECT_EQ(s.m_bLengthAsWall, 1);
  EXPECT_EQ(s.m_bQuick, 1);

  // Written again from the loaded symbol and read into a fresh one.
  CSymbol again;
  ReadSymbolFileBytes(SymbolFileBytes(s), again);
  ExpectCommonFields(again, 7);
  EXPECT_EQ(again.m_strDistoCode, "D1");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(again.m_strDefaults[i], s.m_strDefaults[i]);
  EXPECT_EQ(again.m_bLengthAsWall, 1);
  EXPECT_EQ(again.m_bQuick, 1);
}

// The symbol is filled with old values first, so the constructed seventh entry can only come from
// the load itself resetting it.
TEST(SymbolTest, Version3HasSixEntriesAndTheSeventhIsConstructed) {
  CSymbol s;
  Dirty(s);
  ReadSymbolFileBytes(SymbolRecord(3), s);
  ExpectCommonFields(s, 6);
  ExpectConstructedDimension(s.m_dimensions[6]);
  EXPECT_EQ(s.m_strDistoCode, "D1");
  EXPECT_EQ(s.m_strDefaults[2], "c");
  EXPECT_EQ(s.m_bLengthAsWall, 1);
  EXPECT_EQ(s.m_bQuick, 1);
}

// The quick flag goes in as 1 from Dirty and has to come out as 0, while the code and the length
// flag, which version 2 does hold, are taken from the record.
TEST(SymbolTest, Version2HasNoQuickFlag) {
  CSymbol s;
  Dirty(s);
  ReadSymbolFileBytes(SymbolRecord(2), s);
  ExpectCommonFields(s, 6);
  EXPECT_EQ(s.m_strDistoCode, "D1");
  EXPECT_EQ(s.m_bLengthAsWall, 1);
  EXPECT_EQ(s.m_bQuick, 0);
}

// A version 1 load has to overwrite every field Dirty touched, and the code does not become empty
// but the word "Same".
TEST(SymbolTest, Version1LoadsWithDefaultsForLaterFields) {
  CSymbol s;
  Dirty(s);
  ReadSymbolFileBytes(SymbolRecord(1), s);
  ExpectCommonFields(s, 6);
  ExpectConstructedDimension(s.m_dimensions[6]);
  EXPECT_EQ(s.m_strDistoCode, "Same");
  for (const std::string& text : s.m_strDefaults) EXPECT_EQ(text, "");
  EXPECT_EQ(s.m_bLengthAsWall, 0);
  EXPECT_EQ(s.m_bQuick, 0);
}

TEST(SymbolTest, UnknownTagShowsMessageAndKeepsConstructedValues) {
  ScriptedPrompts prompts;
  prompts.Expect("Error: Symbol \"Filename\" is not compatible with this version of KOV");
  std::string bytes = SymbolRecord(4);
  // Position 13 is the version digit: one length byte, then the twelve letters of "KOVWinSymbol".
  bytes[13] = '9';  // "KOVWinSymbol9"
  CSymbol s;
  s.m_strName = "FROMFILE";
  EXPECT_NO_THROW(ReadSymbolFileBytes(bytes, s));
  // The name stays as set before the read, because an unknown tag ends the load before any field
  // is taken over. The folder loader depends on this kind of result: it keeps such a symbol under
  // a title made from its file name.
  EXPECT_EQ(s.m_strName, "FROMFILE");
  EXPECT_EQ(s.m_strLayerName, "");
  EXPECT_EQ(s.m_lines.GetSize(), 0);
  EXPECT_EQ(s.m_strFieldCode, "111111");
  EXPECT_EQ(s.m_strJustification, "TL");
  EXPECT_EQ(s.m_bUseSettings, 0);
}

// Cuts the record at each length from 0 to one byte short of complete, so the end falls inside
// tags, counts, strings and numbers in turn. Each cut has to raise the archive exception rather
// than give a half-read symbol.
TEST(SymbolTest, TruncatedFileRaisesArchiveExceptionAtEveryLength) {
  const std::string bytes = SymbolRecord(4);
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    // An exact-size heap copy, so that reading past the end is caught by the sanitizer.
    std::unique_ptr<char[]> copy(new char[n]);
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), copy.get());
    CSymbol s;
    // A view with an explicit length keeps the buffer exact; a std::string copy would put a
    // readable terminator after the last byte and hide a read that goes one too far.
    EXPECT_THROW(ReadSymbolFileBytes(std::string_view(copy.get(), n), s), ArchiveException) << "length " << n;
  }
}

TEST(SymbolTest, ListElementOfAnotherClassIsRefused) {
  // A circle where the line list expects lines.
  ByteBuilder b;
  // The circle is complete in itself, with radius 1 and an empty point list, and its class name is
  // a known one; it is simply not the class the line list holds.
  b.str("KOVWinSymbol4").str("X").str("L").i32(0).count(1).newClass("CCircle").f64(1).count(0);
  CSymbol s;
  EXPECT_THROW(ReadSymbolFileBytes(b.bytes, s), ArchiveException);
}

// --- Library look-up and layers ----------------------------------------------------------------

TEST(SymbolTest, FindByNameIsExactAndCaseSensitive) {
  CSymbolArray library;
  // "WIN" is added twice, at 1 and at 3, and the look-up has to give the first. Add hands back the
  // stored symbol, so the name is set after the list has taken ownership.
  for (const char* name : {"DOOR", "WIN", "door", "WIN"}) library.Add(std::make_unique<CSymbol>())->m_strName = name;
  const struct {
    const char* name;
    int index;
  } cases[] = {{"DOOR", 0}, {"door", 2}, {"WIN", 1}, {"Win", -1}, {"DOO", -1}, {"DOOR ", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(library.FindByName(c.name), c.index) << c.name;
  EXPECT_EQ(CSymbolArray().FindByName("DOOR"), -1);
}

// Ids are searched for by value, but only when they lie between 0 and the layer count less one.
// With three layers that is 0 to 2, so id 7 is not found although a layer carries it, and id 1
// finds the layer at index 2.
TEST(SymbolTest, LayerNameOrNotFound) {
  CCategoryArray layers;
  layers.Add(std::make_unique<CCategory>(0, "WALLS", 1));
  layers.Add(std::make_unique<CCategory>(7, "DOORS", 2));
  layers.Add(std::make_unique<CCategory>(1, "WINDOWS", 3));
  const struct {
    int id;
    const char* name;
  } cases[] = {
      {0, "WALLS"},      {1, "WINDOWS"}, {2, "Not_Found"},  // within the count, but no layer has it
      {7, "Not_Found"},                                     // beyond the count less one: not looked for
      {-4, "Not_Found"},
  };
  for (const auto& c : cases) {
    CSymbol s;
    s.m_nLayerId = c.id;
    // Starting from a leftover text shows that the not-found case writes its own name instead of
    // leaving the argument alone.
    std::string name = "stale";
    s.GetLayerName(layers, name);
    EXPECT_EQ(name, c.name) << "id " << c.id;
  }
}

// --- Drawing -----------------------------------------------------------------------------------

// Pen i is i pixels wide and coloured (i, 0, 0); brush i is coloured (i, 0, 0).
PenTable Pens(int n) {
  // Making width and colour follow the index lets a recorded call tell which table entry was
  // chosen. Callers ask for 21 pens because highlighting uses index 20.
  PenTable pens;
  for (int i = 0; i < n; ++i) pens.push_back(Pen{PenStyle::solid, i, Color{static_cast<std::uint8_t>(i), 0, 0}});
  return pens;
}
BrushTable Brushes(int n) {
  BrushTable brushes;
  for (int i = 0; i < n; ++i) brushes.push_back(Brush{BrushStyle::solid, Color{static_cast<std::uint8_t>(i), 0, 0}, 0});
  return brushes;
}
std::string PenCall(int i) {
  // The text the recording context writes for pen i of the table: style 0 for solid, then width
  // and colour, so pen 4 gives "SelectPen 0 4 rgb(4,0,0)".
  return "SelectPen 0 " + std::to_string(i) + " rgb(" + std::to_string(i) + ",0,0)";
}
std::string BrushCall(int i) {
  return "SelectBrush 0 rgb(" + std::to_string(i) + ",0,0)";
}

// An end angle below zero has a full turn added before drawing: -1 becomes about 5.283, just past
// the start at 5, so the arc is a short sweep and not a run back through almost the whole circle.
TEST(SymbolTest, ArcWithNegativeEndIsDrawnAndStoredFromTwoPiBack) {
  CSymbol s;
  AddArc(s, 0, 0, 5.0, -1.0, 1.0);
  RecordingDrawingContext dc;
  s.DrawPreview(dc, 1, Pens(21), 100, 100, 10.0, 10.0, 0.0, 0);
  // The second point of an arc is not a position: x is the start angle, y the end angle and z the
  // radius. Drawing writes the corrected end back into the symbol, so a symbol saved after being
  // drawn stores 5.283 and not -1.
  EXPECT_DOUBLE_EQ(s.m_arcs[0]->m_points[1]->y, kTwoPi - 1.0);
  EXPECT_DOUBLE_EQ(s.m_arcs[0]->m_points[1]->x, 5.0);
  const auto moves = dc.CallsStartingWith("MoveTo");
  const auto lines = dc.CallsStartingWith("LineTo");
  ASSERT_EQ(moves.size(), 1u);
  ASSERT_EQ(lines.size(), 10u);
  // From angle 5 (truncated: 102.8, 90.4) clockwise on the screen to angle -1 (105.4, 91.6).
  EXPECT_EQ(moves[0], "MoveTo 102 90");
  // Arc points are cut to whole pixels, not rounded: 105.4 and 91.6 become 105 and 91. Rounding
  // here would move the outline by a pixel.
  EXPECT_EQ(lines.back(), "LineTo 105 91");
}

TEST(SymbolTest, ArcWithEqualAnglesDrawsNothing) {
  CSymbol s;
  AddArc(s, 0, 0, 1.0, 1.0, 1.0);
  // The start is corrected like the end: -1 plus a full turn equals the stored end, which leaves
  // no sweep to draw.
  AddArc(s, 0, 0, -1.0, kTwoPi - 1.0, 1.0);  // equal once corrected
  // An arc with nothing but its centre has no second point to read angles from, so it has to be
  // passed over before that point is touched.
  auto shortArc = std::make_unique<CArc>();
  shortArc->m_points.Add(0, 0);  // no angles
  s.m_arcs.Add(std::move(shortArc));
  RecordingDrawingContext dc;
  s.DrawPreview(dc, 1, Pens(21), 0, 0, 1.0, 1.0, 0.0, 0);
  EXPECT_TRUE(dc.CallsStartingWith("MoveTo").empty());
  EXPECT_TRUE(dc.CallsStartingWith("LineTo").empty());
}

TEST(SymbolTest, CircleIsTwentySegmentsWithNegativeScaleYTakingScaleX) {
  const struct {
    double scaleY;
    const char* quarter;  // the point at local angle pi/2
  } cases[] = {{20.0, "LineTo 100 120"}, {-5.0, "LineTo 100 110"}};
  // With radius 1 and x scale 10 the circle starts at 100 + 10 = 110. Its quarter point lies at
  // 100 + 20 = 120 for a y scale of 20, but at 100 + 10 = 110 for -5, where the x scale stands in
  // for the negative one.
  for (const auto& c : cases) {
    CSymbol s;
    AddCircle(s, 0, 0, 1.0);
    RecordingDrawingContext dc;
    s.DrawPreview(dc, 1, Pens(21), 100, 100, 10.0, c.scaleY, 0.0, 0);
    const auto moves = dc.CallsStartingWith("MoveTo");
    const auto lines = dc.CallsStartingWith("LineTo");
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(moves[0], "MoveTo 110 100");
    EXPECT_EQ(lines.back(), "LineTo 110 100");  // closed at angle 0
    EXPECT_EQ(lines[14], c.quarter);            // 1.9pi, 1.8pi, ... 0.5pi is the fifteenth
  }
}

TEST(SymbolTest, LinesAreTurnedAndRounded) {
  CSymbol s;
  s.m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0), CPrecisionPoint(1, 0)));
  RecordingDrawingContext dc;
  // A quarter turn takes local +x to screen +y.
  s.DrawPreview(dc, 1, Pens(21), 10, 20, 2.6, 1.0, kPi / 2.0, 0);
  EXPECT_EQ(dc.CallsStartingWith("MoveTo"), std::vector<std::string>{"MoveTo 10 20"});
  // The line is 1 * 2.6 long and turned onto the y axis, so it ends at 20 + 2.6 = 22.6. Line ends
  // are rounded to 23, unlike the points of arcs, which are cut.
  EXPECT_EQ(dc.CallsStartingWith("LineTo"), std::vector<std::string>{"LineTo 10 23"});  // 22.6 rounded
}

// The pen chosen for the symbol's outline, and what is put back afterwards.
TEST(SymbolTest, DrawChoosesPenAndRestoresPenAndBrush) {
  // The caller's pen and brush are unlike anything in the tables, so finding them again after the
  // call proves that they were put back.
  const Pen callerPen{PenStyle::dot, 9, Color{1, 2, 3}};
  const Brush callerBrush{BrushStyle::hatched, Color{4, 5, 6}, 2};
  // A highlight or a selected grip wins over the requested pen and takes pen 20. An index past the
  // 21 pens, here 99, falls back to a plain black pen one pixel wide instead of reading outside
  // the table.
  const struct {
    int highlight;
    int selectedGrip;
    int penIndex;
    std::string pen;
    bool transparent;
  } cases[] = {
      {0, -1, 4, PenCall(4), false},
      {1, -1, 4, PenCall(20), true},
      {0, 0, 4, PenCall(20), true},  // a selected grip highlights as well
      {0, -1, 99, "SelectPen 0 1 rgb(0,0,0)", false},
  };
  for (const auto& c : cases) {
    CSymbol s;
    s.m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0), CPrecisionPoint(1, 0)));
    CPlacedSymbol placed;
    placed.m_nSelectedGrip = c.selectedGrip;
    RecordingDrawingContext dc;
    dc.pen = callerPen;
    dc.brush = callerBrush;
    s.Draw(dc, placed, c.penIndex, Pens(21), Brushes(8), 0, 0, 1.0, 1.0, 0.0, c.highlight, false);
    ASSERT_FALSE(dc.calls.empty());
    // Highlighting sets the background mode before it selects a pen, which moves the pen selection
    // from the first recorded call to the second.
    const std::size_t first = c.transparent ? 1 : 0;
    if (c.transparent) {
      EXPECT_EQ(dc.calls[0], "Background transparent");
    }
    EXPECT_EQ(dc.calls[first], c.pen);
    EXPECT_EQ(dc.CallsStartingWith("SelectBrush 1").size(), 1u);  // the null brush for the curves
    EXPECT_TRUE(dc.CallsStartingWith("Ellipse").empty());
    EXPECT_EQ(dc.pen, callerPen);
    EXPECT_EQ(dc.brush, callerBrush);
  }
}

// Each grip ellipse with the pen and brush selected for it.
std::vector<std::string> Grips(const RecordingDrawingContext& dc) {
  std::vector<std::string> out;
  std::string pen, brush;
  // Ellipse calls do not carry their pen and brush, so the calls are replayed in order and the
  // latest selections are remembered; each grip is then listed with whatever was in force when it
  // was drawn.
  for (const std::string& call : dc.calls) {
    if (call.rfind("SelectPen", 0) == 0) pen = call;
    if (call.rfind("SelectBrush", 0) == 0) brush = call;
    if (call.rfind("Ellipse", 0) == 0) out.push_back(call + " | " + pen + " | " + brush);
  }
  return out;
}

TEST(SymbolTest, GripsAtCornersMidpointsAndReferencePoint) {
  CSymbol s;
  s.m_referencePoint = CPrecisionPoint(1, 0);
  CPlacedSymbol placed;
  // In the corner cache order: (x1, y2), (x2, y2), (x1, y1), (x2, y1).
  placed.m_screenCorners[0] = {10, 20};
  placed.m_screenCorners[1] = {30, 20};
  placed.m_screenCorners[2] = {10, 40};
  // The last corner is one pixel off the rectangle on purpose: it gives two sides midpoints ending
  // in .5, 30.5 and 20.5, and so shows that midpoints are cut down and not rounded.
  placed.m_screenCorners[3] = {31, 40};
  // Corner grips are numbered 1 to 4 round the box and a side by its two corners, so 23 is the
  // side from (x1, y2) to (x2, y2). Being selected, it takes pen 10 and brush 7 in place of the
  // side colours.
  placed.m_nSelectedGrip = 23;
  RecordingDrawingContext dc;
  // The corner and side grips come from the cached corners set above, but the reference grip is
  // worked out from the origin and scales given here: 50 + 1 * 2 = 52 across and 60 down, with a
  // half size of 6 where the others have 5.
  s.Draw(dc, placed, 4, Pens(21), Brushes(8), 50, 60, 2.0, 2.0, 0.0, 0, true);
  const std::string corner = " | " + PenCall(0) + " | " + BrushCall(0);
  const std::string side = " | " + PenCall(5) + " | " + BrushCall(5);
  const std::string selected = " | " + PenCall(10) + " | " + BrushCall(7);
  const std::vector<std::string> expected = {
      "Ellipse 5 35 15 45" + corner,                                 // 1: (x1, y1)
      "Ellipse 5 15 15 25" + corner,                                 // 2: (x1, y2)
      "Ellipse 25 15 35 25" + corner,                                // 3: (x2, y2)
      "Ellipse 26 35 36 45" + corner,                                // 4: (x2, y1)
      "Ellipse 5 25 15 35" + side,                                   // 12
      "Ellipse 15 15 25 25" + selected,                              // 23
      "Ellipse 25 25 35 35" + side,                                  // 34: (30, 30) truncated from 30.5
      "Ellipse 15 35 25 45" + side,                                  // 41: (20, 40) truncated from 20.5
      "Ellipse 46 54 58 66 | " + PenCall(3) + " | " + BrushCall(4),  // 0: reference point (52, 60)
  };
  EXPECT_EQ(Grips(dc), expected);
}

// The thumbnail scales by 10 from (5, 5), so (1, 2) lands on (15, 25). Its circle is one true
// ellipse, centre (25, 25) and radius 10, not the twenty segments of the normal drawing.
TEST(SymbolTest, TrackingThumbnailIsUnrotatedWithStockPens) {
  CSymbol s;
  s.m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(1, 2), CPrecisionPoint(3, 2)));
  AddCircle(s, 2, 2, 1);
  for (int black : {1, 0}) {
    RecordingDrawingContext dc;
    s.DrawTracking(dc, 10.0, 5, 5, black, 1.0);
    EXPECT_EQ(dc.calls.front(), black ? "SelectPen 0 1 rgb(0,0,0)" : "SelectPen 0 1 rgb(255,255,255)");
    EXPECT_EQ(dc.CallsStartingWith("MoveTo"), std::vector<std::string>{"MoveTo 15 25"});
    EXPECT_EQ(dc.CallsStartingWith("LineTo"), std::vector<std::string>{"LineTo 35 25"});
    EXPECT_EQ(dc.CallsStartingWith("Ellipse"), std::vector<std::string>{"Ellipse 15 15 35 35"});
    // Holds after the white pass as well, so the white pen does not stay selected in the context.
    EXPECT_EQ(dc.pen, (Pen{PenStyle::solid, 1, Color{0, 0, 0}}));
  }
}

// --- Corners and the layout on a wall -----------------------------------------------------------

TEST(SymbolTest, CornerCachesFollowScreenAndWorldSense) {
  CSymbol s;
  s.m_dX1 = 0;
  s.m_dY1 = 0;
  s.m_dX2 = 2;
  s.m_dY2 = 1;
  s.m_referencePoint = CPrecisionPoint(1, 1);
  // Screen y grows downwards and the local y is added to it: y2 = 1 at scale 20 gives 50 + 20 =
  // 70. The corners run (x1, y2), (x2, y2), (x1, y1), (x2, y1), the order the grips count on.
  s.ComputeScreenCorners(100, 50, 10.0, 20.0, 0.0);
  const ScreenPoint screen[4] = {{100, 70}, {120, 70}, {100, 50}, {120, 50}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.m_screenCorners[i], screen[i]) << i;

  // World y grows upwards, so the same local height is subtracted: 50 - 20 = 30. The reference
  // point (1, 1) follows the same rule and comes to (110, 30).
  s.ComputeWorldCorners(100.0, 50.0, 10.0, 20.0, 0.0);
  const double world[4][2] = {{100, 30}, {120, 30}, {100, 50}, {120, 50}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(s.m_worldCorners[i][0], world[i][0], 1e-9) << i;
    EXPECT_NEAR(s.m_worldCorners[i][1], world[i][1], 1e-9) << i;
  }
  EXPECT_NEAR(s.m_worldReference[0], 110.0, 1e-9);
  EXPECT_NEAR(s.m_worldReference[1], 30.0, 1e-9);
}

// A 1 wide (across) by 2 long (along) symbol with its reference point inside.
CSymbol WallSymbol() {
  // Local x runs across the wall and local y along it, so the native width belongs to the x extent
  // and the native length to the y extent.
  CSymbol s;
  s.m_strName = "DOOR";
  s.m_dX1 = 0;
  s.m_dY1 = 0;
  s.m_dX2 = 1;
  s.m_dY2 = 2;
  s.m_dNativeWidth = 1.0;
  s.m_dNativeLength = 2.0;
  s.m_referencePoint = CPrecisionPoint(0.5, 0.25);
  return s;
}

// Wall n runs from vertex n - 1 to vertex n, so these two points make wall 1, ten long, and no
// other valid wall index.
CPrecisionPointArray EastWall() {
  CPrecisionPointArray vertices;
  vertices.Add(0, 0);
  vertices.Add(10, 0);
  return vertices;
}

TEST(SymbolTest, LayoutOnWall) {
  // Placement 3, length 4 (along scale 2), width 0.5 (across scale 0.5), offset 1.
  const struct {
    const char* what;
    int referenceVertex;
    int winding;
    double originX, originY;
    double referenceX, referenceY;
  } cases[] = {
      // Measured from the start, the reference point lies offset to the right of the wall.
      {"from start", 0, 0, 3.5, -0.75, 3.0, -1.0},
      {"from end", 1, 0, 7.5, -0.75, 7.0, -1.0},
      {"winding 1", 0, 1, 3.5, 0.75, 4.0, 1.0},
  };
  // From the start, the reference point lies at 3 along and 1 to the right, (3, -1). Locally it is
  // (0.5, 0.25), scaled to 0.25 across and 0.5 along, and local y runs back towards the start,
  // which puts the origin at (3.5, -0.75). From the end the distance counts from 10, giving 7.
  // Winding 1 moves the origin to the other side and turns the symbol half round.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CSymbol symbol = WallSymbol();
    CPlacedSymbol placed("DOOR", c.referenceVertex, 1, 3.0, 4.0, 0.5, 1.0, 0.0, 2.0);
    placed.Layout(symbol, EastWall(), c.winding, 0.0, 0.0, 10.0, 100, 50);
    EXPECT_NEAR(placed.m_dOriginX, c.originX, 1e-9);
    EXPECT_NEAR(placed.m_dOriginY, c.originY, 1e-9);
    // Layout writes its results into the shared library symbol too, so that symbol describes
    // whichever placement was laid out last. Code that needs the corners of one placement should
    // read them from the placed symbol.
    EXPECT_DOUBLE_EQ(symbol.m_dOriginX, placed.m_dOriginX);
    EXPECT_DOUBLE_EQ(symbol.m_dOriginY, placed.m_dOriginY);
    EXPECT_NEAR(placed.m_worldReference[0], c.referenceX, 1e-9);
    EXPECT_NEAR(placed.m_worldReference[1], c.referenceY, 1e-9);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(placed.m_screenCorners[i], symbol.m_screenCorners[i]);
      EXPECT_DOUBLE_EQ(placed.m_worldCorners[i][0], symbol.m_worldCorners[i][0]);
      // Each screen corner is its world corner through the view transform, give or take the
      // rounding of the origin.
      const ScreenPoint expected =
          PlanToScreen(placed.m_worldCorners[i][0], placed.m_worldCorners[i][1], 0.0, 0.0, 10.0, 100, 50);
      EXPECT_LE(std::abs(placed.m_screenCorners[i].x - expected.x), 1) << i;
      EXPECT_LE(std::abs(placed.m_screenCorners[i].y - expected.y), 1) << i;
    }
  }
}

TEST(SymbolTest, LayoutScalesLocalXAcrossAndLocalYAlong) {
  CSymbol symbol = WallSymbol();
  // With the reference point at the local origin, the symbol's origin falls straight on the
  // placement and offset, (3, -1), and the corners show the two scales alone.
  symbol.m_referencePoint = CPrecisionPoint(0, 0);
  CPlacedSymbol placed("DOOR", 0, 1, 3.0, 4.0, 0.5, 1.0, 0.0, 2.0);
  placed.Layout(symbol, EastWall(), 0, 0.0, 0.0, 10.0, 100, 50);
  // Corner (x1, y2) = (0, 2) runs 2 * 2 along the wall (back towards the start); corner
  // (x2, y1) = (1, 0) runs 1 * 0.5 across it, to the right.
  const double world[4][2] = {{-1.0, -1.0}, {-1.0, -1.5}, {3.0, -1.0}, {3.0, -1.5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(placed.m_worldCorners[i][0], world[i][0], 1e-9) << i;
    EXPECT_NEAR(placed.m_worldCorners[i][1], world[i][1], 1e-9) << i;
  }
  // The world corners times 10, shifted by (100, 50), with y turned over: (-1, -1.5) becomes (100
  // - 10, 50 + 15) = (90, 65).
  const ScreenPoint screen[4] = {{90, 60}, {90, 65}, {130, 60}, {130, 65}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(placed.m_screenCorners[i], screen[i]) << i;
}

// A native size of zero would make the scales divide by zero, so both become 1 and the placed
// length 4 and width 5 have no effect. From the origin (3, -1), the corner 2 along lies at x = 1
// and the corner 1 across at y = -2.
TEST(SymbolTest, LayoutWithoutNativeSizesKeepsTheSymbolsOwnSize) {
  CSymbol symbol = WallSymbol();
  symbol.m_referencePoint = CPrecisionPoint(0, 0);
  symbol.m_dNativeWidth = 0.0;
  symbol.m_dNativeLength = 0.0;
  CPlacedSymbol placed("DOOR", 0, 1, 3.0, 4.0, 5.0, 1.0, 0.0, 2.0);
  placed.Layout(symbol, EastWall(), 0, 0.0, 0.0, 10.0, 100, 50);
  EXPECT_NEAR(placed.m_worldCorners[0][0], 1.0, 1e-9);   // 2 along, unscaled
  EXPECT_NEAR(placed.m_worldCorners[3][1], -2.0, 1e-9);  // 1 across, unscaled
  for (const auto& corner : placed.m_worldCorners) {
    EXPECT_TRUE(std::isfinite(corner[0]));
    EXPECT_TRUE(std::isfinite(corner[1]));
  }
}

TEST(SymbolTest, LayoutCorrectsWallAndLeavesCachesForIndicesOutsideTheList) {
  CSymbol symbol = WallSymbol();
  // A negative reference vertex is raised to 0 and wall 0 to 1, and the corrected numbers are
  // stored in the placed symbol. The origin then equals that of the "from start" case above.
  CPlacedSymbol corrected("DOOR", -3, 0, 3.0, 4.0, 0.5, 1.0, 0.0, 2.0);
  corrected.Layout(symbol, EastWall(), 0, 0.0, 0.0, 10.0, 100, 50);
  EXPECT_EQ(corrected.m_nReferenceVertex, 0);
  EXPECT_EQ(corrected.m_nWall, 1);
  EXPECT_NEAR(corrected.m_dOriginX, 3.5, 1e-9);

  // Wall 2 and reference vertex 5 both lie past the last vertex, index 1. Layout then has to leave
  // before writing anything, so marked values in both objects survive.
  for (const auto& indices : {std::pair{0, 2}, std::pair{5, 1}}) {
    CSymbol untouched = WallSymbol();
    untouched.m_dOriginX = 7.0;
    CPlacedSymbol placed("DOOR", indices.first, indices.second, 3.0, 4.0, 0.5, 1.0, 0.0, 2.0);
    placed.m_dOriginX = 42.0;
    placed.m_screenCorners[0] = {1, 2};
    placed.Layout(untouched, EastWall(), 0, 0.0, 0.0, 10.0, 100, 50);
    EXPECT_DOUBLE_EQ(placed.m_dOriginX, 42.0);
    EXPECT_EQ(placed.m_screenCorners[0], (ScreenPoint{1, 2}));
    EXPECT_DOUBLE_EQ(untouched.m_dOriginX, 7.0);
  }
}

// --- DXF dimension texts -------------------------------------------------------------------------

struct DxfText {
  double x, y, rotation;
  // DXF text alignment codes: horizontal 0 is left, 1 centre and 2 right; vertical 1 is bottom, 2
  // middle and 3 top.
  int horizontal, vertical;
  double height;
  std::string text, layer;
};

// Takes the place of a DXF writer and keeps the texts in the order they arrive, which the tests
// need because lines are told apart by position.
class RecordingDxf : public DxfTextOutput {
 public:
  void WriteDxfText(double x, double y, double rotation, int horizontal, int vertical, double height,
                    const std::string& text, const std::string& layer) override {
    texts.push_back({x, y, rotation, horizontal, vertical, height, text, layer});
  }
  std::vector<DxfText> texts;
};

CCategoryArray DoorLayers() {
  CCategoryArray layers;
  layers.Add(std::make_unique<CCategory>(0, "WALLS", 1));
  layers.Add(std::make_unique<CCategory>(1, "DOORS", 2));
  return layers;
}

TEST(SymbolTest, DimensionTextsWrittenBelowEachOther) {
  CSymbol s;
  s.m_bUseSettings = 1;
  s.m_nLayerId = 1;
  s.m_dTextHeight = 0.3;
  s.m_bSymbolText = 1;
  s.m_strSymbolText = "DOOR";
  s.m_dimensions[0] = {1, "P=", "m", 2};  // placement
  s.m_dimensions[4] = {1, " B ", "", 1};  // base height + floor level
  s.m_dimensions[6] = {1, "", "", 0};     // top - base
  s.m_strTextOffsetY = "0.5";
  CPlacedSymbol placed("DOOR", 0, 1, 1.5, 0.9, 0.1, 0.2, 0.1, 2.1);
  RecordingDxf out;
  s.GetDimensionText(out, placed, 0.0, kPi / 2.0, CPrecisionPoint(10, 20), 1.0, 0, DoorLayers());
  ASSERT_EQ(out.texts.size(), 4u);
  // Each number is printed with the precision of its entry: placement 1.5 with two decimals, base
  // 0.1 plus floor level 1.0 with one, and top 2.1 less base 0.1 with none. Prefixes keep their
  // spaces.
  const char* expected[] = {"DOOR", "P=1.50m", " B 1.1", "2"};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const DxfText& t = out.texts[i];
    EXPECT_EQ(t.text, expected[i]);
    EXPECT_EQ(t.layer, "DOORS");
    EXPECT_NEAR(t.x, 11.5, 1e-9);                  // origin + placement along the east axis
    EXPECT_NEAR(t.y, 20.0 - 0.7 - 0.4 * i, 1e-9);  // less offset 0.2 + 0.5, one 4h/3 per line
    EXPECT_DOUBLE_EQ(t.height, 0.3);
    EXPECT_DOUBLE_EQ(t.rotation, 0.0);
    EXPECT_EQ(t.horizontal, 0);  // "TL"
    EXPECT_EQ(t.vertical, 3);
  }
}

// The use-settings flag is the master switch: without it not even the enabled symbol text is
// written. Once it is on, a layer id that matches nothing does not suppress the text, which goes
// out on a layer called "Not_Found".
TEST(SymbolTest, NoDimensionTextsWithoutSettingsAndNotFoundLayer) {
  CSymbol s;
  s.m_bSymbolText = 1;
  s.m_strSymbolText = "X";
  CPlacedSymbol placed("DOOR", 0, 1, 1.5, 0.9, 0.1, 0.2, 0.1, 2.1);
  RecordingDxf out;
  s.GetDimensionText(out, placed, 0.0, 0.0, CPrecisionPoint(0, 0), 0.0, 0, DoorLayers());
  EXPECT_TRUE(out.texts.empty());

  s.m_bUseSettings = 1;
  s.m_nLayerId = 5;
  s.GetDimensionText(out, placed, 0.0, 0.0, CPrecisionPoint(0, 0), 0.0, 0, DoorLayers());
  ASSERT_EQ(out.texts.size(), 1u);
  EXPECT_EQ(out.texts[0].layer, "Not_Found");
}

TEST(SymbolTest, TextOffsetMiddleIsMirroredWhenMeasuredTheOtherWay) {
  const struct {
    int referenceVertex;
    int winding;
    double x;
  } cases[] = {
      {0, 0, 10 + 1.5 + 0.45},  // from the start, winding 0: as given
      {1, 0, 10 + 1.5 - 0.45},  // from the end: mirrored
      {0, 1, 10 + 1.5 - 0.45},
      {1, 1, 10 + 1.5 + 0.45},
  };
  // "MIDDLE" stands for half the placed length, 0.9 / 2 = 0.45. Measuring from the wall's end and
  // winding 1 each reverse the direction of the offset, so the two together cancel and the last
  // case equals the first.
  for (const auto& c : cases) {
    CSymbol s;
    s.m_bUseSettings = 1;
    s.m_bSymbolText = 1;
    s.m_strTextOffsetX = "MIDDLE";
    CPlacedSymbol placed("DOOR", c.referenceVertex, 1, 1.5, 0.9, 0.1, 0.0, 0.0, 2.0);
    RecordingDxf out;
    s.GetDimensionText(out, placed, 0.0, kPi / 2.0, CPrecisionPoint(10, 20), 0.0, c.winding, DoorLayers());
    ASSERT_EQ(out.texts.size(), 1u);
    EXPECT_NEAR(out.texts[0].x, c.x, 1e-9) << c.referenceVertex << " " << c.winding;
  }
}

TEST(SymbolTest, JustificationCodes) {
  const struct {
    const char* justification;
    double placementAngle;
    int referenceVertex;  // 1 = the wall's end: mirrored with winding 0
    int horizontal, vertical;
  } cases[] = {
      {"AA", 0.0, 0, 1, 1},         // axis east, d = 90: centred, bottom
      {"AA", -kPi / 2.0, 0, 0, 2},  // d = 180
      {"AA", kPi, 0, 1, 3},         // d = 270
      {"AA", kPi / 2.0, 0, 2, 2},   // d = 0
      {"AA", kPi / 3.0, 0, 2, 2},   // d = 30
      {"AA", 0.0, 1, 1, 3},         // d = 90, mirrored to 270
      {"TL", 0.0, 0, 0, 3},        {"ML", 0.0, 0, 0, 2}, {"BL", 0.0, 0, 0, 1}, {"TC", 0.0, 0, 1, 3},
      {"MC", 0.0, 0, 1, 2},        {"BC", 0.0, 0, 1, 1}, {"TR", 0.0, 0, 2, 3}, {"MR", 0.0, 0, 2, 2},
      {"BR", 0.0, 0, 2, 1},        {"tl", 0.0, 0, 1, 2}, {"", 0.0, 0, 1, 2},
  };
  // "AA" derives the alignment from the placement angle: d is 90 degrees less the angle, brought
  // into a full turn, so -90 gives 180 and 180 gives 270. Mirroring adds half a turn. The
  // two-letter codes ignore the angle and match in capitals only; "tl" and an empty code come out
  // centred in the middle.
  for (const auto& c : cases) {
    CSymbol s;
    s.m_bUseSettings = 1;
    s.m_bSymbolText = 1;
    s.m_strJustification = c.justification;
    CPlacedSymbol placed("DOOR", c.referenceVertex, 1, 1.0, 1.0, 0.1, 0.0, 0.0, 2.0);
    RecordingDxf out;
    s.GetDimensionText(out, placed, c.placementAngle, 0.0, CPrecisionPoint(0, 0), 0.0, 0, DoorLayers());
    ASSERT_EQ(out.texts.size(), 1u);
    EXPECT_EQ(out.texts[0].horizontal, c.horizontal) << c.justification << " " << c.placementAngle;
    EXPECT_EQ(out.texts[0].vertical, c.vertical) << c.justification << " " << c.placementAngle;
  }
}

// --- The .SML file in the symbol folder ----------------------------------------------------------

TEST(SymbolTest, SafeSymbolFileNames) {
  // A name is refused when it is empty, is exactly "..", or holds a slash, a backslash, a colon or
  // a null character; dots alone do no harm, so "..." passes. The last entry gives its length
  // because a plain literal would end at the null and test just "A".
  const struct {
    std::string name;
    bool safe;
  } cases[] = {
      {"DOOR", true},     {"Door 2", true},
      {"a.b", true},      {"...", true},
      {"", false},        {"..", false},
      {"../DOOR", false}, {"..\\DOOR", false},
      {"a/b", false},     {"/etc/x", false},
      {"a\\b", false},    {"C:DOOR", false},
      {"C:\\x", false},   {std::string("A\0B", 3), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafeSymbolFileName(c.name), c.safe) << c.name;
}

class SymbolFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    root = std::filesystem::temp_directory_path() / ("kov-symbol-test-" + std::to_string(rd()));
    // The symbol folder sits one level below the root, so that a name climbing out with "../"
    // would land in the root, where the test can look for it and TearDown still clears it away.
    folder = root / "Symbols";
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code does not throw on a file system error, so a failed clean-up
    // does not turn into a test failure.
    std::filesystem::remove_all(root, ec);
  }

  std::filesystem::path root;
  std::filesystem::path folder;
};

// The file name is the symbol's name plus ".SML". The folder is passed here without a closing
// separator, whereas SymbolFolderTest passes one that has it; both forms have to work.
TEST_F(SymbolFileTest, SavedFileReadsBack) {
  CSymbol s;
  ReadSymbolFileBytes(SymbolRecord(4), s);
  ASSERT_TRUE(SaveSymbolFile(folder.string(), s));
  const std::string path = (folder / "DOOR.SML").string();
  ASSERT_TRUE(FileExists(path));
  const std::string bytes = ReadWholeFile(path);
  EXPECT_EQ(bytes, SymbolFileBytes(s));
  CSymbol loaded;
  ReadSymbolFileBytes(bytes, loaded);
  ExpectCommonFields(loaded, 7);
  EXPECT_EQ(loaded.m_bQuick, 1);
}

TEST_F(SymbolFileTest, ANameOutsideAsciiNamesTheFileInTheFileSystemsOwnBytes) {
  CSymbol s;
  ReadSymbolFileBytes(SymbolRecord(4), s);
  // The literal is split because a hex escape takes in every hex digit that follows, and the C of
  // the next part is one. Byte DC, the U with diaeresis in the 8-bit text, becomes the UTF-8 pair
  // C3 9C in the file name.
  s.m_strName =
      "K\xDC"
      "CHE";  // the drawing's 8-bit text
  ASSERT_TRUE(SaveSymbolFile(folder.string(), s));
  EXPECT_TRUE(FileExists((folder / "K\xC3\x9C"
                                   "CHE.SML")
                             .string()));
}

TEST_F(SymbolFileTest, RefusedNameShowsMessageAndWritesNothing) {
  for (const std::string name : {"../ESCAPED", "..", "", "C:ESCAPED"}) {
    ScriptedPrompts prompts;
    // A refused name gives the same message as a write that fails, built from the name as it
    // stands; the name itself is not altered to make it fit.
    prompts.Expect("Error Writing File:\n\n\"" + name + ".SML\"");
    CSymbol s;
    s.m_strName = name;
    EXPECT_FALSE(SaveSymbolFile(folder.string(), s));
    EXPECT_EQ(s.m_strName, name);
  }
  // The first of these checks the place "../ESCAPED" would have reached; the second shows that
  // nothing was written under a changed name either.
  EXPECT_FALSE(std::filesystem::exists(root / "ESCAPED.SML"));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(SymbolFileTest, FailedWriteShowsMessage) {
  ScriptedPrompts prompts;
  prompts.Expect("Error Writing File:\n\n\"DOOR.SML\"");
  CSymbol s;
  s.m_strName = "DOOR";
  // Saving does not create the folders it is given: a path that does not exist ends in the message
  // and false.
  EXPECT_FALSE(SaveSymbolFile((root / "missing" / "folder").string(), s));
}

// --- Writing a library symbol back ----------------------------------------------------------

// A symbol folder with files written into it, loaded by a document as a new drawing does.
class SymbolFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No starter library: the folder holds only what the test puts there.
    SetStarterSymbolFolders({temp.Path("no-starter-symbols")});
    // This first load gives the document its symbol folder, which the next line reads. It has to
    // follow the starter setting, and the tests load again with 1 once their files are in place.
    doc.LoadSymbols(0);
    folder = doc.m_strSymbolFolder;
  }
  // The starter folders are a setting outside the fixture, so they are emptied again for the tests
  // that follow.
  void TearDown() override { SetStarterSymbolFolders({}); }

  // A file holding a symbol that stores the name, on the layer.
  void WriteSymbol(const std::string& file, const std::string& name, const std::string& layer) {
    CSymbol s;
    s.m_strName = name;
    s.m_strLayerName = layer;
    // Folder and file name are joined as they are, so the folder string has to end in its
    // separator.
    WriteFileAtomically(folder + file, SymbolFileBytes(s));
  }
  void WriteText(const std::string& file, const std::string& text) { WriteFileAtomically(folder + file, text); }
  CSymbol* LoadedFrom(const std::string& file) {
    // Searches by path and not by name, because two files may store the same name. The document's
    // list owns the symbol found; the result is null when no loaded symbol came from that file.
    for (CSymbol* s : doc.m_symbols)
      if (s->m_strFilePath == folder + file) return s;
    return nullptr;
  }
  std::vector<std::string> FilesInFolder() const { return FileNamesIn(folder); }

  // Declared ahead of the document, so the temporary folder exists before the document is
  // constructed and is destroyed after it.
  TempFolder temp;
  CKOVDoc doc;
  std::string folder;
};

TEST_F(SymbolFolderTest, ASymbolIsWrittenBackToItsOwnFileNotToOneNamedAfterItsName) {
  WriteSymbol("DOOR.SML", "DOOR", "FIRST");
  WriteSymbol("door2.SML", "DOOR", "SECOND");
  const std::string first = ReadWholeFile(folder + "DOOR.SML");
  doc.LoadSymbols(1);
  ASSERT_EQ(doc.m_symbols.GetSize(), 2);
  // Both files store the name DOOR, so a save that built its path from the name would overwrite
  // DOOR.SML. The path remembered from loading has to decide instead.
  CSymbol* second = LoadedFrom("door2.SML");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->m_strName, "DOOR");
  second->m_strLayerName = "EDITED";
  ASSERT_TRUE(SaveSymbolFile(folder, *second));
  EXPECT_EQ(ReadWholeFile(folder + "DOOR.SML"), first);
  CSymbol reread;
  ReadSymbolFileBytes(ReadWholeFile(folder + "door2.SML"), reread);
  EXPECT_EQ(reread.m_strLayerName, "EDITED");
  EXPECT_EQ(FilesInFolder(), (std::vector<std::string>{"DOOR.SML", "door2.SML"}));
}

TEST_F(SymbolFolderTest, ANewSymbolGetsAFileWhoseNameClashesWithNoneInAnyCase) {
  const struct {
    std::vector<std::string> existing;
    std::string expected;
  } cases[] = {
      {{}, "DOOR.SML"},
      {{"DOOR.txt"}, "DOOR.SML"},
      {{"DOOR.SML"}, "DOOR_2.SML"},
      {{"door.sml"}, "DOOR_2.SML"},
      {{"Door.Sml", "door_2.SML", "DOOR_4.SML"}, "DOOR_3.SML"},
  };
  // A symbol without a path gets its name plus ".SML" or, if that is taken in any mix of cases,
  // the first free number from 2 upwards. With Door.Sml, door_2.SML and DOOR_4.SML present, 3 is
  // the first gap. DOOR.txt does not count, as its extension differs.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const std::string& name : c.existing) WriteText(name, "the user's own");
    CSymbol made;
    made.m_strName = "DOOR";
    ASSERT_TRUE(SaveSymbolFile(folder, made));
    // The first save records the chosen path in the symbol; without it the save below would find
    // its own file in the way and make another one.
    EXPECT_EQ(made.m_strFilePath, folder + c.expected);
    EXPECT_EQ(ReadWholeFile(folder + c.expected), SymbolFileBytes(made));
    for (const std::string& name : c.existing) EXPECT_EQ(ReadWholeFile(folder + name), "the user's own") << name;
    // Saved again, it goes to the same file.
    made.m_strLayerName = "AGAIN";
    ASSERT_TRUE(SaveSymbolFile(folder, made));
    EXPECT_EQ(ReadWholeFile(folder + c.expected), SymbolFileBytes(made));
    // One file more than before, so neither the second save nor a leftover temporary file has
    // added anything.
    EXPECT_EQ(FilesInFolder().size(), c.existing.size() + 1);
  }
}

TEST_F(SymbolFolderTest, AFolderThatCannotBeWrittenIsReportedWithTheFileAndKeepsItsFiles) {
  const struct {
    const char* what;
    bool removeFolder;  // else the folder is made read-only
  } cases[] = {{"folder gone", true}, {"folder read-only", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.removeFolder && geteuid() == 0) continue;  // the superuser writes anyway
    // The previous pass ends by removing the folder, so each pass makes it anew.
    std::filesystem::create_directories(folder);
    WriteSymbol("door2.SML", "DOOR", "ORIGINAL");
    const std::string before = ReadWholeFile(folder + "door2.SML");
    // Drops the symbols of the previous pass, so that the look-up below finds the one loaded from
    // the file just written.
    doc.ClearSymbols();
    doc.LoadSymbols(1);
    CSymbol* symbol = LoadedFrom("door2.SML");
    ASSERT_NE(symbol, nullptr);
    symbol->m_strLayerName = "EDITED";
    if (c.removeFolder)
      std::filesystem::remove_all(folder);
    else
      std::filesystem::permissions(folder, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    {
      ScriptedPrompts prompts;
      // The message names the file the symbol was loaded from, not one built from its name DOOR.
      prompts.Expect("Error Writing File:\n\n\"door2.SML\"");
      EXPECT_FALSE(SaveSymbolFile(folder, *symbol));
    }
    if (c.removeFolder) {
      EXPECT_FALSE(std::filesystem::exists(folder));
    } else {
      // Write permission has to return before the clean-up, since files cannot be removed from a
      // folder that may not be written. The checks show that the failed save changed neither the
      // old file nor the folder's list.
      std::filesystem::permissions(folder, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
      EXPECT_EQ(ReadWholeFile(folder + "door2.SML"), before);
      EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"door2.SML"});
      std::filesystem::remove_all(folder);
    }
  }
}

// The files are written out of order and with mixed cases. The expected A, B, C needs an order
// that ignores case, as plain byte order would put "C.Sml" before "b.sml"; "D.SMLX" shows that the
// whole extension has to match.
TEST_F(SymbolFolderTest, LoadingTakesEverySmlFileInNameOrderWhateverItsCase) {
  WriteSymbol("b.sml", "B", "");
  WriteSymbol("A.SML", "A", "");
  WriteSymbol("C.Sml", "C", "");
  WriteText("D.SMLX", "not a symbol");
  WriteText("notes.txt", "not a symbol");
  doc.LoadSymbols(1);
  std::vector<std::string> names;
  for (const CSymbol* s : doc.m_symbols) names.push_back(s->m_strName);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SymbolFolderTest, AFileOfAnotherVersionEntersUnderItsTitleAndADamagedOneIsLeftOut) {
  WriteSymbol("A.SML", "A", "");
  std::string odd = SymbolRecord(4);
  odd[13] = '9';  // "KOVWinSymbol9"
  WriteText("odd one.sml", odd);
  // The tag in this one is sound but the data stops after 30 bytes, so reading fails and the
  // symbol is dropped. The file above is whole but has an unknown tag, and its symbol is kept.
  WriteText("broken.SML", SymbolRecord(4).substr(0, 30));
  WriteSymbol("Z.SML", "Z", "");
  ScriptedPrompts prompts;
  // The messages are expected in the order the files are read, "broken.SML" before "odd one.sml".
  prompts.Expect("Error Opening Symbol \"" + folder + "broken.SML\"");
  prompts.Expect("Error: Symbol \"Filename\" is not compatible with this version of KOV");
  doc.LoadSymbols(1);
  std::vector<std::string> names;
  for (const CSymbol* s : doc.m_symbols) names.push_back(s->m_strName);
  // The kept symbol has no stored name to go by, so it is listed under its file name without the
  // extension, in capitals.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "ODD ONE", "Z"}));
  const CSymbol& kept = *doc.m_symbols.GetAt(1);
  EXPECT_EQ(kept.m_dNativeLength, 0.0);
  // Its native length is still zero, so there is no proportion from which to derive a width.
  EXPECT_FALSE(kept.WidthForLength(1.0).has_value());
}

TEST(SymbolTest, MissingFolderThatCannotBeMadeShowsTheMessage) {
  TempFolder temp;
  // The user's data folder is a file: nothing can be made inside it.
  const std::string blocked = temp.Path("blocked");
  WriteFileAtomically(blocked, "a file");
  OverrideUserFolders(blocked);
  ScriptedPrompts prompts;
  prompts.Expect("Error: Symbol directory not found");
  CKOVDoc doc;
  doc.LoadSymbols(1);
  EXPECT_TRUE(doc.m_symbols.IsEmpty());
  // Points the user folders back to the temporary root, so that the setting does not go on naming
  // a path that is a file.
  OverrideUserFolders(temp.Root().string());
}

// --- Symbols without a default size ------------------------------------------------------

TEST(SymbolTest, TheWidthFollowsTheLengthOnlyWhenTheSymbolHasALength) {
  const struct {
    double nativeLength, nativeWidth, length;
    std::optional<double> width;
  } cases[] = {
      {2.0, 1.0, 4.0, 2.0},
      {0.9, 0.9, 1.2, 1.2},
      {2.0, 0.0, 4.0, 0.0},
      {0.0, 1.0, 4.0, std::nullopt},
      {0.0, 0.0, 0.0, std::nullopt},
      {1e-9, 1.0, 4.0, std::nullopt},
      {std::nan(""), 1.0, 4.0, std::nullopt},
      {1e-5, 1e300, 1e300, std::nullopt},
  };
  // The width is the length times native width over native length, 4 * 1 / 2 = 2. A native width
  // of zero is a valid answer of 0, but a native length that is zero, tiny or not a number gives
  // none, and so does a result too large for a double, as in the last case.
  for (const auto& c : cases) {
    CSymbol s;
    s.m_dNativeLength = c.nativeLength;
    s.m_dNativeWidth = c.nativeWidth;
    const std::optional<double> width = s.WidthForLength(c.length);
    ASSERT_EQ(width.has_value(), c.width.has_value()) << c.nativeLength;
    if (width) {
      EXPECT_NEAR(*width, *c.width, 1e-12) << c.nativeLength;
    }
  }
}

// Follows a symbol that kept its constructed zero sizes from the failed read through to its
// layout. Both scales have to fall back to 1, since one division by zero would spread infinities
// or NaN into the corners.
TEST(SymbolTest, ASymbolOfAnotherVersionIsPlacedWithoutDividingByItsZeroSize) {
  ScriptedPrompts prompts;
  prompts.Expect("Error: Symbol \"Filename\" is not compatible with this version of KOV");
  std::string bytes = SymbolRecord(4);
  bytes[13] = '9';
  CSymbol symbol;
  ReadSymbolFileBytes(bytes, symbol);
  ASSERT_EQ(symbol.m_dNativeLength, 0.0);
  ASSERT_EQ(symbol.m_dNativeWidth, 0.0);
  EXPECT_FALSE(symbol.WidthForLength(1.0).has_value());
  CPlacedSymbol placed("DOOR", 0, 1, 3.0, 4.0, 5.0, 1.0, 0.0, 2.0);
  EXPECT_EQ(placed.AlongScale(symbol), 1.0);
  EXPECT_EQ(placed.AcrossScale(symbol), 1.0);
  placed.Layout(symbol, EastWall(), 0, 0.0, 0.0, 10.0, 100, 50);
  for (const auto& corner : placed.m_worldCorners) {
    EXPECT_TRUE(std::isfinite(corner[0]));
    EXPECT_TRUE(std::isfinite(corner[1]));
  }
}

}  // namespace

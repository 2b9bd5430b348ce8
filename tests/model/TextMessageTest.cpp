/*
 * Pins down how a text label in a drawing is stored, loaded, split into lines, measured, moved and
 * copied, alone and inside its owning list. Storage tests turn labels into bytes with StoreRecord
 * and read them back through an Archive, whose attached document supplies the version that selects
 * the record layout. Drawing tests pass a recording context to Draw, which leaves its result in
 * the four corners of m_box; GetExtent then decides visibility from those corners, so they must be
 * filled first. List tests check that operations reach both points of a label and that copies
 * share nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "RecordBytes.h"
#include "model/KOVDoc.h"
#include "model/TextMessage.h"
#include "platform/core/Archive.h"
#include "tests/support/RecordingDrawingContext.h"

namespace {

// Compares within a few units in the last place, so it suits coordinates that are stored or simply
// added. Rotated values carry rounding from sine and cosine and need EXPECT_NEAR instead. A
// failure is reported at these lines, not at the caller's.
void ExpectPoint(const CPrecisionPoint& p, double x, double y, double z) {
  EXPECT_DOUBLE_EQ(p.x, x);
  EXPECT_DOUBLE_EQ(p.y, y);
  EXPECT_DOUBLE_EQ(p.z, z);
}

TEST(TextMessageTest, ConstructorsSetHeightAndBothPoints) {
  CTextMessage empty;
  EXPECT_EQ(empty.m_strText, "");
  EXPECT_DOUBLE_EQ(empty.m_dHeight, 0.15);
  ExpectPoint(empty.m_anchor, 0, 0, 0);
  ExpectPoint(empty.m_second, 0, 0, 0);
  EXPECT_EQ(empty.m_bMarked, 0);

  CTextMessage placed(3.5, -2.0, "Hall", 0.3);
  EXPECT_EQ(placed.m_strText, "Hall");
  EXPECT_DOUBLE_EQ(placed.m_dHeight, 0.3);
  // The constructor takes only x and y: z starts at 0, and the second point starts on the anchor
  // until something sets it apart.
  ExpectPoint(placed.m_anchor, 3.5, -2.0, 0);
  ExpectPoint(placed.m_second, 3.5, -2.0, 0);
}

TEST(TextMessageTest, AssignmentCopiesStoredFieldsAndMarkButNotScreenState) {
  CTextMessage source(1, 2, "A", 0.4);
  source.m_anchor.z = 7;
  // Every coordinate differs from the anchor's, so an assignment that copied one point into both
  // would show up.
  source.m_second = CPrecisionPoint(5, 6, 8);
  source.m_nLayerId = 4;
  source.m_bMarked = 1;
  source.m_bVisible = 1;
  // Visibility and box are filled here only to prove they stay behind: they belong to the last
  // draw of one object, and the target keeps its own values.
  source.m_box[0] = ScreenPoint{9, 9};

  CTextMessage target(0, 0, "old", 1.0);
  target = source;
  EXPECT_EQ(target.m_strText, "A");
  EXPECT_DOUBLE_EQ(target.m_dHeight, 0.4);
  EXPECT_EQ(target.m_nLayerId, 4);
  EXPECT_EQ(target.m_bMarked, 1);
  ExpectPoint(target.m_anchor, 1, 2, 7);
  ExpectPoint(target.m_second, 5, 6, 8);
  EXPECT_EQ(target.m_bVisible, 0);
  EXPECT_EQ(target.m_box[0], ScreenPoint{});

  target = *&target;  // self-assignment changes nothing
  EXPECT_EQ(target.m_strText, "A");
  ExpectPoint(target.m_second, 5, 6, 8);

  auto copy = std::make_unique<CTextMessage>(source);
  EXPECT_EQ(copy->m_nLayerId, 4);
  copy.reset();  // deleting the copy leaves the source's points intact
  ExpectPoint(source.m_anchor, 1, 2, 7);
}

TEST(TextMessageTest, RecordBytes) {
  CTextMessage text(1.0, 2.0, "AB", 0.5);
  text.m_nLayerId = 3;
  text.m_second = CPrecisionPoint(4.0, 0.0, -2.0);
  // The text is preceded by its length, here one byte for two characters. Numbers are
  // little-endian, so the double 0.5 (3FE0 0000 0000 0000) ends in E0 3F. Each point is written as
  // x and y, then z. Changing this order or these widths would make stored drawings unreadable.
  EXPECT_EQ(ToHex(StoreRecord(text)),
            "02 41 42 "                                         // text
            "00 00 00 00 00 00 E0 3F "                          // height 0.5
            "03 00 00 00 "                                      // layer id
            "00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40 "  // anchor x 1, y 2
            "00 00 00 00 00 00 00 00 "                          // anchor z 0
            "00 00 00 00 00 00 10 40 00 00 00 00 00 00 00 00 "  // second x 4, y 0
            "00 00 00 00 00 00 00 C0");                         // second z -2
}

// The second point is read only from 5.40 on; older drawings end the record after the anchor.
TEST(TextMessageTest, LoadReadsSecondPointOnlyFrom540) {
  CTextMessage source(1.0, 2.0, "Kitchen", 0.25);
  source.m_nLayerId = 6;
  source.m_second = CPrecisionPoint(8, 9, 1);
  const std::string full = StoreRecord(source);
  // The second point is the tail of the record, three doubles of 8 bytes, so cutting 24 bytes
  // gives exactly the older layout.
  const std::string withoutSecond = full.substr(0, full.size() - 24);

  struct Case {
    const char* tag;
    bool readsSecond;
  };
  const Case cases[] = {
      {"KOVVersion5.00", false}, {"KOVVersion5.10", false}, {"KOVVersion5.20", false}, {"KOVVersion5.31", false},
      {"KOVVersion5.40", true},  {"KOVVersion5.41", true},  {"KOVVersion5.42", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    CKOVDoc doc;
    doc.m_strVersion = c.tag;
    const std::string& bytes = c.readsSecond ? full : withoutSecond;
    Archive ar(bytes);
    ar.SetDocument(&doc);
    CTextMessage loaded;
    // A value that is neither the default nor in the record shows whether loading touched the
    // point. For versions before 5.40 it stays as it was; it is not reset to the anchor.
    loaded.m_second = CPrecisionPoint(-1, -1, -1);
    loaded.Serialize(ar);
    // Nothing may be left over: in a list, an unread tail would be taken for the start of the next
    // record.
    EXPECT_EQ(ar.Remaining(), 0u);
    EXPECT_EQ(loaded.m_strText, "Kitchen");
    EXPECT_DOUBLE_EQ(loaded.m_dHeight, 0.25);
    EXPECT_EQ(loaded.m_nLayerId, 6);
    ExpectPoint(loaded.m_anchor, 1, 2, 0);
    if (c.readsSecond)
      ExpectPoint(loaded.m_second, 8, 9, 1);
    else
      ExpectPoint(loaded.m_second, -1, -1, -1);
  }
}

TEST(TextMessageTest, LoadWithoutDocumentReadsNewestRecord) {
  CTextMessage source(1.0, 2.0, "X", 0.25);
  source.m_second = CPrecisionPoint(3, 4, 5);
  const std::string bytes = StoreRecord(source);
  // No SetDocument call follows, so there is no version to consult and the second point is
  // expected in the bytes.
  Archive ar(bytes);
  CTextMessage loaded;
  loaded.Serialize(ar);
  EXPECT_EQ(ar.Remaining(), 0u);
  ExpectPoint(loaded.m_second, 3, 4, 5);
}

TEST(TextMessageTest, ListRoundTripReplacesWhatTheListHeld) {
  CTextMessageArray texts;
  texts.Add(std::make_unique<CTextMessage>(1, 1, "one", 0.1));
  texts.Add(std::make_unique<CTextMessage>(2, 2, "two\r\nlines", 0.2));
  Archive out;
  texts.Serialize(out, nullptr);

  CTextMessageArray loaded;
  // Loading must drop this entry; if it appended instead, the size would be 3 and "stale" would
  // come first.
  loaded.Add(std::make_unique<CTextMessage>(9, 9, "stale", 1));
  Archive in(out.Buffer());
  loaded.Serialize(in, nullptr);
  in.Close();
  ASSERT_EQ(loaded.GetSize(), 2);
  EXPECT_EQ(loaded[0]->m_strText, "one");
  EXPECT_EQ(loaded[1]->m_strText, "two\r\nlines");
  ExpectPoint(loaded[1]->m_second, 2, 2, 0);
}

TEST(TextMessageTest, TruncatedRecordFailsToLoad) {
  CTextMessage source(1.0, 2.0, "X", 0.25);
  const std::string bytes = StoreRecord(source);
  // One missing byte falls inside the last double, z of the second point. The load must throw
  // rather than accept a half-read coordinate.
  const std::string cut = bytes.substr(0, bytes.size() - 1);
  Archive ar(cut);
  CTextMessage loaded;
  EXPECT_THROW(loaded.Serialize(ar), ArchiveException);
}

TEST(TextMessageTest, LinesSplitAtLineBreaksAndTrim) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  // Spaces and tabs are stripped from both ends of a line, and a break at the very end adds no
  // empty line.
  const Case cases[] = {
      {"", {}},
      {"A", {"A"}},
      {"A\r\nBB", {"A", "BB"}},
      {"  A \t\r\n B ", {"A", "B"}},
      {"A\r\n", {"A"}},
      {"\r\nA", {}},          // a text that begins with a line break yields no line
      {"A\r\n\r\nB", {"A"}},  // a break at the start of what is left ends the text
      {"A\nB", {"A\nB"}},     // a line feed alone is no line break
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CTextMessage text(0, 0, c.text, 0.15);
    EXPECT_EQ(text.Lines(), c.lines);
  }
}

TEST(TextMessageTest, FontSizeIsTruncatedFromHeightAndScale) {
  struct Case {
    double height, scale;
    int fontHeight, fontWidth;
  };
  const Case cases[] = {
      {0.15, 10, 1, 0},    // 1.9995 pixels: 1 high, width left to the system
      {1.5, 10, 19, 9},    // 19.995
      {0.3, 100, 39, 19},  // 39.99
      {0.15, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " at " << c.scale);
    // Height is world height times scale times 1.333, cut to an integer; width is half of that
    // integer, cut again. For 1.5 at scale 10: 19.995 gives 19, then 19 / 2 gives 9.
    const Font font = CTextMessage(0, 0, "x", c.height).MakeFont(c.scale);
    EXPECT_EQ(font.face, "Arial");
    EXPECT_EQ(font.height, c.fontHeight);
    EXPECT_EQ(font.width, c.fontWidth);
    EXPECT_EQ(font.weight, 100);
    EXPECT_EQ(font.escapement, 0);
  }
}

TEST(TextMessageTest, DrawComputesBoxOfWidestLineAndAllLinesAndDrawsNothing) {
  RecordingDrawingContext dc;
  CTextMessage text(2.0, 3.0, "A\r\nBB", 1.5);  // font 19 high, 9 per character in the recorder
  text.Draw(dc, 100.0, 200.0, 10.0);

  // Corners run top left, top right, bottom left, bottom right. The anchor lands at x = 100 + 2 *
  // 10 = 120 and y = 200 - 3 * 10 = 170, since world y points up and screen y down. The wider line
  // "BB" adds 2 * 9 = 18 pixels, and two lines of 19 add 38 downwards.
  EXPECT_EQ(text.m_box[0], (ScreenPoint{120, 170}));
  EXPECT_EQ(text.m_box[1], (ScreenPoint{138, 170}));
  EXPECT_EQ(text.m_box[2], (ScreenPoint{120, 208}));
  EXPECT_EQ(text.m_box[3], (ScreenPoint{138, 208}));
  // Only the font was selected, and the previous one put back.
  ASSERT_EQ(dc.calls.size(), 2u);
  EXPECT_EQ(dc.calls[0], "SelectFont Arial 19 9 100");
  EXPECT_EQ(dc.font, Font{});
}

// A recorder whose text metrics carry a key: characters are `perCharacter` wide under it.
class KeyedMetricsContext : public RecordingDrawingContext {
 public:
  // The height comes from the font currently selected, so Draw has to select its font before
  // measuring. The counter rises once per line measured, which lets a test tell a fresh
  // measurement from a remembered one.
  ScreenSize GetTextExtent(std::string_view text) override {
    ++measured;
    return ScreenSize{static_cast<int>(text.size()) * perCharacter, font.height};
  }
  // Equal nonzero keys promise equal metrics, so a label may reuse earlier extents; 0 makes no
  // such promise.
  std::uint64_t TextMetricsKey() override { return key; }

  std::uint64_t key = 7;
  int perCharacter = 5;
  int measured = 0;
};

TEST(TextMessageTest, DrawMeasuresAgainOnlyWhenTheTextOrItsMetricsChanged) {
  KeyedMetricsContext dc;
  CTextMessage text(2.0, 3.0, "A\r\nBB", 1.5);  // 19 high at scale 10
  // Draws again with the same origin and scale and returns the box width, so only the text, key or
  // character width can change the outcome.
  auto right = [&] {
    text.Draw(dc, 100.0, 200.0, 10.0);
    return text.m_box[1].x - text.m_box[0].x;
  };
  EXPECT_EQ(right(), 10);
  EXPECT_EQ(dc.measured, 2);
  EXPECT_EQ(right(), 10);
  EXPECT_EQ(dc.measured, 2);  // kept under the same key
  EXPECT_EQ(text.m_box[3], (ScreenPoint{130, 208}));

  // The text is assigned directly, with no call to announce it, so Draw itself has to notice that
  // the remembered extents belong to other text. One line of three characters gives 3 * 5 = 15
  // wide and 170 + 19 = 189 at the bottom.
  text.m_strText = "CCC";
  EXPECT_EQ(right(), 15);
  EXPECT_EQ(text.m_box[3].y, 189);
  EXPECT_EQ(dc.measured, 3);

  dc.perCharacter = 2;  // other metrics come with another key
  dc.key = 8;
  EXPECT_EQ(right(), 6);
  EXPECT_EQ(dc.measured, 4);

  dc.key = 0;  // no key: measured every time
  EXPECT_EQ(right(), 6);
  EXPECT_EQ(right(), 6);
  EXPECT_EQ(dc.measured, 6);

  // Through a measuring context the wrapped context's key holds.
  dc.key = 9;
  // The wrapper must pass on the key as well as the measuring. The new key 9 costs one measurement
  // in the first draw, and the second draw reuses it, taking the count from 6 to 7.
  MeasuringContext measuring(dc);
  text.Draw(measuring, 100.0, 200.0, 10.0);
  text.Draw(measuring, 100.0, 200.0, 10.0);
  EXPECT_EQ(dc.measured, 7);
}

TEST(TextMessageTest, DrawTruncatesAnchorToWholePixels) {
  RecordingDrawingContext dc;
  CTextMessage text(0.07, 0.07, "", 0.15);
  text.Draw(dc, 100.0, 200.0, 10.0);  // x 100.7, top 199.3
  EXPECT_EQ(text.m_box[0], (ScreenPoint{100, 199}));
  EXPECT_EQ(text.m_box[3], (ScreenPoint{100, 199}));  // no line: an empty box
}

TEST(TextMessageTest, DrawWithNonFiniteScaleKeepsBoxFinite) {
  RecordingDrawingContext dc;
  CTextMessage text(1, 1, "A", 0.15);
  // Converting NaN or an out-of-range double to int is undefined in C++, so Draw must catch such
  // values first. NaN ends up as 0, and a huge scale must still give a positive right edge instead
  // of wrapping negative.
  text.Draw(dc, 0, 0, std::nan(""));
  EXPECT_EQ(text.m_box[0], (ScreenPoint{0, 0}));
  text.Draw(dc, 0, 0, 1e300);
  EXPECT_GT(text.m_box[1].x, 0);
}

TEST(TextMessageTest, VisibleWhenBoxOverlapsDoubleHalfSize) {
  struct Case {
    int left, top, right, bottom;
    bool visible;
  };
  // Window half-size 50 x 40: the window runs from (0, 0) to (100, 80).
  const Case cases[] = {
      {10, 10, 20, 20, true},    {-30, 10, -1, 20, false},   {-30, 10, 0, 20, true}, {100, 10, 130, 20, true},
      {101, 10, 130, 20, false}, {10, -30, 20, -1, false},   {10, -30, 20, 0, true}, {10, 80, 20, 90, true},
      {10, 81, 20, 90, false},   {-10, -10, 200, 200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << "," << c.right << "," << c.bottom);
    CTextMessage text;
    text.m_box[0] = {c.left, c.top};
    text.m_box[1] = {c.right, c.top};
    text.m_box[2] = {c.left, c.bottom};
    text.m_box[3] = {c.right, c.bottom};
    // Starts from the opposite of the expected result, so the check below passes only if GetExtent
    // really writes the flag, in both directions.
    text.m_bVisible = c.visible ? 0 : 1;
    // Touching an edge counts as overlap: a right edge at 0 or a left edge at 100 is visible, -1
    // or 101 is not. The last case covers the whole window with no corner inside it, so testing
    // corners alone would fail.
    EXPECT_EQ(text.GetExtent(0, 0, 1, 50, 40), c.visible);
    EXPECT_EQ(text.m_bVisible, c.visible ? 1 : 0);
  }
}

TEST(TextMessageTest, TranslateAndRotateMoveBothPointsOfEveryText) {
  CTextMessageArray texts;
  texts.Add(std::make_unique<CTextMessage>(1, 0, "a", 0.15));
  texts.Add(std::make_unique<CTextMessage>(0, 2, "b", 0.15));
  texts[0]->m_second = CPrecisionPoint(2, 0, 1);

  texts.Translate(CPrecisionPoint(1, 2, 3));
  ExpectPoint(texts[0]->m_anchor, 2, 2, 3);
  ExpectPoint(texts[0]->m_second, 3, 2, 4);
  ExpectPoint(texts[1]->m_anchor, 1, 4, 3);
  ExpectPoint(texts[1]->m_second, 1, 4, 3);

  // A positive angle turns clockwise: (2, 2) about (1, 2) by 90 degrees goes to (1, 1).
  texts.Rotate(CPrecisionPoint(1, 2), std::numbers::pi / 2);
  EXPECT_NEAR(texts[0]->m_anchor.x, 1, 1e-12);
  EXPECT_NEAR(texts[0]->m_anchor.y, 1, 1e-12);
  EXPECT_NEAR(texts[0]->m_second.x, 1, 1e-12);
  EXPECT_NEAR(texts[0]->m_second.y, 0, 1e-12);
  EXPECT_NEAR(texts[1]->m_anchor.x, 3, 1e-12);
  EXPECT_NEAR(texts[1]->m_anchor.y, 2, 1e-12);
  EXPECT_DOUBLE_EQ(texts[0]->m_anchor.z, 3);
}

TEST(TextMessageTest, AppendCopiesMakesIndependentCopiesEvenOfItself) {
  CTextMessageArray texts;
  texts.Add(std::make_unique<CTextMessage>(1, 1, "a", 0.15));
  texts.Add(std::make_unique<CTextMessage>(2, 2, "b", 0.15));
  // Source and destination are the same list, which grows while it is being read. The count to
  // copy has to be fixed beforehand, giving 2 + 2 = 4 entries in the original order.
  texts.AppendCopies(texts);
  ASSERT_EQ(texts.GetSize(), 4);
  EXPECT_EQ(texts[2]->m_strText, "a");
  EXPECT_EQ(texts[3]->m_strText, "b");
  EXPECT_NE(texts[0], texts[2]);
  texts[2]->m_anchor.x = 50;
  EXPECT_DOUBLE_EQ(texts[0]->m_anchor.x, 1);
}

}  // namespace

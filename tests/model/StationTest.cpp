// Control stations: the station record, the list's look-ups and transforms, and the
// control-station text file written and read.

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "ByteBuilder.h"
#include "RecordBytes.h"
#include "ScriptedPrompts.h"
#include "model/KOVDoc.h"
#include "model/Station.h"
#include "platform/core/Archive.h"

namespace {

// Plain values for one station, so that a table of cases can list stations and expected results in
// the same form.
struct StationSpec {
  double x, y, z, height;
  std::string name;
};

void AddStations(CStationArray& list, const std::vector<StationSpec>& specs) {
  for (const StationSpec& s : specs)
    list.Add(std::make_unique<CStation>(CPrecisionPoint(s.x, s.y, s.z), s.name, s.height));
}

// Keeps the order of the list, so a comparison checks sequence as well as content.
std::vector<std::string> Names(const CStationArray& list) {
  std::vector<std::string> names;
  for (const CStation* s : list) names.push_back(s->m_strName);
  return names;
}

class Stations : public ::testing::Test {
 protected:
  // Reads a file into the document's stations, expecting the report message.
  StationFileResult Read(const std::string& file, const std::string& message) {
    // Announced before the reading starts, because the report comes up during ReadStationFile. The
    // first number in it is the count of stations appended, the second the count of lines read.
    prompts.Expect(message);
    return doc.m_stations.ReadStationFile(file, doc);
  }

  CKOVDoc doc;
  ScriptedPrompts prompts;
};

}  // namespace

// --- The station and its record -----------------------------------------------------------

TEST(Station, DefaultAndCopy) {
  CStation fresh;
  EXPECT_EQ(fresh.m_strName, "0");
  EXPECT_EQ(fresh.m_dHeight, 0.0);
  EXPECT_EQ(fresh.m_position.x, 0.0);
  EXPECT_EQ(fresh.m_bHighlight, 0);

  CStation original(CPrecisionPoint(1, 2, 3), "S1", 1.5);
  original.m_bHighlight = 1;
  CStation copy(original);
  EXPECT_EQ(copy.m_strName, "S1");
  EXPECT_EQ(copy.m_dHeight, 1.5);
  EXPECT_EQ(copy.m_position.z, 3.0);
  // The highlight belongs to the display and is not taken over by a copy, although the original
  // has it set.
  EXPECT_EQ(copy.m_bHighlight, 0);
  copy.m_position.x = 9;
  EXPECT_EQ(original.m_position.x, 1.0);  // a point of its own
}

TEST(Station, RecordIsNameHeightPoint) {
  // Builds the expected bytes independently of CStation: name, height, then the point. The order
  // differs from the constructor's, which takes the point first.
  const std::string expected = ByteBuilder().str("ST7").f64(1.25).point(10.5, -20, 3).bytes;
  CStation station(CPrecisionPoint(10.5, -20, 3), "ST7", 1.25);
  station.m_bHighlight = 1;
  EXPECT_EQ(ToHex(StoreRecord(station)), ToHex(expected));
  // Storing clears the highlight in the station itself; the flag has no place in the record.
  EXPECT_EQ(station.m_bHighlight, 0);

  CStation loaded;
  // Set in advance so that the 0 checked at the end shows that loading clears it, too.
  loaded.m_bHighlight = 1;
  Archive ar(expected);
  loaded.Serialize(ar);
  EXPECT_EQ(ar.Remaining(), 0u);
  EXPECT_EQ(loaded.m_strName, "ST7");
  EXPECT_EQ(loaded.m_dHeight, 1.25);
  EXPECT_EQ(loaded.m_position.x, 10.5);
  EXPECT_EQ(loaded.m_position.y, -20.0);
  EXPECT_EQ(loaded.m_position.z, 3.0);
  EXPECT_EQ(loaded.m_bHighlight, 0);
}

// --- Look-ups and transforms ----------------------------------------------------------------

TEST(StationArray, FindByNameIsExact) {
  struct Case {
    std::vector<std::string> names;
    std::string wanted;
    int index;
  };
  // No match gives -1, and of two equal names the first is returned. Names are compared as text,
  // so "02" does not find "2" although the numbers agree, and "A" passes over "a".
  const Case cases[] = {
      {{}, "1", -1}, {{"1", "2"}, "2", 1}, {{"1", "2"}, "02", -1}, {{"a", "A"}, "A", 1}, {{"X", "X"}, "X", 0},
  };
  for (const Case& c : cases) {
    CStationArray list;
    for (const std::string& n : c.names) AddStations(list, {{0, 0, 0, 0, n}});
    EXPECT_EQ(list.FindByName(c.wanted), c.index) << c.wanted;
  }
}

TEST(StationArray, NextFreeNumber) {
  struct Case {
    std::vector<std::string> names;
    int offset;
    const char* expected;
  };
  // The result is the largest number among the names plus the offset plus 1: "3" with offset 100
  // gives 104. A list without numbers starts from 0 and gives 1.
  const Case cases[] = {
      {{"3", "10", "A"}, 0, "11"},
      {{}, 0, "1"},
      {{"3"}, 100, "104"},
      {{"-5", "B2"}, 0, "1"},                      // negative and non-numeric names count as 0
      {{"12A", "7"}, 0, "13"},                     // the number a name starts with
      {{"99999999999"}, 0, "100000000000"},        // beyond 32 bits, no wrap-around
      {{"999999999999999999999999"}, 5, nullptr},  // no overflow: some larger number
  };
  for (const Case& c : cases) {
    CStationArray list;
    for (const std::string& n : c.names) AddStations(list, {{0, 0, 0, 0, n}});
    const std::string next = list.NextFreeNumber(c.offset);
    if (c.expected != nullptr)
      EXPECT_EQ(next, c.expected);
    else
      EXPECT_GT(std::stod(next), 1e15);
  }
}

TEST(StationArray, TranslateAndRotate) {
  CStationArray list;
  AddStations(list, {{1, 0, 5, 0, "A"}, {0, 2, 0, 0, "B"}});
  // The shift applies to all three coordinates, so A goes from (1, 0, 5) to (2, 1, 6) and B from
  // (0, 2, 0) to (1, 3, 1). The rotation below starts from these points.
  list.Translate(CPrecisionPoint(1, 1, 1));
  EXPECT_EQ(list[0]->m_position.x, 2.0);
  EXPECT_EQ(list[0]->m_position.y, 1.0);
  EXPECT_EQ(list[0]->m_position.z, 6.0);

  // A quarter turn clockwise about (1, 1): north becomes east; heights stay.
  list.Rotate(CPrecisionPoint(1, 1), std::numbers::pi / 2);
  // A lies 1 east of the centre and ends up 1 south of it, at (1, 0). A tolerance is needed
  // because the cosine of the floating-point pi / 2 is not exactly 0; the height takes no part and
  // can be compared exactly.
  EXPECT_NEAR(list[0]->m_position.x, 1.0, 1e-12);
  EXPECT_NEAR(list[0]->m_position.y, 0.0, 1e-12);
  EXPECT_EQ(list[0]->m_position.z, 6.0);
  EXPECT_NEAR(list[1]->m_position.x, 3.0, 1e-12);  // (1, 3) is 2 north of the centre
  EXPECT_NEAR(list[1]->m_position.y, 1.0, 1e-12);
}

TEST(StationPlusArray, BackupHoldsCopies) {
  CStationPlusArray list;
  AddStations(list, {{1, 2, 3, 4, "A"}, {5, 6, 7, 8, "B"}});
  list.SaveBackup();
  list.SaveBackup();  // a second save replaces the first
  ASSERT_EQ(list.m_backup.GetSize(), 2);
  // The backup must hold stations of its own. If it shared them with the list, the change to x
  // below would alter the backup too and could not be undone.
  EXPECT_NE(list.m_backup[0], list[0]);

  list[0]->m_position.x = 100;
  AddStations(list, {{0, 0, 0, 0, "C"}});
  // Takes back both kinds of change, the edited coordinate and the added station C, and leaves the
  // backup empty, so one save serves one restore.
  list.RestoreBackup();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(list[0]->m_position.x, 1.0);
  EXPECT_EQ(list[1]->m_dHeight, 8.0);
  EXPECT_TRUE(list.m_backup.IsEmpty());
}

// --- Writing the file -----------------------------------------------------------------------

TEST(StationFileWriting, Lines) {
  struct Case {
    StationSpec station;
    bool withHeights;
    const char* setup;
    const char* reference;
    const char* line;
  };
  // A line has x, y, z, the height if asked for, and the name, with three decimals each. AT in
  // front of the name marks the set-up station and RO the reference station. 1.23456 is rounded to
  // 1.235, and -0.0004 keeps its sign as -0.000.
  const Case cases[] = {
      {{100, 200.5, 3, 1.5, "12"}, true, "12", "NULL", "100.000,200.500,3.000,1.500,AT12\r\n"},
      {{1.23456, 0, -2, 7, "P"}, false, "NULL", "NULL", "1.235,0.000,-2.000,P\r\n"},
      {{1, 2, 3, 0, "R"}, false, "NULL", "R", "1.000,2.000,3.000,ROR\r\n"},
      // Both set-up and reference station: written as the set-up station only.
      {{0, 0, 0, 0, "S"}, false, "S", "S", "0.000,0.000,0.000,ATS\r\n"},
      {{-0.0004, 12345678.9, 0, -1.25, "N"}, true, "X", "Y", "-0.000,12345678.900,0.000,-1.250,N\r\n"},
  };
  for (const Case& c : cases) {
    CKOVDoc doc;
    doc.m_strSetupStation = c.setup;
    doc.m_strReferenceStation = c.reference;
    CStation station(CPrecisionPoint(c.station.x, c.station.y, c.station.z), c.station.name, c.station.height);
    // Text already present shows that WriteLine appends and does not overwrite, which is what lets
    // a file be built line by line in one string.
    std::string out = "before";
    station.WriteLine(out, c.withHeights, doc);
    EXPECT_EQ(out, std::string("before") + c.line);
  }
}

TEST(StationFileWriting, FileInListOrderAndTextLine) {
  CKOVDoc doc;
  CStationArray list;
  AddStations(list, {{1, 1, 1, 1, "B"}, {2, 2, 2, 2, "A"}});
  // B comes before A, as in the list: the file is not sorted by name.
  EXPECT_EQ(list.WriteStationFile(false, doc), "1.000,1.000,1.000,B\r\n2.000,2.000,2.000,A\r\n");
  EXPECT_EQ(list.WriteStationFile(true, doc), "1.000,1.000,1.000,1.000,B\r\n2.000,2.000,2.000,2.000,A\r\n");
  EXPECT_EQ(CStationArray().WriteStationFile(true, doc), "");

  std::string out;
  // A line is passed with its newline included, since the last character is given up for the CR
  // LF. Here that leaves "abc", while "xy" loses its y and the empty text yields a bare line end.
  WriteTextLine("abc\n", out);
  WriteTextLine("xy", out);  // whatever the last character, it becomes the line end
  WriteTextLine("", out);
  EXPECT_EQ(out, "abc\r\nx\r\n\r\n");
}

// --- Reading the file -----------------------------------------------------------------------

// How one line is scanned: four commas take a height; numbers that do not scan are 0 and stop
// the scan, leaving the name "0"; the name is one word.
TEST_F(Stations, LineScanning) {
  struct Case {
    const char* line;
    StationSpec expected;
  };
  const std::string longName(5000, 'N');
  // Exactly four commas make the fourth field a height; with three or five, everything after the
  // third comma is the name. In "1,x,3,N" the scan stops at x, so z stays 0 although a 3 follows.
  // Infinity, nan, hexadecimal and overflowing numbers stop it in the same way. Blanks may come
  // before a number but not between it and its comma.
  const Case cases[] = {
      {"1.000,2.000,3.000,4.000,ST1", {1, 2, 3, 4, "ST1"}},
      {"1,2,3,ST2", {1, 2, 3, 0, "ST2"}},
      {"1,2,3,4,5,N", {1, 2, 3, 0, "4,5,N"}},  // five commas: no height, the rest is the name
      {"1,2,3,N extra words", {1, 2, 3, 0, "N"}},
      {"\t+1.5, -2,3e1,  N  ", {1.5, -2, 30, 0, "N"}},
      {"Easting,Northing,Height,Name", {0, 0, 0, 0, "0"}},  // a heading line
      {"1,x,3,N", {1, 0, 0, 0, "0"}},
      {"1,2,3,   ", {1, 2, 3, 0, "0"}},
      {"1,2,3", {1, 2, 3, 0, "0"}},
      {"1 ,2,3,N", {1, 0, 0, 0, "0"}},  // a blank before a comma stops the scan
      {"1,2,nan,N", {1, 2, 0, 0, "0"}},
      {"1e999,2,3,N", {0, 0, 0, 0, "0"}},
      {"1,2,inf,4,N", {1, 2, 0, 0, "0"}},
      {"0x10,2,3,N", {0, 0, 0, 0, "0"}},
      {"1,2,3,4,AT", {1, 2, 3, 4, "AT"}},  // a prefix alone is a name
      {"1,2,3,RO", {1, 2, 3, 0, "RO"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Several cases have the same coordinates or the same name. A station left over from the case
    // before would make the next one a duplicate, and it would not be appended.
    doc.ClearStations();
    // Even a heading line counts as read and is appended, as a station named "0" at the origin.
    const StationFileResult r = Read(std::string(c.line) + "\r\n", "1  out of a possible  1");
    EXPECT_EQ(r.read, 1);
    ASSERT_EQ(doc.m_stations.GetSize(), 1);
    const CStation& s = *doc.m_stations[0];
    EXPECT_EQ(s.m_position.x, c.expected.x);
    EXPECT_EQ(s.m_position.y, c.expected.y);
    EXPECT_EQ(s.m_position.z, c.expected.z);
    EXPECT_EQ(s.m_dHeight, c.expected.height);
    EXPECT_EQ(s.m_strName, c.expected.name);
  }

  // A name of any length is kept whole.
  doc.ClearStations();
  // The 5000 characters show that the name is not cut to a fixed buffer length.
  Read("1,2,3," + longName + "\r\n", "1  out of a possible  1");
  ASSERT_EQ(doc.m_stations.GetSize(), 1);
  EXPECT_EQ(doc.m_stations[0]->m_strName, longName);
}

TEST_F(Stations, SetupAndReferenceNamesFromTheFile) {
  struct Case {
    const char* file;
    std::vector<std::string> names;
    const char* setup;
    const char* reference;
  };
  // AT is removed first and RO after it, and each name is noted as it stands at that moment.
  // "ATRO1" therefore gives the set-up name "RO1", while the station itself ends up as "1", which
  // is also the reference. In the second case the fallback replaces the reference P2 that the file
  // had named.
  const Case cases[] = {
      {"1,1,0,ATS1\r\n2,2,0,ROS2\r\n", {"S1", "S2"}, "S1", "S2"},
      // Without a set-up station in the file, the first station becomes both.
      {"1,1,0,P1\r\n2,2,0,ROP2\r\n", {"P1", "P2"}, "P1", "P1"},
      {"1,1,0,ATRO1\r\n", {"1"}, "RO1", "1"},
      {"1,1,0,ATRO\r\n", {"RO"}, "RO", "NULL"},  // no prefix is taken that would leave no name
      {"1,1,0,AT\r\n", {"AT"}, "AT", "AT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    doc.ClearStations();
    // "NULL" stands for no station. The names must be reset for each case, because a set-up name
    // already in the document suppresses the fallback to the first station.
    doc.m_strSetupStation = "NULL";
    doc.m_strReferenceStation = "NULL";
    const std::string n = std::to_string(c.names.size());
    Read(c.file, n + "  out of a possible  " + n);
    EXPECT_EQ(Names(doc.m_stations), c.names);
    EXPECT_EQ(doc.m_strSetupStation, c.setup);
    EXPECT_EQ(doc.m_strReferenceStation, c.reference);
  }
}

TEST_F(Stations, MergeSkipsDuplicates) {
  // These stations and names are there before the file is read, to show that reading adds to a
  // document and does not replace it.
  AddStations(doc.m_stations, {{100, 100, 0, 0, "E1"}, {200, 200, 0, 0, "E2"}});
  doc.m_strSetupStation = "E2";
  doc.m_strReferenceStation = "E1";
  const std::string file =
      "5,5,0,E1\r\n"              // the name of an existing station
      "100.0009,99.9991,7,X\r\n"  // within 0.001 of E1 in x and in y
      "200.002,200,0,Y\r\n"       // near, but not within 0.001
      "300,300,0,Z\r\n"
      "300.0005,400,0,Z\r\n";  // Z again, read from this file
  // All five lines are read, but a station is dropped if its name is taken or if both x and y lie
  // within 0.001 of a station in the list. X differs from E1 in z by 7 and is dropped all the
  // same, so height plays no part. The second Z is 100 away in y and fails on its name alone.
  const StationFileResult r = Read(file, "2  out of a possible  5");
  EXPECT_EQ(r.read, 5);
  EXPECT_EQ(r.appended, 2);
  EXPECT_EQ(Names(doc.m_stations), (std::vector<std::string>{"E1", "E2", "Y", "Z"}));
  EXPECT_EQ(doc.m_stations[0]->m_position.x, 100.0);  // existing stations are never changed
  // Of the two stations named Z the first one read is kept, the one with y 300.
  EXPECT_EQ(doc.m_stations[3]->m_position.y, 300.0);
  EXPECT_EQ(doc.m_strSetupStation, "E2");  // the file named none
  EXPECT_EQ(doc.m_strReferenceStation, "E1");
}

// The fallback goes to the first station of the whole list, here the one that was present before,
// and not to the first one in the file.
TEST_F(Stations, NoSetupStationTakesTheListsFirst) {
  AddStations(doc.m_stations, {{0, 0, 0, 0, "OLD"}});
  Read("5,5,0,NEW\r\n", "1  out of a possible  1");
  EXPECT_EQ(doc.m_strSetupStation, "OLD");
  EXPECT_EQ(doc.m_strReferenceStation, "OLD");
}

// Line ends, the end of the text and where the reading stops.
TEST_F(Stations, FileShapes) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> names;
  };
  // CR LF has to count as one line end. Taken as two, it would produce an empty line after A, and
  // an empty line ends the reading. A last line without a line end is still read. The zero byte is
  // joined on as a character because inside a literal it would end the C string.
  const Case cases[] = {
      {"CR LF", "1,1,0,A\r\n2,2,0,B\r\n", {"A", "B"}},
      {"LF only", "1,1,0,A\n2,2,0,B\n", {"A", "B"}},
      {"CR only", "1,1,0,A\r2,2,0,B\r", {"A", "B"}},
      {"mixed", "1,1,0,A\n2,2,0,B\r\n3,3,0,C", {"A", "B", "C"}},
      {"no final line end", "1,1,0,A\r\n2,2,0,B", {"A", "B"}},
      {"LF only, no final line end", "1,1,0,A\n2,2,0,B", {"A", "B"}},
      {"empty line ends the reading", "1,1,0,A\r\n\r\n2,2,0,B\r\n", {"A"}},
      {"blank line ends the reading", "1,1,0,A\n   \n2,2,0,B\n", {"A"}},
      {"first line empty", "\r\n1,1,0,A\r\n", {}},
      {"empty file", "", {}},
      {"zero byte ends the text", std::string("1,1,0,A\r\n2,2,0,B") + '\0' + "\r\n3,3,0,C\r\n", {"A", "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.ClearStations();
    const std::string n = std::to_string(c.names.size());
    const StationFileResult r = Read(c.file, n + "  out of a possible  " + n);
    EXPECT_EQ(r.read, static_cast<int>(c.names.size()));
    EXPECT_EQ(Names(doc.m_stations), c.names);
  }
}

TEST_F(Stations, NothingReadLeavesTheNames) {
  // The station behind the empty line is not reached, so its AT prefix has no effect. With nothing
  // read and an empty list there is no first station to fall back on either.
  Read("\r\n1,1,0,ATA\r\n", "0  out of a possible  0");
  EXPECT_EQ(doc.m_strSetupStation, "NULL");
  EXPECT_EQ(doc.m_strReferenceStation, "NULL");
}

TEST_F(Stations, ManyStations) {
  std::string file;
  // Each station gets its own name and an x one unit from the last, which keeps the duplicate
  // check from dropping any of them.
  for (int i = 0; i < 1500; ++i) file += std::to_string(i) + ",0,0," + std::to_string(i) + "\r\n";
  const StationFileResult r = Read(file, "1500  out of a possible  1500");
  EXPECT_EQ(r.appended, 1500);
  EXPECT_EQ(doc.m_stations.GetLast()->m_strName, "1499");
}

TEST_F(Stations, WrittenFileReadsBack) {
  CKOVDoc source;
  source.m_strSetupStation = "S1";
  source.m_strReferenceStation = "S2";
  // The values have at most three decimals, so the written text loses nothing and the results can
  // be compared exactly; 1.2345 would come back rounded.
  AddStations(source.m_stations, {{1.5, -2.25, 3, 1.125, "S1"}, {10, 20, 30, 0, "S2"}, {7, 8, 9, 0.5, "S3"}});
  // The heights are written, giving four commas per line, so reading picks them up again. The AT
  // and RO prefixes added for S1 and S2 are removed on the way in and restore the two station
  // names in the other document.
  Read(source.m_stations.WriteStationFile(true, source), "3  out of a possible  3");
  ASSERT_EQ(Names(doc.m_stations), Names(source.m_stations));
  EXPECT_EQ(doc.m_stations[0]->m_position.y, -2.25);
  EXPECT_EQ(doc.m_stations[0]->m_dHeight, 1.125);
  EXPECT_EQ(doc.m_strSetupStation, "S1");
  EXPECT_EQ(doc.m_strReferenceStation, "S2");
}

// The document: new drawings, the drawing file of every accepted version, safe opening and
// saving, reference drawings, the undo snapshot and the rotating backups.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "DrawingFixtures.h"
#include "FakeViewHost.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "fuzz/FuzzSeeds.h"
#include "model/KOVDoc.h"
#include "model/Services.h"
#include "platform/core/Archive.h"
#include "platform/core/Clipboard.h"
#include "platform/core/FileIO.h"
#include "platform/core/Paths.h"

namespace {

// Members are built in the order they are declared, so the host receives the address of a finished
// document and is destroyed before it. The clipboard is installed for the whole program rather
// than for this object, which is why the destructor takes it out again: it lives inside the
// fixture, and the next test must not find a pointer to a destroyed one.
class Document : public ::testing::Test {
 protected:
  Document() : host(&doc) { SetClipboard(&clipboard); }
  ~Document() override { SetClipboard(nullptr); }

  // A new drawing with a closed square room, layers and a station.
  void MakeDrawing() {
    // Tests call this helper repeatedly on the same document and rely on a new drawing dropping
    // the previous rooms, so that each call ends with exactly one. The assertion leaves just this
    // helper when it fails; the calling test goes on.
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_layers.AddCategory("WALLS", 1);
    AddRoom("Kitchen", 0);
    doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(1, 2, 3), "S1", 1.5));
    doc.m_texts.Add(std::make_unique<CTextMessage>(5.0, 5.0, "Note", 0.25));
  }

  // Builds a 4 by 4 room with its left edge at x0. The fifth vertex repeats the first and closes
  // the outline, so x0 = 10 gives corners from x = 10 to x = 14 and vertices 0 to 4. The room goes
  // to the end of the list, so its index is the number of rooms there were before.
  CRoom* AddRoom(const std::string& name, double x0, const std::string& floor = "AUTO") {
    CRoom* room = doc.m_rooms.Add(std::make_unique<CRoom>(&doc));
    room->m_strName = name;
    room->m_strFloor = floor;
    CRegion* region = room->m_regions.AddRegion(std::make_unique<CRegion>(room));
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}, {0.0, 0.0}})
      region->AddVertex(x0 + x, y);
    return room;
  }

  // Puts bytes in the temporary folder and hands back the full path, ready for opening. A second
  // call with the same name replaces the first file, which the loops over several cases make use
  // of.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = temp.Path(name);
    WriteFileAtomically(path, bytes);
    return path;
  }

  // Opens the stored drawing and stores it again: the same bytes come back but for the working
  // time, which grows while a drawing is open.
  void ExpectStoresAlikeWhenOpenedAgain(const std::string& stored, const std::string& name) {
    CKOVDoc reopened;
    FakeViewHost reopenedView(&reopened);
    ASSERT_TRUE(reopened.OnOpenDocument(Write(name, stored)));
    const std::string again = reopened.StoreToBytes();
    // The sizes must agree before the bytes are compared, because the loop indexes both strings
    // with the length of the first.
    ASSERT_EQ(stored.size(), again.size());
    int differing = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) differing += stored[i] != again[i] ? 1 : 0;
    // Four bytes leave room for one 32-bit counter to change. A difference anywhere else in the
    // file soon goes over that limit.
    EXPECT_LE(differing, 4);
  }

  TempFolder temp;
  MemoryClipboard clipboard;
  CKOVDoc doc;
  FakeViewHost host;
};

}  // namespace

TEST_F(Document, ANewDrawingHasItsDefaults) {
  // These two values differ from the defaults, so the checks for 1.0 and 0 below show that a new
  // drawing resets them and does not merely find them untouched.
  doc.m_dMinorGrid = 3.0;
  doc.m_bGridSnap = 1;
  ScriptedPrompts prompts;  // a new drawing asks nothing
  ASSERT_TRUE(doc.OnNewDocument());
  ASSERT_EQ(doc.m_floors.GetSize(), 1);
  EXPECT_EQ(doc.m_floors.GetAt(0)->m_strName, "AUTO");
  EXPECT_EQ(doc.m_floors.GetAt(0)->m_nFlag, 1);
  EXPECT_TRUE(doc.m_layers.IsEmpty());
  ASSERT_NE(doc.m_pPanPoint, nullptr);
  EXPECT_EQ(doc.m_pPanPoint->x, 0.0);
  ASSERT_NE(doc.m_pPlaneLine, nullptr);
  EXPECT_EQ(doc.m_dScale, 10.0);
  EXPECT_EQ(doc.m_nAutosaveInterval, 600000);
  EXPECT_EQ(doc.m_nBackupCounter, 1);
  // The counter holds the last region id given out. From -1 the next region gets 0, which the room
  // added further down confirms.
  EXPECT_EQ(doc.m_nRegionCounter, -1);
  EXPECT_EQ(doc.m_dMinorGrid, 1.0);
  EXPECT_EQ(doc.m_bGridSnap, 0);
  EXPECT_EQ(doc.m_strSetupStation, "NULL");
  EXPECT_EQ(doc.m_fileTransformations.m_nNextId, 1000);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(doc.HasNonXrefRoom());
  // This room is added after the check that the drawing has no room of its own, and it uses up the
  // first region id.
  EXPECT_EQ(AddRoom("First", 0)->FirstRegion()->m_nId, 0);
  EXPECT_TRUE(std::filesystem::is_directory(temp.Path("KOV Software/Plantora/Symbols")));
}

// What makes a room a reference room here is its floor name and nothing else: both rooms are built
// the same way and differ just in that string.
TEST_F(Document, ReferenceRoomsDoNotCountAsTheDrawingsOwn) {
  ASSERT_TRUE(doc.OnNewDocument());
  AddRoom("A", 0, kXrefFloor);
  EXPECT_FALSE(doc.HasNonXrefRoom());
  AddRoom("B", 10);
  EXPECT_TRUE(doc.HasNonXrefRoom());
}

TEST_F(Document, StatisticsTimes) {
  ASSERT_TRUE(doc.OnNewDocument());
  CRegion* region = AddRoom("A", 0)->FirstRegion();
  // Times are in milliseconds and are cut down to whole minutes: 5400000 is 90 minutes, shown as 1
  // hour 30. One millisecond short of an hour stays at 59 minutes instead of rounding up. The
  // first counter comes out as the time for walls and the second as the time for symbols, the
  // reverse of the order in which the call takes its strings.
  region->m_nTime1 = 5400000;
  region->m_nTime2 = 3600000 - 1;
  region->m_nTime3 = 0;
  std::string symbols, walls, adjusting;
  doc.GetStatisticsTimes(symbols, walls, adjusting);
  EXPECT_EQ(walls, "1 Hours 30 Minutes");
  EXPECT_EQ(symbols, "0 Hours 59 Minutes");
  EXPECT_EQ(adjusting, "0 Hours 0 Minutes");
}

TEST_F(Document, EveryAcceptedVersionOpens) {
  const FileVersion versions[] = {FileVersion::v500, FileVersion::v510, FileVersion::v520, FileVersion::v531,
                                  FileVersion::v540, FileVersion::v541, FileVersion::v542};
  for (FileVersion v : versions) {
    SCOPED_TRACE(TagOf(v));
    CKOVDoc d;
    FakeViewHost view(&d);
    // A region whose file stores no id takes the next number after this one, 91. The fixture's
    // stored id is 7, so the check on the region id tells the two cases apart.
    d.m_nRegionCounter = 90;  // what an older file's regions are numbered from
    // Starting from 0 shows where the value comes from: files from 5.40 on carry a 1 and overwrite
    // it, older ones leave it as it is.
    d.m_bReduceCeilingToFloor = 0;
    // The working time is not simply present from some version onwards: 5.20 has it, 5.31 does
    // not, and it is back from 5.40. A plain comparison with one version would get one of these
    // wrong.
    const bool counters = v == FileVersion::v520 || v >= FileVersion::v540;
    const std::string path = Write(std::string("v") + TagOf(v) + ".kov", DrawingBytes(v));
    ScriptedPrompts prompts;
    // The fixture drawing has no symbols, and opening such a drawing tells the user so. Without
    // this expectation the message would come unannounced.
    prompts.Expect("No symbols are loaded");
    ASSERT_TRUE(d.OnOpenDocument(path));
    EXPECT_EQ(d.m_strVersion, TagOf(v));
    EXPECT_EQ(d.GetPathName(), path);
    EXPECT_EQ(d.m_dScale, 12.5);
    EXPECT_EQ(d.m_strSetupStation, "S1");
    EXPECT_EQ(d.m_nBackupCounter, 3);
    EXPECT_EQ(d.m_nAutosaveInterval, 300000);
    EXPECT_EQ(d.m_nWorkingTime, counters ? 5000u : 0u);
    EXPECT_EQ(d.m_pPanPoint->x, 100.0);
    EXPECT_EQ(d.m_dataTables.GetAt(0)->m_fields.GetAt(0)->m_choices.GetAt(0)->m_strValue, "Oak");
    // Two layers of the file and the four built-in ones, sorted by name.
    std::vector<std::string> layers;
    for (const CCategory* c : d.m_layers) layers.push_back(c->m_strName);
    EXPECT_EQ(layers, (std::vector<std::string>{"CEILING_HEIGHTS_FALSE", "DOORS", "FLOOR_COVERING", "GRID", "ROOM_NAME",
                                                "WALLS"}));
    ASSERT_EQ(d.m_rooms.GetSize(), 1);
    const CRoom* room = d.m_rooms.GetAt(0);
    EXPECT_EQ(room->m_strName, "Lounge");
    // Fields that an older layout lacks must come out empty or zero, not filled with bytes of
    // whatever follows them. The same holds for the second point of the text below.
    EXPECT_EQ(room->m_strFloorCovering, v >= FileVersion::v540 ? "Carpet" : "");
    const CRegion* region = room->FirstRegion();
    EXPECT_EQ(region->m_nId, RegionFixtureFor(v).times ? 7 : 91);
    EXPECT_EQ(region->m_walls.GetSize(), 3);
    EXPECT_EQ(region->m_pOwner, room);
    EXPECT_EQ(d.m_stations.GetAt(0)->m_position.z, 3.0);
    EXPECT_EQ(d.m_floors.GetAt(0)->m_strName, "AUTO");
    EXPECT_EQ(d.m_texts.GetAt(0)->m_second.x, v >= FileVersion::v540 ? 6.0 : 0.0);
    EXPECT_EQ(d.m_pPlaneLine->m_end.x, 10.0);
    EXPECT_FLOAT_EQ(d.m_fFloorTextSize, 0.3f);
    EXPECT_EQ(d.m_strRoomBlockName, "BLK");
    EXPECT_EQ(d.m_nAttributeDigits, 4);
    EXPECT_EQ(d.m_bReduceCeilingToFloor, v >= FileVersion::v540 ? 1 : 0);
    if (v >= FileVersion::v540) {
      EXPECT_EQ(d.m_fileTransformations.m_nNextId, 1002);
      ASSERT_EQ(d.m_fileTransformations.m_rooms.GetSize(), 1);
      // The set of rooms is compared by address: after loading it must point at the very room in
      // the document's list, not at an equal copy.
      EXPECT_EQ(d.m_fileTransformations.m_rooms.GetAt(0), room);
      EXPECT_EQ(d.m_fileTransformations.m_transformations.GetAt(0)->m_strName, "T1");
    } else {
      // Versions before 5.40 have no transformations, so the next id is the same 1000 that a new
      // drawing starts with.
      EXPECT_EQ(d.m_fileTransformations.m_nNextId, 1000);
      EXPECT_TRUE(d.m_fileTransformations.m_transformations.IsEmpty());
    }
    EXPECT_EQ(d.m_dMinorGrid, 1.0);
    // Opening adds built-in layers and numbers regions, yet none of that may count as a change by
    // the user.
    EXPECT_FALSE(d.IsModified());
  }
}

// Values are chosen to differ from the defaults, such as a scale of 33 against 10, so that a field
// which is dropped on the way shows up. The beam and its end are put in different rooms because
// links across rooms can be restored only once both rooms are known.
TEST_F(Document, ADrawingStoredAndOpenedAgainIsTheSameDrawing) {
  MakeDrawing();
  CRoom* room = doc.m_rooms.GetAt(0);
  room->m_dCeilingHeight = 2.55;
  room->FirstRegion()->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 0, 1, 0.5, 0.9, 0.1, 0, 0, 2.1));
  room->FirstRegion()->m_stairs.Add(std::make_unique<CStair>());
  // Besides being checked itself, the symbol keeps the opening below quiet: a drawing without
  // symbols brings up a message, and no prompts are scripted there.
  doc.m_symbols.Add(std::make_unique<CSymbol>())->m_strName = "DOOR";
  auto table = std::make_unique<CDataTable>();
  table->m_strName = "Finishes";
  doc.m_dataTables.Add(std::move(table));
  doc.m_floors.Add(std::make_unique<CFloor>("FIRST"));
  doc.m_dScale = 33.0;
  // The set refers to a room already held by the document. What has to survive is the reference,
  // which is checked by address after loading.
  doc.m_fileTransformations.m_rooms.Add(room);
  doc.m_fileTransformations.m_nNextId = 1005;
  doc.m_dMinorGrid = 7.0;
  // Every other kind of record a drawing holds.
  CRegion* region = room->FirstRegion();
  region->m_cameras.Add(std::make_unique<CCamera>())->m_strName = "CAM";
  region->m_braces.Add(std::make_unique<CBrace>(0, 2, 5.66));
  region->m_freezes.Add(std::make_unique<CBrace>(1, 3, 0.0));
  region->m_ceilingMarkers.Add(1, 1, 2.4);
  region->m_roomLabels.Add(std::make_unique<CTextMessage>(1.0, 1.0, "Kitchen", 0.2));
  region->m_planeLines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0), CPrecisionPoint(4, 0)));
  region->m_pGrid->m_tileRoomIds = {4, 5};
  auto roomTable = std::make_unique<CRoomTable>();
  roomTable->m_strName = "Finishes";
  room->m_tables.Add(std::move(roomTable));
  room->m_path.Add(1, 1);
  room->m_strings.push_back("line");
  CRoom* hall = AddRoom("Hall", 10);
  auto beam = std::make_unique<CBeam>(region);
  beam->m_nStartWall = 1;
  beam->m_dWidth = 0.3;
  beam->m_pLeft = std::make_unique<CPrecisionPoint>(1, 0.5);
  CBeam* placed = region->m_beams.AddBeam(std::move(beam));
  auto end = std::make_unique<CBeamEnd>();
  end->m_pRegion = hall->FirstRegion();
  end->m_nEndWall = 3;
  CBeamEnd* placedEnd = hall->FirstRegion()->m_beamEnds.AddBeamEnd(std::move(end));
  // The link is held on both sides and each side is set by its own call. The beam belongs to the
  // kitchen's region and the end to the hall's, so the two lists own the objects while these
  // pointers just connect them.
  placed->SetBeamEnd(placedEnd);
  placedEnd->SetBeam(placed);
  auto transformation = std::make_unique<FileTransformation>();
  transformation->m_nId = 1000;
  transformation->m_strName = "World";
  doc.m_fileTransformations.m_transformations.Add(std::move(transformation));

  const std::string path = temp.Path("house.kov");
  ASSERT_TRUE(doc.OnSaveDocument(path));
  EXPECT_EQ(doc.GetPathName(), path);

  CKOVDoc other;
  FakeViewHost view(&other);
  ASSERT_TRUE(other.OnOpenDocument(path));
  EXPECT_EQ(other.m_strVersion, kCurrentVersionTag);
  EXPECT_EQ(other.m_dScale, 33.0);
  EXPECT_EQ(other.m_dMinorGrid, 1.0);  // not stored
  EXPECT_EQ(other.m_rooms.GetAt(0)->m_dCeilingHeight, 2.55);
  EXPECT_EQ(other.m_rooms.GetAt(0)->FirstRegion()->m_placedSymbols.GetAt(0)->m_strName, "DOOR");
  EXPECT_EQ(other.m_symbols.GetAt(0)->m_strName, "DOOR");
  EXPECT_EQ(other.m_floors.GetSize(), 2);
  EXPECT_EQ(other.m_fileTransformations.m_nNextId, 1005);
  EXPECT_EQ(other.m_fileTransformations.m_rooms.GetAt(0), other.m_rooms.GetAt(0));
  // Rooms and regions lead back to their document. After loading they must lead to the document
  // that was opened, not to the one that was saved.
  EXPECT_EQ(other.m_rooms.GetAt(0)->Document(), &other);
  EXPECT_EQ(other.m_rooms.GetAt(0)->FirstRegion()->Document(), &other);
  const CRegion* loadedRegion = other.m_rooms.GetAt(0)->FirstRegion();
  EXPECT_EQ(loadedRegion->m_cameras.GetAt(0)->m_strName, "CAM");
  EXPECT_EQ(loadedRegion->m_braces.GetAt(0)->m_dLength, 5.66);
  EXPECT_EQ(loadedRegion->m_pGrid->m_tileRoomIds, (std::vector<int>{4, 5}));
  ASSERT_EQ(loadedRegion->m_beams.GetSize(), 1);
  // Compared by address, so the loaded beam must have found the end that sits in the second room's
  // list.
  EXPECT_EQ(loadedRegion->m_beams.GetAt(0)->m_pEnd, other.m_rooms.GetAt(1)->FirstRegion()->m_beamEnds.GetAt(0));
  EXPECT_EQ(loadedRegion->m_beams.GetAt(0)->m_pLeft->y, 0.5);
  EXPECT_EQ(other.m_rooms.GetAt(0)->m_strings.front(), "line");
  EXPECT_EQ(other.m_fileTransformations.m_transformations.GetAt(0)->m_strName, "World");
  EXPECT_EQ(view.symbolGalleryUpdates, 1);
  EXPECT_EQ(view.layerGalleryUpdates, (std::vector<std::string>{"3,5,WALLS", "5,3,WALLS"}));

  // The comparison starts from bytes stored by the loaded drawing rather than from the file on
  // disk, so it shows that another round of storing and opening changes nothing further.
  ExpectStoresAlikeWhenOpenedAgain(other.StoreToBytes(), "again.kov");
}

// The document first gets a path and a room of its own. After each refusal both must still be
// there, which means a file has to be read completely before anything in the open drawing is
// replaced.
TEST_F(Document, RefusedDamagedOrMissingFilesLeaveTheOpenDrawingAsItWas) {
  MakeDrawing();
  const std::string own = temp.Path("own.kov");
  ASSERT_TRUE(doc.OnSaveDocument(own));
  const std::string whole = DrawingBytes(FileVersion::v542);
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;  // the start of the message shown
  };
  std::string foreign = whole;
  // The tag starts at offset 1 and the replacement has the same fourteen characters, so everything
  // behind it keeps its place and the tag alone is the reason for the refusal.
  foreign.replace(1, 14, "KOVVersion4.00");
  const Case cases[] = {
      {"an older tag", foreign, "Error: File not compatible with this version of KOV"},
      {"another kind of file", "%PDF-1.4 some document", "\""},
      {"an empty file", "", "\""},
      {"a truncated drawing", whole.substr(0, whole.size() / 2), "\""},
      {"an absurd count", whole.substr(0, whole.find("CDataTable") - 8) + std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6),
       "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Write("bad.kov", c.bytes);
    ScriptedPrompts prompts;
    prompts.ExpectAny();
    EXPECT_FALSE(doc.OnOpenDocument(path));
    // One refusal gives one message. A second one would mean that the failure was reported at two
    // levels.
    ASSERT_EQ(prompts.shown.size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this tests for a
    // beginning and gives npos for anything else.
    EXPECT_EQ(prompts.shown[0].rfind(c.message, 0), 0u) << prompts.shown[0];
    EXPECT_EQ(doc.GetPathName(), own);
    ASSERT_EQ(doc.m_rooms.GetSize(), 1);
    EXPECT_EQ(doc.m_rooms.GetAt(0)->m_strName, "Kitchen");
  }
  ScriptedPrompts prompts;
  prompts.ExpectAny();
  EXPECT_FALSE(doc.OnOpenDocument(temp.Path("missing.kov")));
  EXPECT_EQ(doc.m_rooms.GetSize(), 1);
}

TEST_F(Document, AFailedSaveLeavesThePreviousFileAndTheDrawing) {
  MakeDrawing();
  const std::string path = temp.Path("house.kov");
  ASSERT_TRUE(doc.OnSaveDocument(path));
  const std::string before = ReadWholeFile(path);

  // A room still being measured has no outline: nothing is written and the user is told why.
  CRoom* pathRoom = doc.m_rooms.Add(std::make_unique<CRoom>(&doc));
  // The flag is set so that its survival can be checked: a failed save must leave the drawing
  // marked as changed, or the user could close it and lose the work.
  doc.SetModifiedFlag();
  {
    ScriptedPrompts prompts;
    prompts.ExpectAny();
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_NE(prompts.shown.at(0).find("A room without walls cannot be saved"), std::string::npos);
  }
  // The failure comes while the drawing is being stored. The old file can be intact only because
  // the new bytes do not go straight into it.
  EXPECT_EQ(ReadWholeFile(path), before);
  // The stream was going to a temporary file beside the drawing: it is gone.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    EXPECT_EQ(entry.path().filename().string().find(".house.kov"), std::string::npos) << entry.path();
  EXPECT_TRUE(doc.IsModified());
  // The room without walls has to go before the next case, or the save would fail for that reason
  // again and not because of the folder.
  doc.DeleteRoom(*pathRoom, false);

  // A folder that cannot be written to.
  {
    ScriptedPrompts prompts;
    prompts.ExpectAny();
    EXPECT_FALSE(doc.OnSaveDocument(temp.Path("no such folder/house.kov")));
  }
  // The path of the failed attempt is not taken over, so the drawing still belongs to the file it
  // was last saved to.
  EXPECT_EQ(doc.GetPathName(), path);
  EXPECT_EQ(ReadWholeFile(path), before);
}

// Reference rooms are put in front of the drawing's own, which shifts each index by their number.
// The test follows one link through this: it is 0 at first, 1 while the reference is loaded and 0
// again in the saved file.
TEST_F(Document, ReferenceRoomsAreNeverStoredAndStayOnScreen) {
  // The reference drawing: one room "Ref" whose walls lie on "WALLS" (id 0 there).
  CKOVDoc reference;
  {
    FakeViewHost view(&reference);
    ASSERT_TRUE(reference.OnNewDocument());
    reference.m_layers.AddCategory("OTHER", 3);
    reference.m_layers.AddCategory("WALLS", 1);
    CRoom* room = reference.m_rooms.Add(std::make_unique<CRoom>(&reference));
    room->m_strName = "Ref";
    CRegion* region = room->m_regions.AddRegion(std::make_unique<CRegion>(room));
    // Four points give a closed triangle, since the last repeats the first.
    for (auto [x, y] : {std::pair{20.0, 0.0}, {24.0, 0.0}, {24.0, 4.0}, {20.0, 0.0}}) region->AddVertex(x, y);
    // The walls carry layer id 1 here and are expected on id 0 after the reference is read. Ids
    // belong to one drawing, so the layer has to be matched by its name and the id replaced.
    for (CWall* wall : region->m_walls) wall->m_nLayerId = 1;
    ASSERT_TRUE(reference.OnSaveDocument(temp.Path("reference.kov")));
  }
  MakeDrawing();                             // own layers: "WALLS" with id 0
  AddRoom("Hanging", 10)->m_nLinkIndex = 0;  // hangs on the kitchen
  doc.m_strReferencePath = temp.Path("reference.kov");
  ASSERT_TRUE(doc.ReadReferencedFile());
  ASSERT_EQ(doc.m_rooms.GetSize(), 3);
  CRoom* xref = doc.m_rooms.GetAt(0);
  EXPECT_EQ(xref->m_strName, "Ref");
  EXPECT_EQ(xref->m_strFloor, "XREF");
  EXPECT_EQ(xref->FirstRegion()->m_walls.GetAt(1)->m_nLayerId, 0);  // the drawing's own "WALLS"
  // With one reference room at index 0, the kitchen has moved from 0 to 1 and the link has moved
  // with it.
  EXPECT_EQ(doc.m_rooms.GetAt(2)->m_nLinkIndex, 1);                 // still the kitchen
  EXPECT_EQ(doc.m_bReferenceLoaded, 1);

  const std::string path = temp.Path("house.kov");
  ASSERT_TRUE(doc.OnSaveDocument(path));
  ASSERT_EQ(doc.m_rooms.GetSize(), 3);
  // The same address shows that the room stayed in memory during the save. Anything holding a
  // pointer to it, such as a view, can go on using it.
  EXPECT_EQ(doc.m_rooms.GetAt(0), xref);  // on screen, untouched, not read again

  CKOVDoc saved;
  FakeViewHost view(&saved);
  ScriptedPrompts prompts;
  prompts.Expect("No symbols are loaded");
  ASSERT_TRUE(saved.OnOpenDocument(path));
  ASSERT_EQ(saved.m_rooms.GetSize(), 2);
  EXPECT_EQ(saved.m_rooms.GetAt(0)->m_strName, "Kitchen");
  EXPECT_EQ(saved.m_rooms.GetAt(1)->m_nLinkIndex, 0);  // relative to the rooms stored
}

TEST_F(Document, ReferenceBeamsPointIntoTheDrawingOrNowhere) {
  // Study's beam 0 is linked to the room built from it and ends in Hall; beam 1 has no end.
  // A 5.40 file has no labels to find the beam room by.
  for (FileVersion v : {FileVersion::v540, FileVersion::v541, FileVersion::v542}) {
    SCOPED_TRACE(TagOf(v));
    // Each version starts from a new drawing, so rooms of the previous round do not add to the
    // count: one kitchen and three reference rooms make four.
    MakeDrawing();
    doc.m_strReferencePath = Write("beams.kov", DrawingWithBeamsBytes(v));
    ASSERT_TRUE(doc.ReadReferencedFile());
    ASSERT_EQ(doc.m_rooms.GetSize(), 4);

    std::map<std::string, CRoom*> byName;
    for (CRoom* room : doc.m_rooms) byName[room->m_strName] = room;
    // A room pointer is accepted when it is null or names a room in this document's list. Anything
    // else would lead to an object used during reading that does not belong to the drawing.
    auto holds = [&](const CRoom* room) { return room == nullptr || doc.m_rooms.Contains(room); };
    for (CRoom* room : doc.m_rooms)
      for (CRegion* region : room->m_regions) {
        for (CBeam* beam : region->m_beams) {
          EXPECT_EQ(beam->m_pOwner, region) << room->m_strName;
          EXPECT_TRUE(holds(beam->m_pLinkedRoom)) << room->m_strName;
          if (beam->m_pEnd != nullptr) {
            // Beam and end must name each other. Each deletes or moves its partner's link when it
            // changes, so a one-sided link would leave the other with a stale pointer.
            EXPECT_EQ(beam->m_pEnd->m_pBeam, beam);
          }
        }
        for (CBeamEnd* end : region->m_beamEnds) {
          EXPECT_EQ(end->m_pRegion, region) << room->m_strName;
          if (end->m_pBeam != nullptr) {
            EXPECT_EQ(end->m_pBeam->m_pEnd, end);
          }
        }
      }
    CRegion* study = byName.at("Study")->FirstRegion();
    ASSERT_EQ(study->m_beams.GetSize(), 2);
    CBeam* linked = study->m_beams.GetAt(0);
    EXPECT_EQ(linked->m_pEnd, byName.at("Hall")->FirstRegion()->m_beamEnds.GetAt(0));
    EXPECT_EQ(linked->m_pLinkedRoom, byName.at("Beam"));  // the drawing's copy of the beam room

    // Editing a reference room and saving follow those references.
    study->DeleteVertex(4);  // the linked beam's start wall goes, and with it the beam room
    EXPECT_EQ(study->m_beams.GetSize(), 1);
    // The map still holds the address of the deleted room. Looking for that address in the list is
    // fine, but the room itself must not be read through it from here on.
    EXPECT_FALSE(doc.m_rooms.Contains(byName.at("Beam")));
    study->DeleteVertex(1);  // the other beam's start wall joins the wall before it
    // Saving walks over the remaining beams, so a link left pointing at the deleted room or beam
    // would be followed here.
    ASSERT_TRUE(doc.OnSaveDocument(temp.Path("own.kov")));
    // The path and the flag are cleared so that the next version begins as a document without a
    // reference.
    doc.m_strReferencePath.clear();
    doc.m_bReferenceLoaded = 0;
  }
}

TEST_F(Document, ReferenceBeamsLeaveTheDrawingsOwnBeamsAndRoomsAlone) {
  // The beam file with its beam room renamed: Study's beam 0 (label "100") names no room of
  // the reference, and its beam 1 (pair 10/1) has no end there.
  std::string referenceBytes;
  {
    CKOVDoc reference;
    FakeViewHost view(&reference);
    Archive ar(DrawingWithBeamsBytes(FileVersion::v542));
    // The archive must know its document before the reading starts, since the objects in the
    // stream are created for that document.
    ar.SetDocument(&reference);
    reference.Serialize(ar);
    ar.Close();
    CRegion* beamRoom = reference.m_rooms.GetAt(2)->FirstRegion();
    // This guards the setup. If the third room were not the one that beam 0's label names,
    // renaming it would change nothing and the test would pass without testing.
    ASSERT_EQ(beamRoom->m_strName, "100");
    beamRoom->m_strName = "Beam room";
    referenceBytes = reference.StoreToBytes();
  }
  // The surveyor's own region 10 is named "100"; its beam 1 ends in the kitchen.
  MakeDrawing();
  CRegion* kitchen = doc.m_rooms.GetAt(0)->FirstRegion();
  CRegion* own = AddRoom("Own", 10)->FirstRegion();
  // The drawing's own region deliberately has the same marks as the reference: name 100 is the
  // label of Study's beam 0, and region 10 with number 1 is the pair of its beam 1. A search
  // through the whole document instead of just the reference rooms would take hold of these
  // objects.
  own->m_nId = 10;
  own->m_strName = "100";
  auto made = std::make_unique<CBeam>(own);
  made->m_nRegionId = 10;
  made->m_nNumber = 1;
  made->m_strLabel = "101";
  CBeam* beam = own->m_beams.AddBeam(std::move(made));
  auto madeEnd = std::make_unique<CBeamEnd>();
  madeEnd->m_pRegion = kitchen;
  CBeamEnd* end = kitchen->m_beamEnds.AddBeamEnd(std::move(madeEnd));
  beam->SetBeamEnd(end);
  end->SetBeam(beam);
  // Run once after the reference is loaded and again after it is unloaded, since a wrong link
  // could do harm at either moment. The last check shows that the own region was not turned into a
  // beam room because of its name.
  auto ownPairIntact = [&] {
    EXPECT_EQ(beam->m_pEnd, end);
    EXPECT_EQ(end->m_pBeam, beam);
    EXPECT_TRUE(kitchen->m_beamEnds.Contains(end));
    EXPECT_EQ(own->m_strName, "100");
    EXPECT_EQ(own->m_nBeamRoom, 0);
  };

  doc.m_strReferencePath = Write("beams.kov", referenceBytes);
  ASSERT_TRUE(doc.ReadReferencedFile());
  // Two own rooms and three from the reference.
  ASSERT_EQ(doc.m_rooms.GetSize(), 5);
  ownPairIntact();
  std::map<std::string, CRoom*> byName;
  for (CRoom* room : doc.m_rooms) byName[room->m_strName] = room;
  CRegion* study = byName.at("Study")->FirstRegion();
  ASSERT_EQ(study->m_beams.GetSize(), 2);
  // The label no longer matches the renamed region, yet the beam still gets the drawing's copy of
  // its beam room, so the label is not what decides here.
  EXPECT_EQ(study->m_beams.GetAt(0)->m_pLinkedRoom, byName.at("Beam"));
  // The reference holds no end for this beam. It has to stay without one, although an end with the
  // same pair exists in the drawing.
  EXPECT_EQ(study->m_beams.GetAt(1)->m_pEnd, nullptr);

  // Unloading the reference deletes its rooms with their beams and ends.
  for (CRoom* room : std::vector<CRoom*>(doc.m_rooms.begin(), doc.m_rooms.end()))
    if (room->m_strFloor == kXrefFloor && doc.m_rooms.Contains(room)) doc.DeleteRoom(*room, false);
  doc.m_strReferencePath.clear();
  doc.m_bReferenceLoaded = 0;
  ASSERT_EQ(doc.m_rooms.GetSize(), 2);
  // Deleting the reference rooms also deletes their beams. Had one of them been tied to the
  // drawing's end, that end would be gone or changed now.
  ownPairIntact();

  const std::string path = temp.Path("own.kov");
  ASSERT_TRUE(doc.OnSaveDocument(path));
  CKOVDoc saved;
  FakeViewHost view(&saved);
  ScriptedPrompts prompts;
  prompts.Expect("No symbols are loaded");
  ASSERT_TRUE(saved.OnOpenDocument(path));
  ASSERT_EQ(saved.m_rooms.GetSize(), 2);
  ASSERT_EQ(saved.m_rooms.GetAt(1)->FirstRegion()->m_beams.GetSize(), 1);
  const CBeamEnd* savedEnd = saved.m_rooms.GetAt(1)->FirstRegion()->m_beams.GetAt(0)->m_pEnd;
  ASSERT_NE(savedEnd, nullptr);
  // The own beam is also stored and found again correctly, with its end in the kitchen, the first
  // room of the saved file.
  EXPECT_EQ(savedEnd->m_pRegion, saved.m_rooms.GetAt(0)->FirstRegion());
}

TEST_F(Document, AMissingReferenceFileIsReported) {
  MakeDrawing();
  doc.m_strReferencePath = temp.Path("gone.kov");
  ScriptedPrompts prompts;
  prompts.Expect("Error Opening Symbol \"" + temp.Path("gone.kov") + "\"");
  // A reference that cannot be opened is reported by its full path and leaves both the rooms and
  // the loaded flag as they were.
  EXPECT_FALSE(doc.ReadReferencedFile());
  EXPECT_EQ(doc.m_rooms.GetSize(), 1);
  EXPECT_EQ(doc.m_bReferenceLoaded, 0);
}

TEST_F(Document, TheUndoSnapshotComesBackOnlyIntoItsOwnDrawing) {
  MakeDrawing();
  CRegion* region = doc.m_rooms.GetAt(0)->FirstRegion();
  // The view's current region and the item selected in it are set before the snapshot, because
  // undo has to bring back the place where the user was working as well as the drawing.
  host.currentRegion = region;
  region->m_nSelectedItem = 3;
  doc.m_distoBuffer.AddReading(2.5, "R");
  doc.SaveUndoState();
  // The snapshot stays in the program: the desktop's clipboard keeps what the user copied.
  EXPECT_FALSE(clipboard.GetData("docstate").has_value());

  // The edit that is undone.
  region->m_vertices.GetAt(1)->x = 99.0;
  doc.m_rooms.GetAt(0)->m_strName = "Changed";
  // This setting is changed after the snapshot and must keep its new value, unlike the room name
  // and the vertex.
  doc.m_dMinorGrid = 0.5;
  doc.RestoreUndoState();
  ASSERT_EQ(doc.m_rooms.GetSize(), 1);
  EXPECT_EQ(doc.m_rooms.GetAt(0)->m_strName, "Kitchen");
  // The region is fetched again from the document, not taken from the pointer held before the
  // restore. The host must have been given this one too, or the view would go on with a region
  // that is no longer the drawing's.
  CRegion* restored = doc.m_rooms.GetAt(0)->FirstRegion();
  EXPECT_EQ(restored->m_vertices.GetAt(1)->x, 4.0);
  EXPECT_EQ(host.currentRegion, restored);
  EXPECT_EQ(restored->m_nSelectedItem, 3);
  EXPECT_EQ(host.forgets, 1);
  // What the snapshot does not carry stays.
  EXPECT_EQ(doc.m_distoBuffer.GetSize(), 1);
  EXPECT_EQ(doc.m_dMinorGrid, 0.5);

  // A new drawing never takes the previous drawing's snapshot.
  ASSERT_TRUE(doc.OnNewDocument());
  // The host's region belonged to the drawing that has just been replaced, so it is dropped before
  // the restore is tried.
  host.currentRegion = nullptr;
  doc.RestoreUndoState();
  // An empty list shows that the old snapshot was refused. Had it been accepted, the kitchen would
  // be back.
  EXPECT_TRUE(doc.m_rooms.IsEmpty());
  // Nor does any drawing take bytes another program left under the format.
  MakeDrawing();
  doc.SaveUndoState();
  // These bytes are a valid drawing whose room is called Lounge, so a restore that read the
  // clipboard would succeed and show the wrong name.
  clipboard.SetData("docstate", DrawingBytes(FileVersion::v542));
  doc.RestoreUndoState();
  EXPECT_EQ(doc.m_rooms.GetAt(0)->m_strName, "Kitchen");
}

// Each case puts something else on the clipboard between taking the snapshot and restoring it. The
// clipboard is checked on both sides: neither step may read from it or write to it, so the text
// from before and the case's own bytes must still be there.
TEST_F(Document, WhateverIsCopiedAfterTheSnapshotLeavesTheUndoIntact) {
  struct Case {
    const char* what;
    std::string format;
    std::string bytes;
  };
  const Case cases[] = {
      {"text copied in another program", "text/plain", "Küche 4.20 m"},
      {"a second KOV's snapshot", "docstate", DrawingBytes(FileVersion::v542)},
      {"an empty clipboard", "docstate", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeDrawing();
    clipboard.SetData("text/plain", "before");
    doc.SaveUndoState();
    EXPECT_EQ(clipboard.GetData("text/plain"), "before");
    doc.m_rooms.GetAt(0)->m_strName = "Changed";
    doc.m_rooms.GetAt(0)->FirstRegion()->m_vertices.GetAt(1)->x = 99.0;
    clipboard.SetData(c.format, c.bytes);
    doc.RestoreUndoState();
    // Restoring replaces the rooms and does not add to them, hence one room and not two.
    ASSERT_EQ(doc.m_rooms.GetSize(), 1);
    EXPECT_EQ(doc.m_rooms.GetAt(0)->m_strName, "Kitchen");
    EXPECT_EQ(doc.m_rooms.GetAt(0)->FirstRegion()->m_vertices.GetAt(1)->x, 4.0);
    EXPECT_EQ(clipboard.GetData(c.format), c.bytes);
  }
}

TEST_F(Document, BackupsRotateThroughFiveFilesAndNeverCountAsASave) {
  MakeDrawing();
  const std::string path = temp.Path("A.kov");
  ASSERT_TRUE(doc.OnSaveDocument(path));
  for (int i = 0; i < 6; ++i) {
    doc.SetModifiedFlag();
    doc.OnBackupTimer(0);
    // The file is written in the background, so each round waits for its end. Without that, the
    // next tick could come while the writer is busy and be skipped, and six ticks would give fewer
    // than six backups.
    doc.WaitForBackup();
    // The backup is a copy beside the drawing, whose own file is still out of date. The changed
    // mark therefore has to stay.
    EXPECT_TRUE(doc.IsModified());
  }
  for (int n = 1; n <= 5; ++n) EXPECT_TRUE(FileExists(temp.Path("A" + std::to_string(n) + ".bak"))) << n;
  // The counter names the file that is next. It starts at 1, and six backups go to 1, 2, 3, 4, 5
  // and 1 again, which leaves it at 2.
  EXPECT_EQ(doc.m_nBackupCounter, 2);
  EXPECT_EQ(host.backupNotices, 6);

  // A tick during a capture step writes nothing and is counted for later.
  std::filesystem::remove(temp.Path("A2.bak"));
  doc.OnBackupTimer(49);
  EXPECT_FALSE(FileExists(temp.Path("A2.bak")));
  EXPECT_EQ(host.deferredBackupTicks, 1);
  // A drawing without changes gets no file.
  doc.SetModifiedFlag(false);
  doc.OnBackupTimer(0);
  EXPECT_FALSE(FileExists(temp.Path("A2.bak")));
  EXPECT_EQ(doc.m_nBackupCounter, 2);

  // A backup that cannot be written is reported and the counter stays.
  std::filesystem::create_directory(temp.Path("A2.bak"));  // a folder where the file should go
  doc.SetModifiedFlag();
  ScriptedPrompts prompts;
  prompts.ExpectAny();
  doc.OnBackupTimer(0);
  // The error happens in the background and is expected among the prompts once this wait is over.
  doc.WaitForBackup();
  EXPECT_EQ(prompts.shown.at(0).rfind("Error whilst autosaving", 0), 0u);
  // The number is not used up by a failure, so the next backup tries the same file instead of
  // leaving a gap in the rotation.
  EXPECT_EQ(doc.m_nBackupCounter, 2);
  EXPECT_TRUE(doc.IsModified());
}

// The disk never holds the program up: a backup still being written when the next is due
// makes that one wait for a later tick, and the counter moves on only once a backup is on disk.
TEST_F(Document, ABackupStillBeingWrittenIsNotQueuedBehind) {
  MakeDrawing();
  ASSERT_TRUE(doc.OnSaveDocument(temp.Path("B.kov")));
  std::mutex gate;
  std::vector<std::string> written;
  // The test holds the lock before the first tick, so the write function stops at its own lock and
  // the backup stays unfinished for as long as the test needs. This takes the place of a slow disk
  // without depending on timing.
  std::unique_lock<std::mutex> held(gate);
  doc.m_backupWriter.SetWriteFunction([&](const std::string& path, std::string_view bytes) {
    std::lock_guard<std::mutex> wait(gate);
    written.push_back(path);
    WriteFileAtomically(path, bytes);
  });
  doc.SetModifiedFlag();
  doc.OnBackupTimer(0);
  // The timer call has returned although the write is blocked, which shows that the program does
  // not wait for the disk.
  EXPECT_TRUE(doc.m_backupWriter.Busy());
  doc.OnBackupTimer(0);  // due while the first is on its way: skipped
  EXPECT_EQ(doc.m_nBackupCounter, 1);
  // The lock must be released before the wait below. Otherwise the writer would wait for the test
  // and the test for the writer.
  held.unlock();
  doc.WaitForBackup();
  // The list is read without the lock, which is possible because no write is going on after the
  // wait. One entry shows that the second tick was dropped and not queued.
  EXPECT_EQ(written, std::vector<std::string>{temp.Path("B1.bak")});
  EXPECT_EQ(doc.m_nBackupCounter, 2);
  // The backup holds the drawing as it was when its tick came.
  CKOVDoc copy;
  ASSERT_TRUE(copy.RestoreSnapshotBytes(ReadWholeFile(temp.Path("B1.bak"))));
  EXPECT_EQ(copy.m_rooms.GetAt(0)->m_strName, "Kitchen");

  // No new change is needed: the earlier backup left the drawing marked as modified.
  doc.OnBackupTimer(0);  // the next tick writes again
  // The wait also makes sure that no write is running when the test ends, since the write function
  // refers to the test's own variables.
  doc.WaitForBackup();
  EXPECT_EQ(written.size(), 2u);
  EXPECT_EQ(doc.m_nBackupCounter, 3);
}

TEST_F(Document, BackupNamesFollowTheDrawingsPathAndTheIntervalIsAtLeastAMinute) {
  // An interval below a minute is not raised to one minute but replaced by the default of ten,
  // 600000 milliseconds. Two minutes is long enough and is used as it is.
  doc.m_nAutosaveInterval = 30000;
  EXPECT_EQ(doc.GetBackupInterval(), 600000);
  doc.m_nAutosaveInterval = 120000;
  EXPECT_EQ(doc.GetBackupInterval(), 120000);

  doc.SetPathName("/plans/House.kov");
  // The number goes between the name and the new extension, so backups lie beside the drawing and
  // sort with it.
  EXPECT_EQ(doc.BackupPath(1), "/plans/House1.bak");
  EXPECT_EQ(doc.BackupPath(5), "/plans/House5.bak");
}

TEST_F(Document, ADrawingWithoutAPathIsBackedUpInTheDocumentsFolder) {
  const std::filesystem::path started = std::filesystem::current_path();
  MakeDrawing();
  // A new drawing leaves the working folder where the program was started.
  EXPECT_EQ(std::filesystem::current_path(), started);
  // This is the condition the test is about: without a path there is no folder or name to derive,
  // and the backup is called by its number alone.
  ASSERT_TRUE(doc.GetPathName().empty());
  const std::filesystem::path documents = UserDocumentsFolder();
  EXPECT_EQ(doc.BackupPath(3), (documents / "3.bak").string());

  // A file left in the starting folder by an earlier run would make the check below fail for the
  // wrong reason.
  std::filesystem::remove(started / "1.bak");
  doc.SetModifiedFlag();
  doc.OnBackupTimer(0);
  doc.WaitForBackup();
  EXPECT_TRUE(FileExists((documents / "1.bak").string()));
  EXPECT_FALSE(FileExists((started / "1.bak").string()));
  EXPECT_EQ(doc.m_nBackupCounter, 2);
}

TEST_F(Document, LayerFilesReplaceTheLayersOnlyWhenReadWhole) {
  MakeDrawing();
  doc.m_layers.AddCategory("DOORS", 2);
  const std::string path = temp.Path("layers.cat");
  ASSERT_TRUE(doc.SaveLayerFile(path));
  // The layers are swapped for a different one before loading, so the two that come back must be
  // from the file, and MINE must be gone.
  doc.ClearCategories();
  doc.m_layers.AddCategory("MINE", 6);
  ASSERT_TRUE(doc.LoadLayerFile(path));
  ASSERT_EQ(doc.m_layers.GetSize(), 2);
  EXPECT_EQ(doc.m_layers.GetAt(1)->m_strName, "DOORS");
  EXPECT_EQ(doc.m_layers.GetAt(1)->m_nId, 1);

  const std::string bytes = ReadWholeFile(path);
  // Cutting three bytes from the end lets the reading start normally and fail late. The two layers
  // still present afterwards show that the list is exchanged only after the file has been read to
  // its end.
  const std::string damaged = Write("damaged.cat", bytes.substr(0, bytes.size() - 3));
  ScriptedPrompts prompts;
  prompts.Expect("Error opening LAYERS file");
  EXPECT_FALSE(doc.LoadLayerFile(damaged));
  EXPECT_EQ(doc.m_layers.GetSize(), 2);
}

// Links are positions in the room list, so removing a room changes the numbers behind it. With A
// at 0 deleted, B's link 0 becomes -1 because its room is gone, C's 1 becomes 0, and D's 3, which
// names D itself, becomes 2.
TEST_F(Document, DeletingARoomRenumbersTheLinks) {
  ASSERT_TRUE(doc.OnNewDocument());
  CRoom* a = AddRoom("A", 0);
  AddRoom("B", 10)->m_nLinkIndex = 0;
  AddRoom("C", 20)->m_nLinkIndex = 1;
  AddRoom("D", 30)->m_nLinkIndex = 3;
  doc.m_fileTransformations.m_rooms.Add(a);
  doc.DeleteRoom(*a, false);
  ASSERT_EQ(doc.m_rooms.GetSize(), 3);
  EXPECT_EQ(doc.m_rooms.GetAt(0)->m_nLinkIndex, -1);
  EXPECT_EQ(doc.m_rooms.GetAt(1)->m_nLinkIndex, 0);
  EXPECT_EQ(doc.m_rooms.GetAt(2)->m_nLinkIndex, 2);
  // The transformations hold plain pointers to rooms, so a deleted room has to leave that set as
  // well.
  EXPECT_TRUE(doc.m_fileTransformations.m_rooms.IsEmpty());

  // Recursive: the rooms hanging on it, and those hanging on them, go too.
  doc.DeleteRoom(*doc.m_rooms.GetAt(0), true);
  ASSERT_EQ(doc.m_rooms.GetSize(), 1);
  EXPECT_EQ(doc.m_rooms.GetAt(0)->m_strName, "D");
  EXPECT_EQ(doc.m_rooms.GetAt(0)->m_nLinkIndex, 0);
}

TEST_F(Document, ALinkPastTheRoomListIsStoredAsItWasRead) {
  MakeDrawing();
  doc.m_symbols.Add(std::make_unique<CSymbol>())->m_strName = "DOOR";
  AddRoom("Hall", 10)->m_nLinkIndex = 0;
  doc.m_rooms.GetAt(0)->m_nLinkIndex = 7;  // no room 7: the value is kept, never followed
  const std::string path = temp.Path("links.kov");
  ASSERT_TRUE(doc.OnSaveDocument(path));

  CKOVDoc opened;
  FakeViewHost view(&opened);
  ASSERT_TRUE(opened.OnOpenDocument(path));
  ASSERT_EQ(opened.m_rooms.GetSize(), 2);
  EXPECT_EQ(opened.m_rooms.GetAt(0)->m_nLinkIndex, 7);
  EXPECT_EQ(opened.m_rooms.GetAt(1)->m_nLinkIndex, 0);
  ExpectStoresAlikeWhenOpenedAgain(opened.StoreToBytes(), "reread.kov");

  // With reference rooms in front of it, the link still stores as read.
  {
    CKOVDoc reference;
    FakeViewHost referenceView(&reference);
    ASSERT_TRUE(reference.OnNewDocument());
    reference.m_layers.AddCategory("WALLS", 1);
    CRoom* room = reference.m_rooms.Add(std::make_unique<CRoom>(&reference));
    CRegion* region = room->m_regions.AddRegion(std::make_unique<CRegion>(room));
    for (auto [x, y] : {std::pair{20.0, 0.0}, {24.0, 0.0}, {24.0, 4.0}, {20.0, 0.0}}) region->AddVertex(x, y);
    ASSERT_TRUE(reference.OnSaveDocument(temp.Path("reference.kov")));
  }
  opened.m_strReferencePath = temp.Path("reference.kov");
  ASSERT_TRUE(opened.ReadReferencedFile());
  // The reference room is first in the list now, which shifts real links by one. The 7 names no
  // room and must come through loading and saving unchanged, not as 8 or 6.
  ASSERT_EQ(opened.m_rooms.GetSize(), 3);
  const std::string withReference = temp.Path("with-reference.kov");
  ASSERT_TRUE(opened.OnSaveDocument(withReference));
  CKOVDoc again;
  FakeViewHost againView(&again);
  ASSERT_TRUE(again.OnOpenDocument(withReference));
  ASSERT_EQ(again.m_rooms.GetSize(), 2);
  EXPECT_EQ(again.m_rooms.GetAt(0)->m_nLinkIndex, 7);
  EXPECT_EQ(again.m_rooms.GetAt(1)->m_nLinkIndex, 0);

  // Deleting rooms, recursively too, follows only the links that name a room.
  again.DeleteRoom(*again.m_rooms.GetAt(1), true);
  ASSERT_EQ(again.m_rooms.GetSize(), 1);
  // Deleting the hall lowers links to rooms behind it. A 7 would qualify by its size alone, but it
  // names no room and is left as it is.
  EXPECT_EQ(again.m_rooms.GetAt(0)->m_nLinkIndex, 7);
  again.DeleteRoom(*again.m_rooms.GetAt(0), true);
  EXPECT_TRUE(again.m_rooms.IsEmpty());
}

TEST_F(Document, ATemplateGivesItsContentsWithoutBuiltInLayers) {
  {
    Archive ar(DrawingBytes(FileVersion::v542));
    ar.SetDocument(&doc);
    // The document is emptied and the setting put to 0 first, so what is found after loading can
    // only come from the template or be missing from it.
    doc.DeleteAllContent();
    doc.ClearSymbols();
    doc.m_bReduceCeilingToFloor = 0;
    ASSERT_TRUE(doc.LoadTemplate(ar));
    ar.Close();
  }
  std::vector<std::string> layers;
  for (const CCategory* c : doc.m_layers) layers.push_back(c->m_strName);
  // Opening the same bytes as a drawing gives six layers. As a template they give just the two
  // that are stored.
  EXPECT_EQ(layers, (std::vector<std::string>{"DOORS", "WALLS"}));
  ASSERT_EQ(doc.m_rooms.GetSize(), 1);
  EXPECT_EQ(doc.m_strSetupStation, "S1");
  EXPECT_EQ(doc.m_strBlockPrefix, "R");
  EXPECT_EQ(doc.m_bReduceCeilingToFloor, 0);  // the template's trailer ends before it

  std::string foreign = DrawingBytes(FileVersion::v542);
  foreign.replace(1, 14, "KOVVersion6.00");
  Archive ar(foreign);
  ScriptedPrompts prompts;
  // A refused template brings up two messages, first where it happened and then why, and the call
  // reports failure.
  prompts.Expect("LoadTemplate").Expect("Error: File not compatible with this version of KOV");
  EXPECT_FALSE(doc.LoadTemplate(ar));
}

TEST_F(Document, ADamagedReferenceLeavesTheVersionTagAndNoWorkingObjects) {
  MakeDrawing();
  const std::string whole = DrawingBytes(FileVersion::v520);
  // Losing the last 20 bytes leaves the tag and the beginning readable, so the reading gets well
  // under way before it fails.
  doc.m_strReferencePath = Write("ref.kov", whole.substr(0, whole.size() - 20));
  ScriptedPrompts prompts;
  prompts.ExpectAny();
  EXPECT_FALSE(doc.ReadReferencedFile());
  // The reference is read in the layout of its own version, 5.20, while the document must carry
  // the current tag again even when the reading breaks off.
  EXPECT_EQ(doc.m_strVersion, kCurrentVersionTag);
  EXPECT_EQ(doc.m_bReferenceLoaded, 0);
  EXPECT_EQ(doc.m_rooms.GetSize(), 1);  // the damage lies before any room is taken over

  // A refused tag: two messages and nothing changes.
  std::string foreign = whole;
  foreign.replace(1, 14, "KOVVersion9.99");
  doc.m_strReferencePath = Write("ref2.kov", foreign);
  ScriptedPrompts refused;
  refused.Expect("LoadXref").Expect("Error: File not compatible with this version of KOV");
  doc.ReadReferencedFile();
  EXPECT_EQ(doc.m_rooms.GetSize(), 1);
}

TEST_F(Document, AReferenceOfAnOlderVersionIsReadInItsOwnLayout) {
  MakeDrawing();
  doc.m_strReferencePath = Write("ref500.kov", DrawingBytes(FileVersion::v500));
  ASSERT_TRUE(doc.ReadReferencedFile());
  ASSERT_EQ(doc.m_rooms.GetSize(), 2);
  const CRoom* xref = doc.m_rooms.GetAt(0);
  EXPECT_EQ(xref->m_strName, "Lounge");
  EXPECT_EQ(xref->m_strFloor, "XREF");
  EXPECT_EQ(xref->FirstRegion()->m_walls.GetSize(), 3);
  EXPECT_EQ(doc.m_strVersion, kCurrentVersionTag);
  // The file's scale is 12.5. Finding 10 shows that just the rooms were taken over and not the
  // settings stored with them.
  EXPECT_EQ(doc.m_dScale, 10.0);  // the drawing keeps its own settings
  // The reference's wall layer "WALLS" (its id 0) is the drawing's "WALLS".
  EXPECT_EQ(xref->FirstRegion()->m_walls.GetAt(1)->m_nLayerId,
            doc.m_layers.GetAt(doc.m_layers.FindIndexByName("WALLS"))->m_nId);
}

namespace {

// Stands in for both services and counts the calls. It registers itself for the whole program when
// created and takes itself out when destroyed, so it must live as long as the calls to be counted,
// and two of them at the same time would replace each other.
class CountingServices : public AttributeService, public PhotoService {
 public:
  CountingServices() {
    SetAttributeService(this);
    SetPhotoService(this);
  }
  ~CountingServices() override {
    SetAttributeService(nullptr);
    SetPhotoService(nullptr);
  }
  void FillRoomDataFields(CKOVDoc&) override { ++fills; }
  void UpdateRoomDataFields(CKOVDoc&, CRoom&) override {}
  void MovePhotosToImages(CKOVDoc&, const std::string& path) override { moves.push_back(path); }
  std::string GetTempPhotoFolder(bool empty) override {
    // Merely asking for the folder is not counted, just the calls that want it emptied.
    emptied += empty ? 1 : 0;
    return "";
  }
  int fills = 0;
  int emptied = 0;
  std::vector<std::string> moves;
};

}  // namespace

TEST_F(Document, SavingBringsAttributesUpToDateAndTakesThePhotosAlong) {
  // Created before the drawing, since the call that empties the photo folder comes with the new
  // drawing and would be missed otherwise.
  CountingServices services;
  MakeDrawing();
  EXPECT_EQ(services.emptied, 1);  // a new drawing starts with an empty photo folder
  const std::string path = temp.Path("photos.kov");
  ASSERT_TRUE(doc.OnSaveDocument(path));
  EXPECT_EQ(services.fills, 1);
  // Without a camera there are no photos to take along, so the first save asks for no move. The
  // camera added next is the one difference between the two saves.
  EXPECT_TRUE(services.moves.empty());
  doc.m_rooms.GetAt(0)->FirstRegion()->m_cameras.Add(std::make_unique<CCamera>());
  ASSERT_TRUE(doc.OnSaveDocument(path));
  // The photos go with the path of the file that was saved, and one entry shows that the second
  // save asked for it once.
  EXPECT_EQ(services.moves, std::vector<std::string>{path});
}

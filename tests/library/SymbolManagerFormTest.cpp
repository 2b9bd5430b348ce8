// The symbol manager without a window: what it loads of a symbol, what Apply stores and writes,
// edits that survive until another symbol is chosen, a symbol folder that cannot be written, new
// symbols made from a shown one, the preview's layout and the code look-ups.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ScriptedPrompts.h"
#include "SymbolFolderFaults.h"
#include "SymbolShapes.h"
#include "TempFolder.h"
#include "library/SymbolManagerForm.h"
#include "model/AttributeData.h"
#include "model/Category.h"
#include "model/KOVDoc.h"
#include "model/Symbol.h"
#include "platform/core/FileIO.h"
#include "platform/core/Text.h"

namespace {

namespace fs = std::filesystem;

// A library symbol's file in the folder, as the program ships them.
void WriteSymbolFile(const fs::path& file, const std::string& name, const std::string& fieldCode, int layerId,
                     const std::string& distoCode = "") {
  // The layer name is WALLS whatever the id. WIN, written with id 7, therefore shows that the form
  // looks a layer up by its id and not by the stored name.
  CSymbol s;
  s.m_strName = name;
  s.m_strFieldCode = fieldCode;
  s.m_nLayerId = layerId;
  s.m_strLayerName = "WALLS";
  s.m_strDistoCode = distoCode;
  s.m_dNativeLength = 0.9;
  s.m_dNativeWidth = 0.1;
  // A single line along the length; a symbol made from DOOR is later recognised by having one
  // line.
  AddLine(s, 0.0, 0.0, 0.9, 0.0);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // anything reads it. Binary mode keeps the bytes unchanged.
  std::ofstream(file, std::ios::binary) << SymbolFileBytes(s);
}

CSymbol ReadBack(const fs::path& file) {
  CSymbol s;
  ReadSymbolFileBytes(ReadWholeFile(file.string()), s);
  return s;
}

// A set makes the comparison independent of the order in which the directory is listed, which the
// standard leaves open. Any extra file left behind by a save shows up as well.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Gives each test two symbols, both on disk and in the library, with DOOR at index 0 and WIN at
// index 1, and three layers. The tests check the form's work in the document's lists and in the
// files.
class SymbolManagerFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = temp.Root() / "Symbols";
    fs::create_directories(folder);
    WriteSymbolFile(folder / "DOOR.SML", "DOOR", "110111", 1, "D1");
    WriteSymbolFile(folder / "WIN.SML", "WIN", "010010", 7);
    for (const char* name : {"DOOR.SML", "WIN.SML"}) doc.LoadSymbolFile((folder / name).string());
    // The arguments are the id, the name and the colour: choosing DOOR, with layer id 1, has to
    // show WALLS and colour 5.
    doc.m_layers.Add(std::make_unique<CCategory>(0, "0", 7));
    doc.m_layers.Add(std::make_unique<CCategory>(1, "WALLS", 5));
    doc.m_layers.Add(std::make_unique<CCategory>(2, "DOORS", 3));
  }

  // The form works on the document's own lists, so what it applies can be read from doc, and
  // changes made through doc reach an open form.
  SymbolManagerForm MakeForm(int meterType = 1) {
    return SymbolManagerForm(doc.m_symbols, doc.m_layers, folder.string() + "/", meterType);
  }

  TempFolder temp;
  ScriptedPrompts prompts;
  CKOVDoc doc;
  fs::path folder;
};

TEST_F(SymbolManagerFormTest, EmptyLibraryIsReportedAndTheBoxCloses) {
  // Only the library is emptied, the files stay in the folder: the message depends on the symbols
  // loaded, not on those on disk.
  doc.m_symbols.DeleteAllElements();
  prompts.Expect("Error: No symbols loaded");
  SymbolManagerForm form = MakeForm();
  EXPECT_FALSE(form.OnInitDialog());
}

TEST_F(SymbolManagerFormTest, ChoosingASymbolLoadsItsSettingsAndLayer) {
  doc.m_symbols.GetAt(1)->m_strDefaults[2] = "0.1";
  SymbolManagerForm form = MakeForm();
  ASSERT_TRUE(form.OnInitDialog());
  EXPECT_EQ(form.m_symbolNames, (std::vector<std::string>{"DOOR", "WIN"}));
  EXPECT_EQ(form.m_layerNames, (std::vector<std::string>{"0", "WALLS", "DOORS"}));
  struct Case {
    std::string chosen;
    std::array<int, 6> checks;
    std::string layer;
    int colour;
    std::string code;
  };
  // Each digit of the field code sets the check at the same index: 010010 gives 0, 1, 0, 0, 1, 0.
  const Case cases[] = {
      {"DOOR", {1, 1, 0, 1, 1, 1}, "WALLS", 5, "D1"},
      {"WIN", {0, 1, 0, 0, 1, 0}, "Not Found", 0, ""},  // layer id 7 names no layer
      {"door", {1, 1, 0, 1, 1, 1}, "WALLS", 5, "D1"},   // a typed name is upper-cased
  };
  // One form runs through all the cases, so WIN also has to clear the colour 5 and the code D1
  // that DOOR left in the fields.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    form.OnSelectSymbol(c.chosen);
    EXPECT_EQ(form.m_nChecks, c.checks);
    EXPECT_EQ(form.m_strLayerName, c.layer);
    EXPECT_EQ(form.m_nColour, c.colour);
    EXPECT_EQ(form.m_strDistoCode, c.code);
  }
  form.OnSelectSymbol("WIN");
  EXPECT_EQ(form.m_strDefaults[2], "0.1");
}

TEST_F(SymbolManagerFormTest, ApplyStoresTheEditsAndWritesThemToTheSymbolsFile) {
  SymbolManagerForm form = MakeForm();
  ASSERT_TRUE(form.OnInitDialog());
  // Naming another symbol loads its settings over the fields, so this has to come before the edits
  // below.
  form.OnEditSymbolName("win");  // typed in lower case
  form.m_nChecks = {0, 0, 0, 0, 0, 0};
  // The document's list becomes 0, DOORS, WALLS while the box still shows 0, WALLS, DOORS. Index 2
  // has to be resolved by the box's list; taken from the sorted one it would store WALLS.
  doc.m_layers.SortByName();  // the left pane sorts the list while the box is open
  form.OnSelectLayer(2);      // DOORS, as the box shows the list
  EXPECT_EQ(form.m_nColour, 3);
  form.m_strDistoCode = "W7";
  form.m_strDefaults = {"P", "L", "W", "O", "B", "T"};
  form.m_bLengthAsWall = 1;
  EXPECT_EQ(form.OnApply(), SymbolManagerForm::ApplyResult::written);

  const CSymbol& win = *doc.m_symbols.GetAt(1);
  const CSymbol file = ReadBack(folder / "WIN.SML");
  // The symbol in the library and the one read back from disk have to agree, so both go through
  // the same checks.
  for (const CSymbol* s : {&win, &file}) {
    EXPECT_EQ(s->m_strFieldCode, "000000");  // the placement pane offers only P
    EXPECT_EQ(s->m_strLayerName, "DOORS");
    EXPECT_EQ(s->m_nLayerId, 2);
    EXPECT_EQ(s->m_strDistoCode, "W7");
    EXPECT_EQ(s->m_strDefaults[5], "T");
    EXPECT_EQ(s->m_bLengthAsWall, 1);
  }
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"DOOR.SML", "WIN.SML"}));
  // The quick flag was not among the edits, so a successful Apply alone must not report a change.
  EXPECT_FALSE(form.QuickChanged());
}

TEST_F(SymbolManagerFormTest, EditsStayUntilAnotherSymbolIsChosen) {
  SymbolManagerForm form = MakeForm();
  ASSERT_TRUE(form.OnInitDialog());
  form.m_nChecks[kFieldBase] = 0;
  form.m_strDistoCode = "EDITED";
  // Typing back to the name shown keeps the edits; typing another symbol's name, or choosing it,
  // loads that symbol.
  for (const char* typed : {"DOO", "door", "DOOR"}) {
    form.OnEditSymbolName(typed);
    EXPECT_EQ(form.m_nChecks[kFieldBase], 0) << typed;
    EXPECT_EQ(form.m_strDistoCode, "EDITED") << typed;
  }
  form.OnEditSymbolName("win");
  EXPECT_EQ(form.m_nChecks[kFieldBase], 0);
  EXPECT_EQ(form.m_nChecks[kFieldLength], 1);
  // The base check is 0 both as edited and in WIN, so it is the empty code that proves WIN was
  // loaded.
  EXPECT_EQ(form.m_strDistoCode, "");
  form.OnEditSymbolName("DOOR");
  EXPECT_EQ(form.m_nChecks[kFieldBase], 1);
  EXPECT_EQ(form.m_strDistoCode, "D1");
  form.m_strDistoCode = "EDITED";
  form.OnSelectSymbol("DOOR");  // chosen from the list: loaded again
  EXPECT_EQ(form.m_strDistoCode, "D1");
}

TEST_F(SymbolManagerFormTest, QuickFlagChangeIsTold) {
  SymbolManagerForm form = MakeForm();
  ASSERT_TRUE(form.OnInitDialog());
  // No symbol has been chosen, so the form shows the first one, DOOR, and the change goes to
  // DOOR.SML.
  form.m_bQuick = 1;
  ASSERT_EQ(form.OnApply(), SymbolManagerForm::ApplyResult::written);
  EXPECT_TRUE(form.QuickChanged());
  EXPECT_EQ(ReadBack(folder / "DOOR.SML").m_bQuick, 1);
  ASSERT_EQ(form.OnApply(), SymbolManagerForm::ApplyResult::written);
  // The answer covers the latest Apply only: the second one stores the same flag again and changes
  // nothing.
  EXPECT_FALSE(form.QuickChanged());
}

TEST_F(SymbolManagerFormTest, NewNameMakesANewSymbolInAFileOfItsOwn) {
  // A file whose name only differs in case holds another symbol: it stays as it is.
  WriteSymbolFile(folder / "wide.sml", "OTHER", "111111", 0);
  const std::string otherBytes = ReadWholeFile((folder / "wide.sml").string());
  const std::string doorBytes = ReadWholeFile((folder / "DOOR.SML").string());
  SymbolManagerForm form = MakeForm();
  ASSERT_TRUE(form.OnInitDialog());

  // Declined: nothing is made.
  form.OnEditSymbolName("wide");
  prompts.Expect("Make the new symbol \"WIDE\" from \"DOOR\"?", PromptResult::no);
  EXPECT_EQ(form.OnApply(), SymbolManagerForm::ApplyResult::nothing);
  EXPECT_EQ(doc.m_symbols.GetSize(), 2);

  // The typed name and the fields survive the refusal, so the next Apply asks the same question
  // again. Clearing the width turns DOOR's 110111 into 110110.
  form.m_nChecks[kFieldWidth] = 0;
  prompts.Expect("Make the new symbol \"WIDE\" from \"DOOR\"?", PromptResult::yes);
  EXPECT_EQ(form.OnApply(), SymbolManagerForm::ApplyResult::created);
  ASSERT_EQ(doc.m_symbols.GetSize(), 3);
  const CSymbol& made = *doc.m_symbols.GetAt(2);
  EXPECT_EQ(made.m_strName, "WIDE");
  EXPECT_EQ(made.m_strFieldCode, "110110");
  EXPECT_EQ(made.m_lines.GetSize(), 1);  // DOOR's drawing
  EXPECT_EQ(form.m_symbolNames.back(), "WIDE");

  // The test does not fix the new file's name. It removes the known files from the listing and
  // requires exactly one to remain, which also rules out leftovers.
  std::set<std::string> added = FilesIn(folder);
  for (const char* old : {"DOOR.SML", "WIN.SML", "wide.sml"}) added.erase(old);
  ASSERT_EQ(added.size(), 1u);
  const CSymbol file = ReadBack(folder / *added.begin());
  EXPECT_EQ(file.m_strName, "WIDE");
  EXPECT_EQ(file.m_strFieldCode, "110110");
  EXPECT_EQ(ReadWholeFile((folder / "wide.sml").string()), otherBytes);
  // DOOR only served as the pattern: the edited width goes to the new symbol, and its own file
  // keeps every byte.
  EXPECT_EQ(ReadWholeFile((folder / "DOOR.SML").string()), doorBytes);
}

// A folder the program cannot write: the surveyor is told which file, and neither the file nor
// the library changes.
TEST_F(SymbolManagerFormTest, FolderThatCannotBeWrittenIsReportedAndNothingChanges) {
  const std::string doorBytes = ReadWholeFile((folder / "DOOR.SML").string());
  for (SymbolFolderFault fault : {SymbolFolderFault::readOnly, SymbolFolderFault::gone}) {
    SCOPED_TRACE(FaultName(fault));
    SymbolManagerForm form = MakeForm();
    ASSERT_TRUE(form.OnInitDialog());
    // The folder breaks only after the form has opened, with the library already read. A false
    // result means the folder is writable again, so this pass can be left without mending it.
    if (!BreakSymbolFolder(folder, fault)) {
      std::cout << "[ NOTE ] a read-only folder is writable for this user: not checked\n";
      continue;
    }
    form.m_nChecks[kFieldLength] = 0;
    form.m_bQuick = 1;
    // Any wording is accepted here, as it may depend on the fault; only the file name is looked
    // for, in the last message shown.
    prompts.ExpectAny();
    EXPECT_EQ(form.OnApply(), SymbolManagerForm::ApplyResult::notWritten);
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_NE(prompts.shown.back().find("DOOR.SML"), std::string::npos) << prompts.shown.back();
    // The symbol is as it was; the edits wait in the fields for another try.
    const CSymbol& door = *doc.m_symbols.GetAt(0);
    // The stored symbol still has the length check and no quick flag, although the form holds the
    // opposite. Apply must not leave edits in the library when the file could not be written.
    EXPECT_EQ(door.m_strFieldCode, "110111");
    EXPECT_EQ(door.m_bQuick, 0);
    EXPECT_EQ(form.m_nChecks[kFieldLength], 0);
    EXPECT_EQ(form.m_bQuick, 1);
    EXPECT_FALSE(form.QuickChanged());

    // A new symbol is not kept without its file.
    form.OnEditSymbolName("DOOR9");
    // Two prompts follow each other: the question, answered yes, and then the report of the failed
    // write.
    prompts.Expect("Make the new symbol \"DOOR9\" from \"DOOR\"?", PromptResult::yes).ExpectAny();
    EXPECT_EQ(form.OnApply(), SymbolManagerForm::ApplyResult::notWritten);
    EXPECT_EQ(doc.m_symbols.GetSize(), 2);

    // Has to come before the files are compared, since a folder that is gone has been renamed and
    // cannot be listed under its own path.
    MendSymbolFolder(folder, fault);
    EXPECT_EQ(ReadWholeFile((folder / "DOOR.SML").string()), doorBytes);
    EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"DOOR.SML", "WIN.SML"}));
  }
}

TEST(SymbolManagerRules, CodeGroupFollowsTheMeterType) {
  CSymbolArray symbols;
  CCategoryArray layers;
  // The range goes beyond both accepted types, so neighbours such as 0, 2, 4 and 6 are shown to be
  // refused, as is a negative type.
  for (int type = -1; type <= 6; ++type)
    EXPECT_EQ(SymbolManagerForm(symbols, layers, "", type).CodeGroupEnabled(), type == 1 || type == 5) << type;
}

TEST(SymbolManagerRules, PreviewLayoutFitsTheLargerSizeAndSkipsASymbolOfNoSize) {
  struct Case {
    double width, length, x1, x2;
    bool draw;
    double scale;
    int x, y;
  };
  // The scale is 69 divided by the larger size, so 2.0 gives 34.5. The origin drops its fraction:
  // 116 - 34.5 = 81.5 becomes 81, and 83 - 19.25 = 63.75 becomes 63.
  const Case cases[] = {
      {0.1, 0.9, 0.0, 0.9, true, 69.0 / 0.9, 12, 81},  // 46.5 - 0.9*76.67/2, 116 - 0.9*76.67/2
      {2.0, 1.0, -1.0, 1.0, true, 34.5, 46, 63},       // 83 - (73 - 34.5) / 2
      {0.0, 0.0, 0.0, 0.0, false, 0.0, 0, 0},          // a file of another version
      {0.0, -0.0, 0.0, 0.0, false, 0.0, 0, 0},
  };
  for (const Case& c : cases) {
    CSymbol s;
    s.m_dNativeWidth = c.width;
    s.m_dNativeLength = c.length;
    s.m_dX1 = c.x1;
    s.m_dX2 = c.x2;
    const SymbolPreviewLayout layout = PreviewLayoutOf(s);
    EXPECT_EQ(layout.draw, c.draw) << c.width << " x " << c.length;
    // Without drawing, the scale and origin mean nothing; the zeros in the table only fill the
    // row.
    if (!c.draw) continue;
    EXPECT_DOUBLE_EQ(layout.scale, c.scale);
    EXPECT_EQ(layout.originX, c.x);
    EXPECT_EQ(layout.originY, c.y);
  }
}

TEST(SymbolManagerRules, CodeLookUpsNameEverySymbolAndItsCode) {
  CSymbolArray symbols;
  // One symbol for each case: a code of its own gives two pairs, an empty code only the name's,
  // and a code equal to the name is not entered twice.
  const std::pair<const char*, const char*> library[] = {{"DOOR", "D1"}, {"WIN", ""}, {"SINK", "SINK"}};
  for (auto [name, code] : library) {
    CSymbol* s = symbols.Add(std::make_unique<CSymbol>());
    s->m_strName = name;
    s->m_strDistoCode = code;
  }
  CSymbolLookUpArray lookUps;
  // A pair from before the rebuild, which must be gone afterwards: the list is replaced, not
  // extended.
  lookUps.AddLookUp("STALE", "GONE");
  RebuildSymbolCodeLookUps(symbols, lookUps);
  std::vector<std::string> pairs;
  for (const CSymbolLookUp* pair : lookUps) pairs.push_back(pair->m_strFirst + ">" + pair->m_strSecond);
  EXPECT_EQ(pairs, (std::vector<std::string>{"DOOR>DOOR", "D1>DOOR", "WIN>WIN", "SINK>SINK"}));
}

TEST(SymbolManagerRules, UpperCaseCoversAccentedLetters) {
  // Byte FF turns into 9F, not into DF as the usual distance of 0x20 between cases would give. The
  // literals are split because a hex escape takes in every hex digit after it, so the 1 would
  // become part of it.
  EXPECT_EQ(UpperCp1252("door\xE9\xFF"
                        "1"),
            "DOOR\xC9\x9F"
            "1");
}

}  // namespace

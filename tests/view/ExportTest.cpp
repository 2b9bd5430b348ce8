// The DXF export command: the settings box first, then the file, written whole or not at all.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PlanBuilder.h"
#include "TempFolder.h"
#include "ViewFixture.h"
#include "exchange/DxfSettings.h"
#include "platform/core/FileIO.h"
#include "platform/core/Text.h"

namespace {

// Each test scripts the answers of the two boxes first, settings and then file name, and calls
// OnExportGenericDxf after that. The result is read back from a temporary folder, and a failed
// export must also show its expected message.
class DxfExportCommand : public ViewFixture {};

TEST_F(DxfExportCommand, CancelInEitherBoxWritesNothing) {
  TempFolder folder;
  AddRectangularRoom(doc, 0, 0, 4, 3, Turn::clockwise);
  // The second argument, false, plays Cancel in the settings box. No file answer is scripted,
  // because the export must stop before asking for a name.
  shell.dialogs.ExpectDxfSettings(DxfExportSettings{}, false);
  view.OnExportGenericDxf();

  shell.dialogs.ExpectDxfSettings(DxfExportSettings{});
  // An empty name plays Cancel in the file box, after the settings were accepted.
  prompts.ExpectFile("");
  view.OnExportGenericDxf();
  EXPECT_TRUE(ListFiles(folder.Path(""), ".dxf").empty());
}

TEST_F(DxfExportCommand, TheDrawingIsWrittenWhereTheSurveyorChose) {
  TempFolder folder;
  AddRectangularRoom(doc, 0, 0, 4, 3, Turn::clockwise);
  doc.SetPathName(folder.Path("House.kov"));
  DxfExportSettings settings;
  settings.roomBlockName = "HOUSE";
  shell.dialogs.ExpectDxfSettings(settings);
  prompts.ExpectFile(folder.Path("House.dxf"));
  view.OnExportGenericDxf();
  // Stops the test here if no file box was opened, since back() on an empty container is
  // undefined.
  ASSERT_FALSE(prompts.fileDialogs.empty());
  EXPECT_EQ(prompts.fileDialogs.back().fileName, folder.Path("House.dxf"));
  const std::string text = ReadWholeFile(folder.Path("House.dxf"));
  // The marker is five bytes long, so it has to be the very end of the file: in a text of 1000
  // bytes it must start at 995.
  EXPECT_EQ(text.rfind("EOF\r\n"), text.size() - 5);
  EXPECT_NE(text.find("AC1009\r\n"), std::string::npos);

  // A folder that cannot be written: reported, and nothing is left half-written.
  shell.dialogs.ExpectDxfSettings(settings);
  // The folder "missing" is not created, so the file cannot be opened for writing there.
  const std::string unwritable = folder.Path("missing/House.dxf");
  prompts.ExpectFile(unwritable).Expect("Error Exporting File:\n\n\"" + unwritable + "\"");
  view.OnExportGenericDxf();
  EXPECT_FALSE(FileExists(unwritable));
}

TEST_F(DxfExportCommand, AFileTheUserMayNotWriteIsRefusedAndALinkIsWrittenThrough) {
  TempFolder folder;
  AddRectangularRoom(doc, 0, 0, 4, 3, Turn::clockwise);
  const std::string kept = folder.Path("issued.dxf");
  WriteFileAtomically(kept, "issued drawing");
  // Set after the write above, leaving read rights only. Replacing a file by renaming needs rights
  // on the folder, not on the file, so the export has to respect the file's own rights itself.
  std::filesystem::permissions(kept, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  shell.dialogs.ExpectDxfSettings(DxfExportSettings{});
  prompts.ExpectFile(kept).Expect("Error Exporting File:\n\n\"" + kept + "\"");
  view.OnExportGenericDxf();
  EXPECT_EQ(ReadWholeFile(kept), "issued drawing");

  // The surveyor's link to the office's copy stays a link; the copy gets the drawing.
  std::filesystem::create_directories(folder.Path("office"));
  WriteFileAtomically(folder.Path("office/plan.dxf"), "old");
  // The relative target is resolved from the link's own folder, not from the directory the test
  // runs in.
  std::filesystem::create_symlink("office/plan.dxf", folder.Path("plan.dxf"));
  shell.dialogs.ExpectDxfSettings(DxfExportSettings{});
  prompts.ExpectFile(folder.Path("plan.dxf"));
  view.OnExportGenericDxf();
  // symlink_status looks at the link itself; status would follow it and report the regular file
  // behind it.
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(folder.Path("plan.dxf"))));
  const std::string text = ReadWholeFile(folder.Path("office/plan.dxf"));
  EXPECT_EQ(text.rfind("EOF\r\n"), text.size() - 5);
}

TEST_F(DxfExportCommand, AFolderNamedOutsideAsciiTakesTheExportAndItsMessageReadsAsTyped) {
  TempFolder folder;
  AddRectangularRoom(doc, 0, 0, 4, 3, Turn::clockwise);
  ASSERT_TRUE(MakeDirectories(folder.Path("Pläne")));
  doc.SetPathName(folder.Path("Pläne/Küche.kov"));
  shell.dialogs.ExpectDxfSettings(DxfExportSettings{});
  prompts.ExpectFile(folder.Path("Pläne/plan.dxf"));
  view.OnExportGenericDxf();
  // fileName is the name the box proposed, built from the document's path with .dxf as its
  // extension. It differs here from the chosen plan.dxf, which is the one written.
  EXPECT_EQ(prompts.fileDialogs.back().fileName, folder.Path("Pläne/Küche.dxf"));
  EXPECT_TRUE(FileExists(folder.Path("Pläne/plan.dxf")));

  // The message is the program's 8-bit text: the name shows as the surveyor typed it.
  const std::string missing = folder.Path("Pläne/fehlt/plan.dxf");
  shell.dialogs.ExpectDxfSettings(DxfExportSettings{});
  // The path is UTF-8, where "ä" takes two bytes; in code page 1252 it is one, so the expected
  // message is converted before comparing.
  prompts.ExpectFile(missing).Expect(Cp1252FromUtf8("Error Exporting File:\n\n\"" + missing + "\""));
  view.OnExportGenericDxf();
}

}  // namespace

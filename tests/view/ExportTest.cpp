// The DXF export command: the settings box first, then the file, written whole or not at all.

#include <gtest/gtest.h>

#include <string>

#include "PlanBuilder.h"
#include "TempFolder.h"
#include "ViewFixture.h"
#include "exchange/DxfSettings.h"
#include "platform/core/FileIO.h"

namespace {

class DxfExportCommand : public ViewFixture {};

TEST_F(DxfExportCommand, CancelInEitherBoxWritesNothing) {
  TempFolder folder;
  AddRectangularRoom(doc, 0, 0, 4, 3, Turn::clockwise);
  shell.dialogs.ExpectDxfSettings(DxfExportSettings{}, false);
  view.OnExportGenericDxf();

  shell.dialogs.ExpectDxfSettings(DxfExportSettings{});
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
  ASSERT_FALSE(prompts.fileDialogs.empty());
  EXPECT_EQ(prompts.fileDialogs.back().fileName, folder.Path("House.dxf"));
  const std::string text = ReadWholeFile(folder.Path("House.dxf"));
  EXPECT_EQ(text.rfind("EOF\r\n"), text.size() - 5);
  EXPECT_NE(text.find("AC1009\r\n"), std::string::npos);

  // A folder that cannot be written: reported, and nothing is left half-written.
  shell.dialogs.ExpectDxfSettings(settings);
  const std::string unwritable = folder.Path("missing/House.dxf");
  prompts.ExpectFile(unwritable).Expect("Error Exporting File:\n\n\"" + unwritable + "\"");
  view.OnExportGenericDxf();
  EXPECT_FALSE(FileExists(unwritable));
}

}  // namespace

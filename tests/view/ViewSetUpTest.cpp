// Setting the view up for a new or opened drawing: the built-in and standard layers, the
// template, and what a second set-up of the same drawing leaves alone.

#include <gtest/gtest.h>

#include "AppUnderTest.h"
#include "DrawingFixtures.h"
#include "app/SplitterFrame.h"
#include "model/Category.h"
#include "platform/core/FileIO.h"
#include "view/KOVView.h"

namespace {

class ViewSetUp : public ::testing::Test, public AppUnderTest {
 protected:
  CKOVDoc& Doc() { return *app->Document(); }
  CKOVView& View() { return *app->MainFrame()->View(); }
  std::string StandardLayerFile() { return CKOVDoc::GetAppDataFolder() + "/Symbols/KOV_Standard.cat"; }

  // A new drawing, set up by the view as after the New command.
  void NewDrawing() {
    Doc().OnNewDocument();
    View().OnInitialUpdate();
  }
};

}  // namespace

TEST_F(ViewSetUp, WithoutAStandardLayerFileANewDrawingHasTheTwelveBuiltInLayers) {
  ASSERT_TRUE(Start());
  NewDrawing();
  ASSERT_EQ(Doc().m_layers.GetSize(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Doc().m_layers.GetAt(i)->m_nId, i);
  EXPECT_EQ(Doc().m_layers.GetAt(1)->m_strName, "WALLS");
  EXPECT_EQ(Doc().m_layers.GetAt(8)->m_nColour, 12);
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_EQ(app->m_WallLayer, "WALLS");
}

TEST_F(ViewSetUp, TheStandardLayerFileReplacesTheBuiltInLayersOnlyWhenItReadsWhole) {
  ASSERT_TRUE(Start());
  // A standard file of two layers, written by the program itself.
  Doc().m_layers.DeleteAllElements();
  Doc().m_layers.Add(std::make_unique<CCategory>(0, "ZONES", 3));
  Doc().m_layers.Add(std::make_unique<CCategory>(1, "DOORS", 2));
  MakeDirectories(CKOVDoc::GetAppDataFolder() + "/Symbols");
  ASSERT_TRUE(Doc().SaveLayerFile(StandardLayerFile()));
  NewDrawing();
  ASSERT_EQ(Doc().m_layers.GetSize(), 2);
  EXPECT_EQ(Doc().m_layers.GetAt(0)->m_strName, "DOORS");  // sorted by name

  // A damaged file: the message, and the built-in layers stay.
  std::string bytes = ReadWholeFile(StandardLayerFile());
  WriteFileAtomically(StandardLayerFile(), bytes.substr(0, bytes.size() / 2));
  prompts.Expect("Error opening LAYERS file");
  NewDrawing();
  EXPECT_EQ(Doc().m_layers.GetSize(), 12);
}

TEST_F(ViewSetUp, ASecondSetUpOfTheSameDrawingKeepsTheViewAndTheLayers) {
  ASSERT_TRUE(Start());
  NewDrawing();
  Doc().m_layers.DeleteAt(0);
  View().m_capture.snapMode = 2;
  View().OnInitialUpdate();
  EXPECT_EQ(Doc().m_layers.GetSize(), 11);
  EXPECT_EQ(View().m_capture.snapMode, 2);
  // The cursor is put at the window's centre only while it has no place yet.
  View().m_nav.cursor = ScreenPoint{7, 9};
  View().OnInitialUpdate();
  EXPECT_EQ(View().m_nav.cursor, (ScreenPoint{7, 9}));
}

TEST_F(ViewSetUp, ANewDrawingStartsFromTheTemplateWhenTheSettingsAskForIt) {
  ASSERT_TRUE(Start());
  const std::string templatePath = temp.Path("template.kov");
  WriteFileAtomically(templatePath, DrawingBytes(FileVersion::v542));
  app->m_UseTemplate = 1;
  app->m_TemplatePath = QString::fromStdString(templatePath);
  NewDrawing();
  ASSERT_EQ(Doc().m_rooms.GetSize(), 1);
  EXPECT_EQ(Doc().m_rooms.GetAt(0)->m_strName, "Lounge");
  EXPECT_EQ(View().m_regions.current, Doc().m_rooms.GetAt(0)->FirstRegion());

  // A template that is not there: the message, and the drawing stays empty.
  app->m_TemplatePath = QString::fromStdString(temp.Path("gone.kov"));
  prompts.Expect("The template file specified is missing");
  NewDrawing();
  EXPECT_EQ(Doc().m_rooms.GetSize(), 0);

  // A damaged template leaves an empty drawing, not part of one.
  std::string bytes = DrawingBytes(FileVersion::v542);
  WriteFileAtomically(templatePath, bytes.substr(0, bytes.size() * 2 / 3));
  app->m_TemplatePath = QString::fromStdString(templatePath);
  prompts.ExpectAny();
  NewDrawing();
  EXPECT_EQ(Doc().m_rooms.GetSize(), 0);
  EXPECT_EQ(View().m_regions.current, nullptr);
}

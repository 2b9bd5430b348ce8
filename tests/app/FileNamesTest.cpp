// File names outside ASCII, as a surveyor types them: a path is the file system's own bytes from
// the command line or the file dialog to the file itself, and becomes the drawing's 8-bit text
// only where a message or a drawing shows it.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <filesystem>

#include "AppUnderTest.h"
#include "DrawingFixtures.h"
#include "app/KOVApp.h"
#include "app/SplitterFrame.h"
#include "model/KOVDoc.h"
#include "platform/core/FileIO.h"
#include "platform/core/Text.h"
#include "platform/gui/Ribbon.h"
#include "platform/gui/Settings.h"

namespace {

class FileNames : public ::testing::Test, public AppUnderTest {
 protected:
  CSplitterFrame& Frame() { return *app->MainFrame(); }
  CKOVDoc& Doc() { return *app->Document(); }

  // The message as the program words it: its 8-bit text.
  static std::string Message(const std::string& utf8) { return Cp1252FromUtf8(utf8); }

  QAction* RecentEntry(const QString& text) {
    QMenu* menu = Frame().Ribbon()->GetApplicationButton()->menu();
    for (QAction* action : menu->actions())
      if (action->isVisible() && action->text() == text) return action;
    return nullptr;
  }
};

}  // namespace

TEST_F(FileNames, ADrawingInAFolderOutsideAsciiOpensFromTheCommandLine) {
  ASSERT_TRUE(MakeDirectories(temp.Path("Pläne")));
  const std::string path = temp.Path("Pläne/rich.kov");
  WriteFileAtomically(path, DrawingBytes(FileVersion::v542));
  std::filesystem::current_path(temp.Root());  // the temporary folder puts the previous one back

  prompts.Expect("No symbols are loaded");
  ASSERT_TRUE(Start({"kov", "Pläne/rich.kov"}));
  EXPECT_EQ(Doc().GetPathName(), path);
  ASSERT_EQ(Doc().m_rooms.GetSize(), 1);
  EXPECT_EQ(Doc().m_rooms.GetAt(0)->m_strName, "Lounge");
  EXPECT_EQ(Settings::Instance().RecentFiles(4).value(0), QString::fromStdString(path));
  EXPECT_EQ(Frame().windowTitle(), "rich - KOV");
}

TEST_F(FileNames, ANameTypedOutsideAsciiIsSavedOpenedAndListedUnderThatName) {
  ASSERT_TRUE(Start());
  Doc().SetModifiedFlag();
  // What the file dialog hands back: the name as the file system spells it.
  prompts.ExpectFile(temp.Path("Küche"));
  ASSERT_TRUE(Frame().FileSaveAs());
  const std::string saved = temp.Path("Küche.kov");
  EXPECT_EQ(Doc().GetPathName(), saved);
  EXPECT_TRUE(FileExists(saved));
  EXPECT_FALSE(FileExists(temp.Path(Cp1252FromUtf8("Küche.kov"))));
  EXPECT_EQ(Frame().windowTitle(), "Küche - KOV");
  EXPECT_EQ(Settings::Instance().RecentFiles(4).value(0), QString::fromStdString(saved));

  // The question names the drawing in the program's own text.
  Doc().SetModifiedFlag();
  prompts.Expect(Message("Save changes to Küche.kov?"), PromptResult::no)
      .ExpectFile(saved)
      .Expect("No symbols are loaded");
  ASSERT_TRUE(Frame().FileOpen());
  EXPECT_EQ(Doc().GetPathName(), saved);

  // The recent drawings open it again.
  Frame().FileNewQuiet();
  Doc().SetModifiedFlag(false);
  QAction* first = RecentEntry("&1 Küche.kov");
  ASSERT_NE(first, nullptr);
  prompts.Expect("No symbols are loaded");
  first->trigger();
  EXPECT_EQ(Doc().GetPathName(), saved);
}

TEST_F(FileNames, ATemplateInAFolderOutsideAsciiStartsANewDrawing) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeDirectories(temp.Path("Vorlagen")));
  const std::string path = temp.Path("Vorlagen/Büro.kov");
  WriteFileAtomically(path, DrawingBytes(FileVersion::v542));
  app->m_UseTemplate = 1;
  app->m_TemplatePath = QString::fromStdString(path);
  Frame().FileNewQuiet();
  ASSERT_EQ(Doc().m_rooms.GetSize(), 1);
  EXPECT_EQ(Doc().m_rooms.GetAt(0)->m_strName, "Lounge");
}

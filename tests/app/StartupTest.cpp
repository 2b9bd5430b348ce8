// Start-up, the file commands of the main window, the settings and the single-instance rule.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <clocale>
#include <filesystem>

#include "AppUnderTest.h"
#include "DrawingFixtures.h"
#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "app/HelpView.h"
#include "app/KOVApp.h"
#include "app/SplitterFrame.h"
#include "model/KOVDoc.h"
#include "platform/core/FileIO.h"
#include "platform/core/Paths.h"
#include "platform/gui/Settings.h"
#include "view/KOVView.h"

namespace {

class Startup : public ::testing::Test, public AppUnderTest {
 protected:
  CSplitterFrame& Frame() { return *app->MainFrame(); }
  CKOVDoc& Doc() { return *app->Document(); }

  std::string WriteDrawing(const std::string& name) {
    const std::string path = temp.Path(name);
    WriteFileAtomically(path, DrawingBytes(FileVersion::v542));
    return path;
  }
};

// An environment variable set for the length of a test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value)
      : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name)) {
    qputenv(name, QByteArray::fromStdString(value));
  }
  ~ScopedVariable() {
    if (m_had)
      qputenv(m_name, m_previous);
    else
      qunsetenv(m_name);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* m_name;
  bool m_had;
  QByteArray m_previous;
};

}  // namespace

TEST_F(Startup, AnEmptySettingsStoreGivesTheDefaultsAndHiddenPanes) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(app->m_BackGroundBlack, 1);
  EXPECT_EQ(app->m_SingleInstance, 1);
  EXPECT_EQ(app->m_UnitsOfMeasure, 0);
  EXPECT_EQ(app->m_ConnectionType, 1);
  EXPECT_EQ(app->m_LayerFileName, "kov_standard.cat");
  EXPECT_DOUBLE_EQ(app->m_DefaultTextHeight, 0.15);
  ASSERT_NE(app->m_pDisto, nullptr);
  EXPECT_NE(dynamic_cast<CSocketDisto*>(app->m_pDisto.get()), nullptr);
  EXPECT_NE(dynamic_cast<CSocketInst*>(app->m_pInstrument.get()), nullptr);
  EXPECT_EQ(Frame().windowTitle(), "Untitled - KOV");
  for (int id = kCalculatorPaneId; id <= 113; ++id) {
    ASSERT_NE(Frame().Pane(id), nullptr) << id;
    EXPECT_FALSE(Frame().Pane(id)->isVisible()) << id;
  }
  ASSERT_NE(Frame().View(), nullptr);
  ASSERT_NE(Frame().HelpView(), nullptr);
  EXPECT_EQ(GetMainView(), Frame().View());
  // A new drawing gets the built-in layers.
  EXPECT_GE(Doc().m_layers.GetSize(), 12);
}

TEST_F(Startup, ConnectionTypesGiveTheirDeviceObjectsAndAnUnknownOneFallsBack) {
  struct Case {
    int type;
    bool serial;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{7, false}}) {
    Settings::Instance().WriteInt("Instrument Settings", "Connection Type", c.type);
    ASSERT_TRUE(Start());
    EXPECT_EQ(dynamic_cast<CSerialDisto*>(app->m_pDisto.get()) != nullptr, c.serial) << c.type;
    EXPECT_EQ(dynamic_cast<CSerialInst*>(app->m_pInstrument.get()) != nullptr, c.serial) << c.type;
    EXPECT_NE(app->m_pInstrument, nullptr);
    Stop();
  }
}

TEST_F(Startup, ADrawingNamedOnTheCommandLineOpensWithoutQuestions) {
  const std::string path = WriteDrawing("house.kov");
  prompts.Expect("No symbols are loaded");  // the drawing holds no symbol; nothing else is asked
  ASSERT_TRUE(Start({"kov", QString::fromStdString(path)}));
  EXPECT_EQ(Doc().GetPathName(), path);
  EXPECT_EQ(Doc().m_rooms.GetSize(), 1);
  EXPECT_EQ(Settings::Instance().RecentFiles(4).value(0), QString::fromStdString(path));
  EXPECT_EQ(Frame().windowTitle(), "house - KOV");
}

TEST_F(Startup, ADrawingNamedRelativeToTheStartingFolderOpensAndTheFolderStaysCurrent) {
  // The user starts the program from a folder other than the documents folder.
  const std::filesystem::path work = temp.Root() / "work";
  ASSERT_TRUE(MakeDirectories(work.string()));
  WriteFileAtomically((work / "house.kov").string(), DrawingBytes(FileVersion::v542));
  std::filesystem::current_path(work);  // the temporary folder puts the previous one back

  prompts.Expect("No symbols are loaded");
  ASSERT_TRUE(Start({"kov", "house.kov"}));
  EXPECT_EQ(Doc().GetPathName(), (work / "house.kov").string());
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), work));
  // Nor does a new drawing move it.
  Frame().FileNewQuiet();
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), work));
}

TEST_F(Startup, TheDocumentsFolderIsTheOneTheDesktopNamesOrElseHome) {
  // The desktop names the user's folders in the user's configuration, "$HOME" standing for home.
  const std::string home = temp.Path("home");
  ASSERT_TRUE(MakeDirectories(home));
  ASSERT_TRUE(MakeDirectories(temp.Path("xdg")));
  WriteFileAtomically(temp.Path("xdg/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  ScopedVariable homeVariable("HOME", home);
  ScopedVariable configVariable("XDG_CONFIG_HOME", temp.Path("xdg"));
  // Not how a desktop tells the folder: a stray variable of that name is not taken.
  ScopedVariable stray("XDG_DOCUMENTS_DIR", temp.Path("stray"));
  ASSERT_TRUE(MakeDirectories(temp.Path("stray")));

  const struct {
    bool folderMade;
    std::string documents;
  } cases[] = {{true, home + "/Papers"}, {false, home}};
  for (const auto& c : cases) {
    std::filesystem::remove(home + "/Papers");
    if (c.folderMade) {
      ASSERT_TRUE(MakeDirectories(home + "/Papers"));
    }
    ASSERT_TRUE(Start());
    OverrideUserFolders("");  // the test's own folder stands aside
    EXPECT_EQ(UserDocumentsFolder(), c.documents) << "folder made: " << c.folderMade;
    // and wins again once set.
    OverrideUserFolders(temp.Root().string());
    EXPECT_EQ(UserDocumentsFolder(), temp.Root().string());
    Stop();
  }
  SetUserDocumentsFolder("");
}

TEST_F(Startup, ADrawingThatCannotBeOpenedEndsTheStart) {
  prompts.ExpectAny();
  EXPECT_FALSE(Start({"kov", QString::fromStdString(temp.Path("missing.kov"))}));
  EXPECT_NE(prompts.shown.at(0).find("cannot be opened"), std::string::npos);
}

TEST_F(Startup, OpenSaveAndSaveAsThroughTheFileDialogs) {
  ASSERT_TRUE(Start());
  const std::string saved = temp.Path("plan.kov");
  Doc().SetModifiedFlag();
  prompts.ExpectFile(saved);
  ASSERT_TRUE(Frame().FileSave());  // no name yet: Save As
  EXPECT_TRUE(FileExists(saved));
  EXPECT_FALSE(Doc().IsModified());
  EXPECT_EQ(prompts.fileDialogs.back().filters, "KOV Files (*.kov)|*.kov|All Files (*.*)|*.*||");

  // A name typed without extension gets ".kov".
  prompts.ExpectFile(temp.Path("second"));
  ASSERT_TRUE(Frame().FileSaveAs());
  EXPECT_TRUE(FileExists(temp.Path("second.kov")));
  EXPECT_EQ(Settings::Instance().RecentFiles(4).value(0), QString::fromStdString(temp.Path("second.kov")));

  // Opening another drawing asks about the changes first; Cancel keeps everything.
  const std::string other = WriteDrawing("other.kov");
  Doc().SetModifiedFlag();
  prompts.Expect("Save changes to second.kov?", PromptResult::cancel);
  EXPECT_FALSE(Frame().FileOpen());
  EXPECT_EQ(Doc().GetPathName(), temp.Path("second.kov"));
  prompts.Expect("Save changes to second.kov?", PromptResult::no).ExpectFile(other).Expect("No symbols are loaded");
  ASSERT_TRUE(Frame().FileOpen());
  EXPECT_EQ(Doc().GetPathName(), other);
  EXPECT_EQ(Doc().m_rooms.GetAt(0)->m_strName, "Lounge");

  // A cancelled file dialog changes nothing. (Setting the view up for the opened drawing marks
  // it changed, so the question comes first.)
  prompts.Expect("Save changes to other.kov?", PromptResult::no).ExpectFile("");
  EXPECT_FALSE(Frame().FileOpen());
  EXPECT_EQ(Doc().GetPathName(), other);
}

TEST_F(Startup, ClosingAsksForTheDrawingFirstAndOnlyThenHidesThePanes) {
  ASSERT_TRUE(Start());
  Frame().m_pQuickSymbolPane->show();
  Doc().SetModifiedFlag();
  prompts.Expect("Save changes to Untitled?", PromptResult::cancel);
  EXPECT_FALSE(Frame().close());
  EXPECT_TRUE(Frame().isVisible());
  EXPECT_TRUE(Frame().m_pQuickSymbolPane->isVisible());  // Cancel leaves the panes as they were

  prompts.Expect("Save changes to Untitled?", PromptResult::no);
  EXPECT_TRUE(Frame().close());
  EXPECT_FALSE(Frame().m_pQuickSymbolPane->isVisible());
  // The quick-symbol pane was open: it comes back at the next start; the others never do.
  EXPECT_EQ(Settings::Instance().GetRawInt("Workspace/BasePane-104", "IsVisible", 0), 1);
  app.reset();
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Frame().m_pQuickSymbolPane->isVisible());
  EXPECT_FALSE(Frame().Pane(105)->isVisible());
}

TEST_F(Startup, SettingsKeepPointDecimalsUnderADecimalCommaLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous != nullptr ? previous : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  // The serial total station keeps its offset (the Bluetooth kind has none).
  Settings::Instance().WriteInt("Instrument Settings", "Connection Type", 0);
  ASSERT_TRUE(Start());
  app->m_DefaultTextHeight = 0.15;
  app->m_pInstrument->m_dOffset = 0.0123;
  app->SaveSettings();
  EXPECT_EQ(Settings::Instance().GetString("Operational Settings", "m_DefaultTextHeight", ""), "   0.150");
  // The offset is kept in hundred-thousandths, rounded (truncating 0.0123 * 100000 gives 1229).
  EXPECT_EQ(Settings::Instance().GetString("Instrument Settings", "Offset", ""), "1230");
  // "BlueTooth" and "Bluetooth" are one value.
  app->m_pInstrument->m_bBluetooth = 1;
  app->SaveSettings();
  EXPECT_EQ(Settings::Instance().GetInt("Instrument Settings", "BlueTooth", 0), 1);
  Stop();
  ASSERT_TRUE(Start());
  EXPECT_DOUBLE_EQ(app->m_DefaultTextHeight, 0.15);
  EXPECT_NEAR(app->m_pInstrument->m_dOffset, 0.0123, 1e-12);
  EXPECT_EQ(app->m_pInstrument->m_bBluetooth, 1);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(SingleInstance, ASecondProcessIsRefusedUnlessTheSettingAllowsIt) {
  TempFolder temp;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", QString::fromStdString(temp.Path("home")));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(temp.Path("config")));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(temp.Path("run")));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("KOV_NO_SPLASH", "1");
  env.insert("KOV_PROMPTS", "stderr");

  QProcess first;
  first.setProcessEnvironment(env);
  first.start(KOV_PROGRAM, {});
  ASSERT_TRUE(first.waitForStarted(10000));
  // Wait until the first instance holds its lock: it takes it as the process starts, before it
  // writes its settings file.
  QElapsedTimer started;
  started.start();
  while (!FileExists(temp.Path("config/KOV Software/KOV.ini")) && started.elapsed() < 10000) first.waitForReadyRead(50);
  ASSERT_TRUE(FileExists(temp.Path("config/KOV Software/KOV.ini")));

  QProcess second;
  second.setProcessEnvironment(env);
  second.start(KOV_PROGRAM, {});
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_NE(second.exitCode(), 0);
  EXPECT_TRUE(second.readAllStandardError().contains("You can only run 1 instance of this application."));

  // With "SingleInstance" 0 a second instance runs.
  {
    Settings::UseFolder(QString::fromStdString(temp.Path("config")));
    Settings::Instance().WriteInt("Operational Settings", "SingleInstance", 0);
    Settings::Instance().Sync();
    Settings::UseFolder({});
  }
  QProcess third;
  third.setProcessEnvironment(env);
  third.start(KOV_PROGRAM, {});
  ASSERT_TRUE(third.waitForStarted(10000));
  EXPECT_FALSE(third.waitForFinished(2000));  // still running
  third.kill();
  third.waitForFinished();
  first.kill();
  first.waitForFinished();
}

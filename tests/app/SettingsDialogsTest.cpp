// The document manager's file prompt with the automatic file name, and the settings and
// preferences dialogs with their ranges.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "TypeText.h"
#include "app/DocManager.h"
#include "app/KOVApp.h"
#include "app/SettingsDialogs.h"
#include "model/KOVDoc.h"
#include "platform/gui/Settings.h"
#include "ui/BaseDialog.h"

namespace {

// The settings section in which the naming dialog's five fields are kept.
const QString kOperational = "Operational Settings";

// Gives each test a program object whose settings live in a temporary folder, and scripted answers
// for its message boxes and file dialogs. No test reads or changes the settings of the person
// running it.
class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() {
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(temp.Path("run")));
    // The folder is switched before the program object is created, so whatever that object reads
    // from the settings comes from the test's folder.
    Settings::UseFolder(QString::fromStdString(temp.Path("config")));
    app = std::make_unique<CKOVApp>();
  }
  ~SettingsTest() override {
    // The program object goes first, while the settings still point to the temporary folder, so
    // nothing it might write can land elsewhere. The folder itself outlives this body, because
    // members are destroyed after it.
    app.reset();
    Settings::UseFolder({});
  }

  // Once the next modal dialog runs, hands it to `act` (which closes it); `seen` tells afterwards
  // whether one ran at all.
  void WhenTheNamingDialogOpens(std::function<void(CAutoFileNameDlg&)> act) {
    // Every call makes a new flag, and the timer's function holds its own share of it. A watch
    // that fires late can then neither touch a destroyed flag nor mark the one of a later call.
    seen = std::make_shared<bool>(false);
    // A modal dialog blocks its caller in an event loop of its own. A timer of 0 ms fires in that
    // loop, so this must be called before the code that opens the dialog.
    QTimer::singleShot(0, [act, seen = seen]() {
      // The cast yields null when no modal dialog is active or it is of another class. Then `act`
      // is not run and the flag stays false.
      if (auto* dialog = qobject_cast<CAutoFileNameDlg*>(QApplication::activeModalWidget())) {
        *seen = true;
        act(*dialog);
      }
    });
  }

  static void Press(QDialog& dialog, QDialogButtonBox::StandardButton which) {
    // Clicks the real button, so the dialog's own handling of OK or Cancel runs. The dialog must
    // have a button box with that button.
    dialog.findChild<QDialogButtonBox*>()->button(which)->click();
  }

  // Declared first and therefore destroyed last, after the program object that uses its paths.
  TempFolder temp;
  ScriptedPrompts prompts;
  std::unique_ptr<CKOVApp> app;
  std::shared_ptr<bool> seen;
};

}  // namespace

// Saving runs two dialogs in turn: the naming dialog composes a proposal, then the file dialog
// starts with it. The final name is the one the file dialog returns.
TEST_F(SettingsTest, SavingNamesTheDrawingAfterItsJobAndKeepsTheFields) {
  app->m_UseFileNamingDlg = 1;
  CDocManagerEx manager(app.get());
  // Both answers are prepared up front, since DoPromptFileName returns only after both dialogs are
  // closed.
  prompts.ExpectFile("/plans/J12_B_1");
  WhenTheNamingDialogOpens([](CAutoFileNameDlg& dialog) {
    EXPECT_EQ(dialog.NameBox()->text(), ".kov");  // nothing stored yet
    dialog.JobEdit()->setText("J12");
    dialog.BuildingEdit()->setText("B");
    dialog.FloorCombo()->setEditText("1");
    // The name follows the fields while they are edited. The empty site and user fields leave no
    // underscore behind: J12, B and 1 give "J12_B_1".
    EXPECT_EQ(dialog.NameBox()->text(), "J12_B_1.kov");
    Press(dialog, QDialogButtonBox::Ok);
  });

  // The string is passed by reference: it goes in as the proposed name and comes out as the chosen
  // path.
  std::string name = "Untitled";
  ASSERT_TRUE(manager.DoPromptFileName(name, "Save As", CDocManagerEx::kSaveFlags, false));
  EXPECT_TRUE(*seen);
  ASSERT_EQ(prompts.fileDialogs.size(), 1u);
  const FileDialogRequest& request = prompts.fileDialogs[0];
  EXPECT_FALSE(request.open);
  EXPECT_EQ(request.title, "Save As");
  // The naming dialog shows the name with ".kov", but the file dialog gets it without; the
  // extension travels separately as the default one.
  EXPECT_EQ(request.fileName, "J12_B_1");
  EXPECT_EQ(request.filters, "KOV Files (*.kov)|*.kov|All Files (*.*)|*.*||");
  EXPECT_EQ(request.defaultExtension, "kov");
  EXPECT_EQ(name, "/plans/J12_B_1.kov");  // typed without extension: the drawing's is added

  Settings& settings = Settings::Instance();
  // The default "?" would come back for a key that was never written. An empty result for the site
  // and user fields therefore proves that empty fields are stored too, replacing older values.
  EXPECT_EQ(settings.GetString(kOperational, "JobNumber", "?"), "J12");
  EXPECT_EQ(settings.GetString(kOperational, "SiteName", "?"), "");
  EXPECT_EQ(settings.GetString(kOperational, "BuildingName", "?"), "B");
  EXPECT_EQ(settings.GetString(kOperational, "FloorName", "?"), "1");
  EXPECT_EQ(settings.GetString(kOperational, "UserField", "?"), "");
}

// Follows umlauts from the keyboard through the Qt strings of the dialog to the std::string of the
// file dialog and back into the settings. A conversion through a narrower character set on any of
// these steps would change them.
TEST_F(SettingsTest, ANameTypedOutsideAsciiReachesTheFileDialogAsTheFileSystemSpellsIt) {
  app->m_UseFileNamingDlg = 1;
  CDocManagerEx manager(app.get());
  prompts.ExpectFile("/Pläne/Küche_Süd.kov");
  WhenTheNamingDialogOpens([](CAutoFileNameDlg& dialog) {
    // Typing adds to what is in the field, so it is emptied first.
    dialog.JobEdit()->clear();
    TypeText(dialog.JobEdit(), "Küche");
    TypeText(dialog.SiteEdit(), "Süd");
    EXPECT_EQ(dialog.NameBox()->text(), "Küche_Süd.kov");
    Press(dialog, QDialogButtonBox::Ok);
  });
  std::string name = "Untitled";
  ASSERT_TRUE(manager.DoPromptFileName(name, "Save As", CDocManagerEx::kSaveFlags, false));
  ASSERT_EQ(prompts.fileDialogs.size(), 1u);
  EXPECT_EQ(prompts.fileDialogs[0].fileName, "Küche_Süd");
  // The answer already ends in ".kov", so no second extension is added.
  EXPECT_EQ(name, "/Pläne/Küche_Süd.kov");
  EXPECT_EQ(Settings::Instance().GetString(kOperational, "JobNumber", "?"), "Küche");
}

TEST_F(SettingsTest, TheNamingDialogOpensOnTheStoredFieldsAndCancelKeepsTheProposedName) {
  app->m_UseFileNamingDlg = 1;
  Settings& settings = Settings::Instance();
  // Written before the dialog opens, as the dialog takes its starting fields from the settings.
  settings.WriteString(kOperational, "JobNumber", "1234");
  settings.WriteString(kOperational, "BuildingName", "B2");
  settings.WriteString(kOperational, "FloorName", "Level 1");
  CDocManagerEx manager(app.get());
  prompts.ExpectFile("");  // the save dialog cancelled as well
  WhenTheNamingDialogOpens([](CAutoFileNameDlg& dialog) {
    EXPECT_EQ(dialog.NameBox()->text(), "1234_B2_Level 1.kov");
    // This edit is there to be thrown away: after Cancel, "9999" must appear neither in the
    // proposed name nor in the settings.
    dialog.JobEdit()->setText("9999");
    Press(dialog, QDialogButtonBox::Cancel);
  });

  std::string name = "Untitled";
  // False comes from the cancelled file dialog. Cancelling the naming dialog alone does not end
  // the save: the file dialog still follows, with the name that was passed in.
  EXPECT_FALSE(manager.DoPromptFileName(name, "Save As", CDocManagerEx::kSaveFlags, false));
  EXPECT_TRUE(*seen);
  ASSERT_EQ(prompts.fileDialogs.size(), 1u);
  EXPECT_EQ(prompts.fileDialogs[0].fileName, "Untitled");
  EXPECT_EQ(name, "Untitled");
  EXPECT_EQ(settings.GetString(kOperational, "JobNumber", ""), "1234");  // nothing written
}

// The naming dialog needs three things together: the setting on, saving rather than opening, and
// exactly the save flags. Each row breaks the condition in its own way.
TEST_F(SettingsTest, NoNamingDialogWhenOpeningOrWhenTheSettingIsOff) {
  struct Case {
    const char* what;
    int useNaming;
    unsigned flags;
    bool open;
  };
  // The last row saves with the setting on, but one additional flag is enough to skip the naming
  // dialog, so the flags are compared as a whole and not tested for single bits.
  const Case cases[] = {
      {"setting off", 0, CDocManagerEx::kSaveFlags, false},
      {"opening", 1, CDocManagerEx::kHideReadOnly | CDocManagerEx::kFileMustExist, true},
      {"other flags", 1, CDocManagerEx::kSaveFlags | CDocManagerEx::kOverwritePrompt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->m_UseFileNamingDlg = c.useNaming;
    CDocManagerEx manager(app.get());
    prompts.ExpectFile("/plans/a.kov");
    // Should the dialog appear after all, it is closed at once, so the test fails on the flag
    // instead of hanging in the dialog.
    WhenTheNamingDialogOpens([](CAutoFileNameDlg& dialog) { dialog.reject(); });
    std::string name = "Untitled";
    EXPECT_TRUE(manager.DoPromptFileName(name, "Open", c.flags, c.open));
    QCoreApplication::processEvents();  // the watch runs now if no dialog ran before
    EXPECT_FALSE(*seen);
    EXPECT_EQ(name, "/plans/a.kov");
    // The recorded requests pile up over the rows, so the last one belongs to this row.
    EXPECT_EQ(prompts.fileDialogs.back().open, c.open);
  }
}

// The job comes first even when empty, and every further field that is not empty adds an
// underscore and its text. An empty job with site "A" thus gives "_A", and five empty fields give
// an empty name. No extension is added here.
TEST(AutoFileName, ComposesJobThenEachFieldThatIsNotEmpty) {
  struct Case {
    const char *job, *site, *building, *floor, *user, *name;
  };
  const Case cases[] = {
      {"J12", "", "B", "1", "", "J12_B_1"},
      {"1234", "", "B2", "Level 1", "", "1234_B2_Level 1"},
      {"", "", "", "", "", ""},
      {"", "A", "", "", "", "_A"},
      {"J", "S", "B", "F", "U", "J_S_B_F_U"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CAutoFileNameDlg::ComposeName(c.job, c.site, c.building, c.floor, c.user), c.name);

  CAutoFileNameDlg dialog;
  // The list has to be there before the fields are set, because the floor is looked up in it.
  dialog.SetFloorList({"Ground", "Level 1", "Level 2"});
  // "level" matches without regard to case and as a beginning only: "Ground" is passed over and
  // "Level 1" is taken before "Level 2". The file name then uses the list's spelling, not the text
  // passed in.
  dialog.SetFields("J", "", "", "level", "");
  EXPECT_EQ(dialog.FloorCombo()->currentIndex(), 1);  // the first floor beginning with the name
  EXPECT_EQ(dialog.m_strFileName, "J_Level 1");
}

// Tries both ends of the range, the numbers just outside it, and texts that are no number. Spaces
// around a number are accepted.
TEST_F(SettingsTest, TheBackupIntervalIsRefusedOutsideOneToOneHundredTwentyMinutes) {
  struct Case {
    const char* text;
    bool accepted;
  };
  const Case cases[] = {{"1", true},    {"120", true}, {" 45 ", true}, {"0", false},
                        {"121", false}, {"-5", false}, {"abc", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CFileSettingsDlg dialog(nullptr, nullptr, app.get());
    // Set before the dialog is shown, because showing it puts the fields into the controls. The 10
    // also serves as the value that a refused input must leave alone.
    dialog.m_nBackupInterval = 10;
    dialog.show();
    auto* edit = qobject_cast<QLineEdit*>(FindControl(&dialog, CFileSettingsDlg::kBackupIntervalEdit));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "10");
    edit->setText(c.text);
    // The message is announced only for refused texts, so each row states whether a message box is
    // due.
    if (!c.accepted) prompts.Expect("Please enter an integer between 1 and 120.");
    dialog.accept();
    // A refused OK leaves the dialog open for correction. Its result is then still Rejected, the
    // value a QDialog has before it is accepted.
    EXPECT_EQ(dialog.isVisible(), !c.accepted);
    EXPECT_EQ(dialog.result(), c.accepted ? QDialog::Accepted : QDialog::Rejected);
    // " 45 " ends up as 45, while "121" leaves the earlier 10 in the field.
    EXPECT_EQ(dialog.m_nBackupInterval, c.accepted ? static_cast<unsigned>(QString(c.text).trimmed().toInt()) : 10u);
  }
}

TEST_F(SettingsTest, UncheckingUseTemplateDisablesTheTemplateControlsAtOnce) {
  CFileSettingsDlg dialog(nullptr, nullptr, app.get());
  // With the box ticked from the start, the three template controls begin enabled, so the click
  // below has something to switch off.
  dialog.m_bUseTemplate = 1;
  dialog.m_strTemplateFile = "/plans/template.kov";
  dialog.show();
  QWidget* edit = FindControl(&dialog, CFileSettingsDlg::kTemplateFileEdit);
  QWidget* label = FindControl(&dialog, CFileSettingsDlg::kTemplateLabel);
  QWidget* browse = FindControl(&dialog, CFileSettingsDlg::kBrowseTemplateButton);
  for (QWidget* w : {edit, label, browse}) EXPECT_TRUE(w->isEnabled());

  qobject_cast<QCheckBox*>(FindControl(&dialog, CFileSettingsDlg::kUseTemplateCheck))->click();
  for (QWidget* w : {edit, label, browse}) EXPECT_FALSE(w->isEnabled());
  // The field follows the click directly; OK has not been pressed.
  EXPECT_EQ(dialog.m_bUseTemplate, 0);

  // A dialog with its default fields has the box unticked. The controls must be disabled on
  // opening too, not only after a click.
  CFileSettingsDlg unticked(nullptr, nullptr, app.get());
  unticked.show();
  EXPECT_FALSE(FindControl(&unticked, CFileSettingsDlg::kTemplateFileEdit)->isEnabled());
}

// Browsing acts on the document, the program object and the dialog at once. The modified flag is
// set on both outcomes, but the file name changes only when a file was chosen.
TEST_F(SettingsTest, BrowsingForFilesMarksTheDrawingModifiedEvenWhenCancelled) {
  CKOVDoc doc;
  CFileSettingsDlg dialog(nullptr, &doc, app.get());
  dialog.m_nBackupInterval = 10;
  dialog.show();
  auto* interval = qobject_cast<QLineEdit*>(FindControl(&dialog, CFileSettingsDlg::kBackupIntervalEdit));
  interval->setText("30");  // typed before browsing: must survive it

  // An empty answer plays a cancelled file dialog.
  prompts.ExpectFile("");
  qobject_cast<QPushButton*>(FindControl(&dialog, CFileSettingsDlg::kBrowseLayerButton))->click();
  EXPECT_TRUE(doc.IsModified());
  // After the cancel the program keeps its default layer file.
  EXPECT_EQ(app->m_LayerFileName, "kov_standard.cat");
  ASSERT_EQ(prompts.fileDialogs.size(), 1u);
  EXPECT_TRUE(prompts.fileDialogs[0].open);
  EXPECT_EQ(prompts.fileDialogs[0].defaultExtension, "cat");
  EXPECT_EQ(prompts.fileDialogs[0].filters, "Category Files (*.cat)|*.cat|All Files (*.*)|*.*||");

  // Cleared between the steps, otherwise the flag left by the previous browse would satisfy the
  // next check.
  doc.SetModifiedFlag(false);
  prompts.ExpectFile("/plans/site.cat");
  qobject_cast<QPushButton*>(FindControl(&dialog, CFileSettingsDlg::kBrowseLayerButton))->click();
  EXPECT_TRUE(doc.IsModified());
  // The chosen path must reach three places: the program object, the dialog's field and the
  // visible edit box.
  EXPECT_EQ(app->m_LayerFileName, "/plans/site.cat");
  EXPECT_EQ(dialog.m_strLayerFile, "/plans/site.cat");
  EXPECT_EQ(qobject_cast<QLineEdit*>(FindControl(&dialog, CFileSettingsDlg::kLayerFileEdit))->text(),
            "/plans/site.cat");
  // Showing the new path must not put the stored interval of 10 back over the typed 30, which has
  // not been confirmed with OK yet.
  EXPECT_EQ(interval->text(), "30");

  doc.SetModifiedFlag(false);
  qobject_cast<QCheckBox*>(FindControl(&dialog, CFileSettingsDlg::kUseTemplateCheck))->click();  // enables Browse
  prompts.ExpectFile("/plans/template.kov");
  qobject_cast<QPushButton*>(FindControl(&dialog, CFileSettingsDlg::kBrowseTemplateButton))->click();
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(dialog.m_strTemplateFile, "/plans/template.kov");
  EXPECT_EQ(prompts.fileDialogs.back().filters, "KOV Files (*.kov)|*.kov|All Files (*.*)|*.*||");
}

// One wrong control is enough to refuse the whole dialog. Each row edits a single control and
// leaves the others at valid values.
TEST_F(SettingsTest, PreferencesRefuseAGridSpacingThatIsNoNumberAboveZeroAndColumnsOutsideOneToFour) {
  struct Case {
    int control;
    const char* text;
    const char* message;  // null: accepted
  };
  const char* spacing = "Please enter a number greater than 0.";
  const char* columns = "Please enter an integer between 1 and 4.";
  // The whole text has to be a number, so "2.5x" is refused although it begins with one. Spacings
  // need only be above 0, with fractions allowed; the columns are tried at both ends, 1 and 4, and
  // just beyond, 0 and 5.
  const Case cases[] = {
      {COptionsDlg::kMajorGridEdit, "0", spacing},          {COptionsDlg::kMajorGridEdit, "-1", spacing},
      {COptionsDlg::kMajorGridEdit, "abc", spacing},        {COptionsDlg::kMajorGridEdit, "2.5x", spacing},
      {COptionsDlg::kMajorGridEdit, "", spacing},           {COptionsDlg::kMinorGridEdit, "0", spacing},
      {COptionsDlg::kMinorGridEdit, "-0.1", spacing},       {COptionsDlg::kMajorGridEdit, "0.5", nullptr},
      {COptionsDlg::kMinorGridEdit, "0.25", nullptr},       {COptionsDlg::kQuickSymbolColumnsEdit, "0", columns},
      {COptionsDlg::kQuickSymbolColumnsEdit, "5", columns}, {COptionsDlg::kQuickSymbolColumnsEdit, "x", columns},
      {COptionsDlg::kQuickSymbolColumnsEdit, "1", nullptr}, {COptionsDlg::kQuickSymbolColumnsEdit, "4", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.control << " \"" << c.text << '"');
    // A new dialog for each row, so a value accepted in one row cannot carry over to the next.
    COptionsDlg dialog;
    dialog.m_dMajorGridSpacing = 5.0;
    dialog.m_nQuickSymbolCols = 2;
    dialog.show();
    auto* edit = qobject_cast<QLineEdit*>(FindControl(&dialog, c.control));
    ASSERT_NE(edit, nullptr);
    edit->setText(c.text);
    if (c.message != nullptr) prompts.Expect(c.message);
    dialog.accept();
    EXPECT_EQ(dialog.isVisible(), c.message != nullptr);
    if (c.message != nullptr) {
      // Refused: the fields keep what the command gave them.
      EXPECT_EQ(dialog.m_dMajorGridSpacing, 5.0);
      // The test never sets the minor spacing, so 0.1 is its default. All three numbers are
      // checked on every refusal, which shows that no field is taken over when another one is
      // wrong.
      EXPECT_EQ(dialog.m_dMinorGridSpacing, 0.1);
      EXPECT_EQ(dialog.m_nQuickSymbolCols, 2);
    }
  }
}

// Takes the fields on a round trip: into the controls on show, changed by clicks, and back into
// the fields with OK.
TEST_F(SettingsTest, PreferencesShowAndReturnTheirFields) {
  COptionsDlg dialog;
  EXPECT_EQ(dialog.m_dMajorGridSpacing, 1.0);
  EXPECT_EQ(dialog.m_dMinorGridSpacing, 0.1);
  EXPECT_EQ(dialog.m_bShowPaths, 1);
  // The default of -1 is neither of the two backgrounds used below, 0 for black and 1 for white.
  EXPECT_EQ(dialog.m_nBackground, -1);
  dialog.m_dMajorGridSpacing = 5.0;
  dialog.m_nQuickSymbolCols = 3;
  dialog.m_nBackground = 0;
  dialog.m_bShowMidPoints = 1;
  // This value is checked only on the way out: the dialog must hand it back as it came.
  dialog.m_nReserved = 7;
  dialog.m_nToolbarLargeIcons = 1;
  dialog.show();
  // The number is shown in its shortest form, "5" for 5.0.
  EXPECT_EQ(qobject_cast<QLineEdit*>(FindControl(&dialog, COptionsDlg::kMajorGridEdit))->text(), "5");
  EXPECT_EQ(qobject_cast<QLineEdit*>(FindControl(&dialog, COptionsDlg::kMinorGridEdit))->text(), "0.1");
  EXPECT_TRUE(qobject_cast<QAbstractButton*>(FindControl(&dialog, COptionsDlg::kBlackRadio))->isChecked());
  EXPECT_TRUE(qobject_cast<QCheckBox*>(FindControl(&dialog, COptionsDlg::kShowMidPointsCheck))->isChecked());

  // Choosing white releases black, so the background goes from 0 to 1. Grid snap is switched on,
  // and show paths, which starts at 1, goes to 0.
  qobject_cast<QAbstractButton*>(FindControl(&dialog, COptionsDlg::kWhiteRadio))->click();
  qobject_cast<QCheckBox*>(FindControl(&dialog, COptionsDlg::kGridSnapCheck))->click();
  qobject_cast<QCheckBox*>(FindControl(&dialog, COptionsDlg::kShowPathsCheck))->click();
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_nBackground, 1);
  EXPECT_EQ(dialog.m_bGridSnap, 1);
  EXPECT_EQ(dialog.m_bShowPaths, 0);
  // The fields left alone keep the values set before the dialog was shown, not their defaults.
  EXPECT_EQ(dialog.m_bShowMidPoints, 1);
  EXPECT_EQ(dialog.m_nQuickSymbolCols, 3);
  EXPECT_EQ(dialog.m_nReserved, 7);
  EXPECT_EQ(dialog.m_nToolbarLargeIcons, 1);
}

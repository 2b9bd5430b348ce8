// The "Symbol Manager" in the running program, opened by its command over a library read from
// the symbol folder: edits that outlive repaints, a folder that cannot be written, a new symbol
// made from a shown one, and the document, the view's codes and the ribbon's gallery following
// each Apply.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../SymbolFolderFaults.h"
#include "AppUnderTest.h"
#include "SymbolShapes.h"
#include "app/RibbonLayout.h"
#include "app/SplitterFrame.h"
#include "exchange/dialogs/SymbolDxfSettingsDlg.h"
#include "library/dialogs/SymbolManagerDlg.h"
#include "model/AttributeData.h"
#include "model/KOVDoc.h"
#include "model/Symbol.h"
#include "platform/core/FileIO.h"
#include "platform/gui/ProgramText.h"
#include "platform/gui/Ribbon.h"
#include "view/CommandIds.h"
#include "view/KOVView.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLengthRow = 1;  // the rows: Placement, Length, Width, Offset, Base Height, Top Height

void WriteSymbolFile(const fs::path& file, const std::string& name, const std::string& distoCode) {
  CSymbol s;
  s.m_strName = name;
  s.m_strLayerName = "WALLS";
  s.m_nLayerId = 1;
  s.m_strDistoCode = distoCode;
  s.m_dNativeLength = 0.9;
  s.m_dNativeWidth = 0.1;
  s.m_dX2 = 0.9;
  AddLine(s, 0.0, 0.0, 0.9, 0.0);
  std::ofstream(file, std::ios::binary) << SymbolFileBytes(s);
}

CSymbol ReadBack(const fs::path& file) {
  CSymbol s;
  ReadSymbolFileBytes(ReadWholeFile(file.string()), s);
  return s;
}

class SymbolManagerDlgTest : public ::testing::Test, public AppUnderTest {
 protected:
  void SetUp() override {
    folder = CKOVDoc::GetAppDataFolder() + "/Symbols";
    fs::create_directories(folder);
    WriteSymbolFile(folder / "DOOR.SML", "DOOR", "D1");
    WriteSymbolFile(folder / "WIN.SML", "WIN", "");
    ASSERT_TRUE(Start());
    frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    view = frame->View();
    doc = view->GetDocument();
    ASSERT_EQ(doc->m_symbols.GetSize(), 2);
  }

  // Runs the command with the box acting as the surveyor does; false when no box opened.
  bool RunManager(const std::function<void(CSymbolManager&)>& act) {
    bool opened = false;
    // A box that never opens leaves no call behind into this frame.
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
      auto* box = qobject_cast<CSymbolManager*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      opened = true;
      act(*box);
      if (box->isVisible()) box->reject();  // never leave a test waiting on a box
    });
    frame->Commands().Execute(ID_SYMBOLMANAGER);
    return opened;
  }

  // The symbol gallery's items on the ribbon.
  int GalleryCount() const {
    auto* gallery = dynamic_cast<CRibbonGalleryBtn*>(
        frame->Ribbon()->GetElement(kRibbonSymbolCategory, kRibbonSymbolGalleryPanel, 0));
    return gallery != nullptr ? gallery->GetCount() : -1;
  }

  fs::path folder;
  CSplitterFrame* frame = nullptr;
  CKOVView* view = nullptr;
  CKOVDoc* doc = nullptr;
};

void Click(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
}

// Repaints and refreshes of every kind reach the box between edit and Apply.
void RepaintEveryWay(CSymbolManager& box) {
  box.repaint();
  box.update();
  box.hide();
  box.show();
  QApplication::processEvents();
}

TEST_F(SymbolManagerDlgTest, EditsSurviveRepaintsAndApplyWritesThem) {
  ASSERT_TRUE(RunManager([&](CSymbolManager& box) {
    EXPECT_EQ(box.windowTitle(), "Symbol Manager");
    EXPECT_EQ(box.SymbolBox()->currentText(), "DOOR");
    EXPECT_EQ(box.LayerBox()->currentText(), "WALLS");
    Click(box.FieldCheck(kLengthRow));
    Click(box.QuickCheck());
    RepaintEveryWay(box);
    // Choosing a layer refreshes the box too: the edits stay.
    const int doors = box.LayerBox()->findText("TEXT");
    ASSERT_GE(doors, 0);
    box.LayerBox()->setCurrentIndex(doors);
    emit box.LayerBox()->activated(doors);
    RepaintEveryWay(box);
    EXPECT_FALSE(box.FieldCheck(kLengthRow)->isChecked());
    EXPECT_TRUE(box.QuickCheck()->isChecked());
    Click(box.ApplyButton());
    EXPECT_TRUE(box.isVisible());  // Apply leaves the box open
  }));
  const CSymbol& door = *doc->m_symbols.GetAt(0);
  EXPECT_EQ(door.m_strFieldCode, "101111");
  EXPECT_EQ(door.m_strLayerName, "TEXT");
  EXPECT_EQ(door.m_bQuick, 1);
  const CSymbol file = ReadBack(folder / "DOOR.SML");
  EXPECT_EQ(file.m_strFieldCode, "101111");
  EXPECT_EQ(file.m_bQuick, 1);
  // A reading sent with the symbol's code places it.
  bool codeKnown = false;
  for (const CSymbolLookUp* pair : view->m_symbolLookUps)
    codeKnown = codeKnown || (pair->m_strFirst == "D1" && pair->m_strSecond == "DOOR");
  EXPECT_TRUE(codeKnown);
}

TEST_F(SymbolManagerDlgTest, QuickSymbolChangeRebuildsAnOpenPaletteAtOnce) {
  ASSERT_NE(view->m_panes.quickSymbol, nullptr);
  view->ShowToolPane(*view->m_panes.quickSymbol);
  ASSERT_TRUE(IsPaneOpen(view->m_panes.quickSymbol));
  view->m_panes.quickSymbol->LoadSymbols();
  const std::vector<CSymbol*>& palette = view->m_panes.quickSymbol->palette;
  ASSERT_TRUE(palette.empty());
  ASSERT_TRUE(RunManager([&](CSymbolManager& box) {
    Click(box.QuickCheck());
    Click(box.ApplyButton());
    // While the box is still open.
    ASSERT_EQ(palette.size(), 1u);
    EXPECT_EQ(palette[0]->m_strName, "DOOR");
  }));
}

TEST_F(SymbolManagerDlgTest, FolderThatCannotBeWrittenIsReportedAndTheEditsWait) {
  const std::string doorBytes = ReadWholeFile((folder / "DOOR.SML").string());
  for (SymbolFolderFault fault : {SymbolFolderFault::readOnly, SymbolFolderFault::gone}) {
    SCOPED_TRACE(FaultName(fault));
    ASSERT_TRUE(RunManager([&](CSymbolManager& box) {
      if (!BreakSymbolFolder(folder, fault)) {
        std::cout << "[ NOTE ] a read-only folder is writable for this user: not checked\n";
        return;
      }
      Click(box.FieldCheck(kLengthRow));
      prompts.ExpectAny();
      Click(box.ApplyButton());
      ASSERT_FALSE(prompts.shown.empty());
      EXPECT_NE(prompts.shown.back().find("DOOR.SML"), std::string::npos) << prompts.shown.back();
      // Still open with the edit shown and not applied.
      EXPECT_TRUE(box.isVisible());
      EXPECT_FALSE(box.FieldCheck(kLengthRow)->isChecked());
      EXPECT_EQ(doc->m_symbols.GetAt(0)->m_strFieldCode, "111111");
      MendSymbolFolder(folder, fault);
      EXPECT_EQ(ReadWholeFile((folder / "DOOR.SML").string()), doorBytes);
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
      // Once the folder takes files again the same edit goes through.
      Click(box.ApplyButton());
      EXPECT_EQ(ReadBack(folder / "DOOR.SML").m_strFieldCode, "101111");
      Click(box.FieldCheck(kLengthRow));
      Click(box.ApplyButton());
    }));
  }
}

TEST_F(SymbolManagerDlgTest, NewNameMakesASymbolWithAFileAndAGalleryItem) {
  const int before = GalleryCount();
  ASSERT_TRUE(RunManager([&](CSymbolManager& box) {
    box.SymbolBox()->lineEdit()->clear();
    QTest::keyClicks(box.SymbolBox()->lineEdit(), "door");
    EXPECT_EQ(box.SymbolBox()->currentText(), "DOOR");
    QTest::keyClicks(box.SymbolBox()->lineEdit(), "x");
    EXPECT_EQ(box.SymbolBox()->currentText(), "DOORX");
    Click(box.FieldCheck(kLengthRow));
    prompts.Expect("Make the new symbol \"DOORX\" from \"DOOR\"?", PromptResult::yes);
    Click(box.ApplyButton());
    EXPECT_GE(box.SymbolBox()->findText("DOORX"), 0);
  }));
  ASSERT_EQ(doc->m_symbols.GetSize(), 3);
  EXPECT_EQ(doc->m_symbols.GetAt(2)->m_strName, "DOORX");
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.insert(entry.path().filename().string());
  files.erase("DOOR.SML");
  files.erase("WIN.SML");
  ASSERT_EQ(files.size(), 1u);
  const CSymbol made = ReadBack(folder / *files.begin());
  EXPECT_EQ(made.m_strName, "DOORX");
  EXPECT_EQ(made.m_strFieldCode, "101111");
  EXPECT_EQ(ReadBack(folder / "DOOR.SML").m_strFieldCode, "111111");
  EXPECT_EQ(GalleryCount(), before + 1);
}

TEST_F(SymbolManagerDlgTest, DxfSettingsOpenForTheSymbolShown) {
  std::string opened;
  ASSERT_TRUE(RunManager([&](CSymbolManager& box) {
    box.SymbolBox()->lineEdit()->clear();
    QTest::keyClicks(box.SymbolBox()->lineEdit(), "win");
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
      auto* dxf = qobject_cast<CsymbolDxfSettings*>(QApplication::activeModalWidget());
      if (dxf == nullptr) return;
      opened = ToProgram(dxf->SymbolNameCombo()->currentText());
      dxf->reject();
    });
    Click(FindControl(&box, CSymbolManager::IDC_DXF_SETTINGS));
  }));
  EXPECT_EQ(opened, "WIN");
}

TEST_F(SymbolManagerDlgTest, EmptyLibraryIsReportedWithoutABox) {
  doc->m_symbols.DeleteAllElements();
  prompts.Expect("Error: No symbols loaded");
  EXPECT_FALSE(RunManager([](CSymbolManager&) {}));
}

TEST_F(SymbolManagerDlgTest, PreviewDrawsTheSymbolInTheBlackSquare) {
  ASSERT_TRUE(RunManager([&](CSymbolManager& box) {
    const QImage& preview = box.Preview();
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.pixelColor(10, 10), QColor(Qt::black));
    int white = 0;
    for (int y = 9; y < 84; ++y)
      for (int x = 9; x < 84; ++x) white += preview.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
    EXPECT_GT(white, 20);  // DOOR's line, 0.9 long, across the square
  }));
}

}  // namespace

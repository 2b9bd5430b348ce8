// The DXF export settings boxes driven through their widgets: what opens, what is refused, and
// what reaches the document, the user's settings, the writer and the symbol files.

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "ScriptedPrompts.h"
#include "TempFolder.h"
#include "exchange/SymbolDxfSettings.h"
#include "exchange/dialogs/AttributeSettingsDlg.h"
#include "exchange/dialogs/DxfBeamSettingsDlg.h"
#include "exchange/dialogs/FullDxfDialog.h"
#include "exchange/dialogs/SettingsDxfRegistry.h"
#include "exchange/dialogs/SymbolDxfSettingsDlg.h"
#include "model/KOVDoc.h"
#include "model/Symbol.h"
#include "platform/core/FileIO.h"
#include "platform/gui/Settings.h"
#include "ui/BaseDialog.h"
#include "ui/SharedControls.h"

namespace {

// Once the next modal box of type D runs, hands it to `act`, which must close it. The flag says
// afterwards whether it ran.
template <class D>
std::shared_ptr<bool> WhenOpens(std::function<void(D&)> act) {
  // The flag is shared because the timer's function runs after this one has returned, while the
  // caller reads it later still.
  auto seen = std::make_shared<bool>(false);
  // A zero timer fires as soon as an event loop runs, here the one the modal box starts. It must
  // therefore be armed before the call that opens the box, since that call does not return until
  // the box is closed.
  QTimer::singleShot(0, [act, seen]() {
    // When no modal box is open, or one of another type is, the flag stays false and `act` is not
    // called.
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    *seen = true;
    act(*dialog);
    if (dialog->isVisible()) dialog->reject();  // never leave a test waiting on a box
  });
  return seen;
}

// Controls 1 and 2 are the OK and Cancel buttons. Clicking them runs the box's own checks just as
// a user's click would, so OK may leave the box open.
void ClickOk(QDialog& dialog) {
  qobject_cast<QPushButton*>(FindControl(&dialog, 1))->click();
}

void ClickCancel(QDialog& dialog) {
  qobject_cast<QPushButton*>(FindControl(&dialog, 2))->click();
}

class DxfDialogsTest : public ::testing::Test {
 protected:
  // The user's settings are sent to a folder inside the temporary one, so each test starts with no
  // stored keys. The members already exist when this body runs, and the destructor undoes the
  // redirection before they go.
  DxfDialogsTest() { Settings::UseFolder(QString::fromStdString(temp.Path("config"))); }
  ~DxfDialogsTest() override { Settings::UseFolder({}); }

  CSymbol& AddSymbol(const std::string& name) {
    auto symbol = std::make_unique<CSymbol>();
    symbol->m_strName = name;
    // The reference is taken before the move, which empties the pointer. The symbol itself stays
    // where it is on the heap and belongs to the document from then on.
    CSymbol& added = *symbol;
    doc.m_symbols.Add(std::move(symbol));
    return added;
  }

  // Declared first, so the folder is there before the other members are built and outlives them.
  TempFolder temp;
  ScriptedPrompts prompts;
  CKOVDoc doc;
  // Reads the stored keys back. Tests pass defaults such as -1 or "?" that a box would not store,
  // so an absent key cannot pass for a saved one.
  SettingsDxfRegistry registry;
};

TEST_F(DxfDialogsTest, OkStoresTheFieldsAndTellsTheWriter) {
  doc.m_fCeilingTextSize = 0.15f;
  doc.m_fFloorTextSize = 0.35f;
  doc.m_b3DWalls = 1;
  auto seen = WhenOpens<CFullDxfDialog>([](CFullDxfDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Export DXF Settings");
    EXPECT_EQ(d.RoomBlockNameEdit()->text(), "A");  // never saved
    EXPECT_TRUE(d.RoomAsBlockCheck()->isChecked());
    EXPECT_TRUE(d.RoomBlockNameEdit()->isEnabled());
    EXPECT_EQ(d.CeilingSizeEdit()->text(), "0.15");
    // The spin counts steps of 0.05: 0.15 is 3 and 0.35 is 7. One step up gives 4, which the edit
    // shows as "0.20".
    EXPECT_EQ(d.CeilingSizeSpin()->value(), 3);
    EXPECT_EQ(d.FloorSizeSpin()->value(), 7);
    EXPECT_TRUE(d.WallsCheck()->isChecked());
    d.CeilingSizeSpin()->stepUp();
    EXPECT_EQ(d.CeilingSizeEdit()->text(), "0.20");
    d.RoomBlockNameEdit()->setText("My Room");
    d.WallsCheck()->setChecked(false);
    d.RoomAreasCheck()->setChecked(true);
    ClickOk(d);
  });
  DxfExportSettings out;
  // The call blocks until the handler armed above has pressed OK.
  ASSERT_TRUE(RunDxfExportSettings(nullptr, doc, out));
  EXPECT_TRUE(*seen);
  EXPECT_EQ(doc.m_strRoomBlockName, "My Room");  // the document keeps the blank
  EXPECT_FLOAT_EQ(doc.m_fCeilingTextSize, 0.2f);
  EXPECT_EQ(doc.m_b3DWalls, 0);
  EXPECT_EQ(doc.m_bRoomAreas, 1);
  // The writer gets its own copy of the name with the blank turned into an underscore.
  EXPECT_EQ(out.roomBlockName, "My_Room");
  EXPECT_EQ(out.roomAsBlock, 1);
  EXPECT_FLOAT_EQ(out.ceilingTextSize, 0.2f);
  EXPECT_FLOAT_EQ(out.floorLevelTextSize, 0.35f);
  EXPECT_EQ(out.walls3D, 0);
  EXPECT_EQ(out.roomAreas, 1);
  EXPECT_EQ(out.exportAttributes, 1);
  EXPECT_DOUBLE_EQ(out.beams.textHeight, 0.15);  // the writer's own default while absent
}

TEST_F(DxfDialogsTest, CancelChangesNothingAndRoomAsBlockIsOnAtEveryOpening) {
  doc.SetPathName("/plans/ABCDEFGHIJKLMNO.kov");
  auto cleared = WhenOpens<CFullDxfDialog>([](CFullDxfDialog& d) {
    // With no stored name the box offers the drawing's file name, cut to 12 characters: the 15
    // letters A to O end at L.
    EXPECT_EQ(d.RoomBlockNameEdit()->text(), "ABCDEFGHIJKL");
    d.RoomAsBlockCheck()->click();
    EXPECT_FALSE(d.RoomBlockNameEdit()->isEnabled());
    EXPECT_FALSE(d.RoomBlockNameLabel()->isEnabled());
    ClickOk(d);
  });
  DxfExportSettings out;
  ASSERT_TRUE(RunDxfExportSettings(nullptr, doc, out));
  EXPECT_EQ(out.roomAsBlock, 0);

  auto cancelled = WhenOpens<CFullDxfDialog>([](CFullDxfDialog& d) {
    // The first box was confirmed with this switch off, yet it opens checked again, so the choice
    // is not remembered with the document.
    EXPECT_TRUE(d.RoomAsBlockCheck()->isChecked());
    EXPECT_TRUE(d.RoomBlockNameEdit()->isEnabled());
    d.RoomBlockNameEdit()->setText("OTHER");
    d.WallsCheck()->setChecked(true);
    ClickCancel(d);
  });
  DxfExportSettings untouched;
  // A recognisable value shows that Cancel leaves the caller's settings alone rather than filling
  // them with defaults.
  untouched.roomBlockName = "unchanged";
  EXPECT_FALSE(RunDxfExportSettings(nullptr, doc, untouched));
  EXPECT_TRUE(*cleared && *cancelled);
  EXPECT_EQ(untouched.roomBlockName, "unchanged");
  // This name was stored by the first box's OK; "OTHER" from the cancelled one is gone.
  EXPECT_EQ(doc.m_strRoomBlockName, "ABCDEFGHIJKL");
  EXPECT_EQ(doc.m_b3DWalls, 0);
}

TEST_F(DxfDialogsTest, RefusedFieldsKeepTheBoxOpen) {
  const std::string range = "Enter a number between 0.05 and 5.";
  struct Case {
    QString ceiling, floor;
    std::string message;
  };
  // The sizes lie just outside either limit, one in each field, and the last case is no number at
  // all.
  const Case cases[] = {{"0.04", "0.15", range}, {"0.15", "5.01", range}, {"x", "0.15", "Enter a number."}};
  for (const Case& c : cases) {
    CFullDxfDialog d(doc);
    // The box is shown without its own event loop, so accept() returns at once and the test can
    // see whether it stayed open.
    d.show();
    d.CeilingSizeEdit()->setText(c.ceiling);
    d.FloorSizeEdit()->setText(c.floor);
    prompts.Expect(c.message);
    d.accept();
    EXPECT_TRUE(d.isVisible()) << c.message;
    EXPECT_NE(d.result(), QDialog::Accepted);
  }
  // A stored name over 12 characters is shown whole and refused.
  doc.m_strRoomBlockName = "THIRTEENCHARS";
  CFullDxfDialog d(doc);
  d.show();
  EXPECT_EQ(d.RoomBlockNameEdit()->text(), "THIRTEENCHARS");
  prompts.Expect("Enter no more than 12 characters.");
  d.accept();
  EXPECT_TRUE(d.isVisible());
  // Exactly 12 characters pass, so the limit is inclusive. The same box then accepts, which shows
  // that the refusal left it usable.
  d.RoomBlockNameEdit()->setText("TWELVECHARSX");
  d.accept();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.Fields().roomBlockName, "TWELVECHARSX");
}

TEST_F(DxfDialogsTest, AttributeSettingsPreviewAndStore) {
  doc.m_nAttributeDigits = 0;  // opens as 5
  doc.m_strBlockPrefix = "R";
  CFullDxfDialog full(doc);
  full.show();

  auto confirmed = WhenOpens<CAttributeSettingsDlg>([](CAttributeSettingsDlg& d) {
    EXPECT_TRUE(d.ExportAttributesBox()->isChecked());  // key absent
    EXPECT_TRUE(d.PrefixEdit()->isEnabled());
    EXPECT_EQ(d.DigitsEdit()->text(), "5");
    d.PrefixEdit()->setText("AB");
    struct Case {
      QString digits, preview;
    };
    // The preview is the prefix followed by as many zeros as there are digits: 3 gives "AB000".
    // Counts of 0, 12 and -1 add no zeros and leave the prefix alone.
    for (const Case& c : {Case{"3", "AB000"}, Case{"0", "AB"}, Case{"12", "AB"}, Case{"-1", "AB"}}) {
      d.DigitsEdit()->setText(c.digits);
      d.PreviewButton()->click();
      EXPECT_EQ(d.PreviewStatic()->text(), c.preview) << c.digits.toStdString();
    }
    d.ExportAttributesBox()->click();  // off: its controls follow
    for (const int id : CAttributeSettingsDlg::kLinkedControls) EXPECT_FALSE(FindControl(&d, id)->isEnabled()) << id;
    // Controls that are disabled still count. The 4 and the polyline tick are set after the export
    // box went off, and both reach the document on OK.
    d.DigitsEdit()->setText("4");
    d.PolylineCheck()->setChecked(true);
    ClickOk(d);
  });
  full.AttributeSettingsButton()->click();
  EXPECT_TRUE(*confirmed);
  // The export switch goes to the user's settings, while the prefix, the digits and the polyline
  // flag go to the document.
  EXPECT_EQ(registry.GetInt("Dxf_ExportAttributes", -1), 0);
  EXPECT_EQ(doc.m_strBlockPrefix, "AB");
  EXPECT_EQ(doc.m_nAttributeDigits, 4);
  EXPECT_EQ(doc.m_bIncludePolyline, 1);
  // The outer box has to pick up the new flag without being closed and opened again.
  EXPECT_EQ(full.Fields().attrPolylineWithRoom, 1);

  // Cancel after a preview leaves the document and the writer's flag as they were.
  auto cancelled = WhenOpens<CAttributeSettingsDlg>([](CAttributeSettingsDlg& d) {
    EXPECT_FALSE(d.ExportAttributesBox()->isChecked());
    EXPECT_FALSE(d.PrefixEdit()->isEnabled());
    d.PolylineCheck()->setChecked(false);
    d.PrefixEdit()->setText("ZZ");
    d.PreviewButton()->click();
    ClickCancel(d);
  });
  full.AttributeSettingsButton()->click();
  EXPECT_TRUE(*cancelled);
  EXPECT_EQ(doc.m_strBlockPrefix, "AB");
  EXPECT_EQ(full.Fields().attrPolylineWithRoom, 1);
  // The list the check box really drives must be as long as the constant list of ids, or the loop
  // over those ids would miss a control.
  EXPECT_EQ(full.Attributes().ExportAttributesBox()->LinkedControls().size(),
            std::size(CAttributeSettingsDlg::kLinkedControls));

  // A count that is no integer is refused.
  auto refused = WhenOpens<CAttributeSettingsDlg>([this](CAttributeSettingsDlg& d) {
    d.DigitsEdit()->setText("four");
    prompts.Expect("Enter an integer.");
    // OK is refused and the box stays open, so Cancel is needed to end it. The document then keeps
    // the 4 stored earlier.
    ClickOk(d);
    ClickCancel(d);
  });
  full.AttributeSettingsButton()->click();
  EXPECT_TRUE(*refused);
  EXPECT_EQ(doc.m_nAttributeDigits, 4);
}

TEST_F(DxfDialogsTest, BeamSettingsDefaultsAndStoredTextHeight) {
  CFullDxfDialog full(doc);
  full.show();
  auto first = WhenOpens<CDxfBeamSettingsDlg>([this](CDxfBeamSettingsDlg& d) {
    EXPECT_EQ(d.windowTitle(), "Beam Settings");
    EXPECT_TRUE(d.ExportHeightsBox()->isChecked());
    EXPECT_EQ(d.TextHeightEdit()->text(), "0.12");
    EXPECT_EQ(d.PrefixEdit()->text(), "BH ");
    EXPECT_EQ(d.SuffixEdit()->text(), "");
    EXPECT_EQ(d.PrecisionEdit()->text(), "2");
    EXPECT_FALSE(d.ReduceCheck()->isChecked());
    // A refused OK must leave the box open, so the same handler can correct the field and confirm
    // again.
    d.PrecisionEdit()->setText("two");
    prompts.Expect("Enter an integer.");
    ClickOk(d);
    EXPECT_TRUE(d.isVisible());
    d.PrecisionEdit()->setText("3");
    d.ExportHeightsBox()->click();
    for (const int id : CDxfBeamSettingsDlg::kLinkedControls) EXPECT_FALSE(FindControl(&d, id)->isEnabled()) << id;
    ClickOk(d);
  });
  full.BeamSettingsButton()->click();
  EXPECT_TRUE(*first);
  // The height is kept as text, eight characters wide with three decimals, so 0.12 gains three
  // leading blanks.
  EXPECT_EQ(registry.GetString("BeamDxf_TextHeight", ""), "   0.120");
  EXPECT_EQ(registry.GetInt("BeamDxf_ExportHeightFlag", -1), 0);
  EXPECT_EQ(registry.GetInt("BeamDxf_Precision", -1), 3);
  EXPECT_EQ(registry.GetString("BeamDxf_Prefix", "?"), "BH ");

  auto cancelled = WhenOpens<CDxfBeamSettingsDlg>([](CDxfBeamSettingsDlg& d) {
    // The switch was turned off and confirmed in the first box, so it is read back from the
    // settings here and its linked controls start disabled.
    EXPECT_FALSE(d.ExportHeightsBox()->isChecked());
    EXPECT_FALSE(d.PrefixEdit()->isEnabled());
    d.TextHeightEdit()->setText("0.5");
    ClickCancel(d);
  });
  full.BeamSettingsButton()->click();
  EXPECT_TRUE(*cancelled);
  EXPECT_EQ(registry.GetString("BeamDxf_TextHeight", ""), "   0.120");
}

TEST_F(DxfDialogsTest, BeamSettingsLabelsTakeTheUserToTheirFields) {
  CDxfBeamSettingsDlg d;
  d.show();
  d.activateWindow();
  // Focus and Alt shortcuts need an active window; without this wait the key presses below could
  // be lost.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  struct Case {
    int label;
    int field;
    Qt::Key mnemonic;  // Key_unknown: the letter is shared with "&Reduce to Floor Level"
  };
  const Case cases[] = {
      {CDxfBeamSettingsDlg::kPrefixLabel, CDxfBeamSettingsDlg::kPrefixEdit, Qt::Key_P},
      {CDxfBeamSettingsDlg::kSuffixLabel, CDxfBeamSettingsDlg::kSuffixEdit, Qt::Key_S},
      {CDxfBeamSettingsDlg::kTextHeightLabel, CDxfBeamSettingsDlg::kTextHeightEdit, Qt::Key_H},
      {CDxfBeamSettingsDlg::kPrecisionLabel, CDxfBeamSettingsDlg::kPrecisionEdit, Qt::Key_unknown},
  };
  for (const Case& c : cases) {
    auto* label = qobject_cast<QLabel*>(FindControl(&d, c.label));
    ASSERT_NE(label, nullptr);
    SCOPED_TRACE(label->text().toStdString());
    QWidget* field = FindControl(&d, c.field);
    EXPECT_EQ(label->buddy(), field);
    // A letter shared by two controls does not lead to a single field, so for this label just the
    // buddy link is checked.
    if (c.mnemonic == Qt::Key_unknown) continue;
    // Focus is moved away first, so that finding it in the field proves the key press put it
    // there.
    d.ExportHeightsBox()->setFocus();
    QTest::keyClick(&d, c.mnemonic, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), field);
  }
}

TEST_F(DxfDialogsTest, EditSettingsOpensTheFirstSymbolOnlyWhenThereIsOne) {
  {
    CFullDxfDialog full(doc);
    full.show();
    auto seen = WhenOpens<CsymbolDxfSettings>([](CsymbolDxfSettings& d) { d.reject(); });
    full.EditSettingsButton()->click();
    // No box opened, so the timer is still waiting. Running it now makes it find nothing; left
    // pending, it could catch the box opened later in this test.
    QApplication::processEvents();
    EXPECT_FALSE(*seen);
  }
  AddSymbol("WINDOW");
  AddSymbol("DOOR");
  CFullDxfDialog full(doc);
  full.show();
  auto seen = WhenOpens<CsymbolDxfSettings>([](CsymbolDxfSettings& d) {
    // The document's first symbol is chosen, not the first by name, which would be DOOR.
    EXPECT_EQ(d.SymbolNameCombo()->currentText(), "WINDOW");
    d.reject();
  });
  full.EditSettingsButton()->click();
  EXPECT_TRUE(*seen);
}

TEST_F(DxfDialogsTest, SymbolSettingsApplyWritesTheSymbolFile) {
  doc.LoadSymbols(0);  // the symbol folder, as at start-up
  CSymbol& door = AddSymbol("DOOR");
  // Odd values are planted on purpose: a flag of 2 and an unknown code must show as clear and
  // radio 0, and be normalised in the symbol only on Apply.
  door.m_dimensions[1].enabled = 2;
  door.m_strJustification = "ZZ";
  door.m_bUseSettings = 0;
  door.m_dTextHeight = 0.25;
  CSymbol& bath = AddSymbol("bath");
  bath.m_bUseSettings = 1;
  bath.m_strJustification = "MR";
  bath.m_bHeightsAsLevels = 1;
  AddSymbol("CHAIR");

  CsymbolDxfSettings d(doc, "DOOR");
  d.show();
  QStringList names;
  for (int i = 0; i < d.SymbolNameCombo()->count(); ++i) names << d.SymbolNameCombo()->itemText(i);
  // The names are sorted without regard to case; plain character order would put "bath" last.
  EXPECT_EQ(names, QStringList({"bath", "CHAIR", "DOOR"}));
  EXPECT_EQ(d.SymbolNameCombo()->currentText(), "DOOR");
  EXPECT_FALSE(d.Row(1).write->isChecked());
  EXPECT_EQ(d.Justification()->checkedId(), 0);
  EXPECT_EQ(d.HeightsAsLevels()->checkedId(), 1);
  EXPECT_EQ(d.TextHeightEdit()->text(), "0.25");
  // The symbol does not use its settings, so their controls are off. Apply and the name list have
  // to stay usable, or the user could neither store that choice nor reach another symbol.
  for (QWidget* w : d.SettingsControls()) EXPECT_FALSE(w->isEnabled());
  EXPECT_TRUE(d.ApplyButton()->isEnabled());
  EXPECT_TRUE(d.SymbolNameCombo()->isEnabled());

  // A refused precision stores nothing.
  d.Row(0).precision->setText("1.5");
  prompts.Expect("Enter an integer.");
  d.ApplyButton()->click();
  // All fields are checked before any is stored, so one bad precision leaves the symbol unchanged
  // and no file is written.
  EXPECT_EQ(door.m_strJustification, "ZZ");
  EXPECT_FALSE(FileExists(SymbolFolderPath() + "DOOR.SML"));

  d.Row(0).precision->setText("3");
  d.OffsetXEdit()->setText("dx");
  d.OffsetYEdit()->setText("dy");
  d.ApplyButton()->click();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(door.m_dimensions[1].enabled, 0);
  EXPECT_EQ(door.m_dimensions[0].precision, 3);
  EXPECT_EQ(door.m_strJustification, "AA");
  EXPECT_EQ(door.m_strTextOffsetX, "DX");
  EXPECT_EQ(door.m_strTextOffsetY, "dy");
  // The file is read into a new symbol to show that Apply wrote the normalised values to disk as
  // well as to memory.
  CSymbol stored;
  ReadSymbolFileBytes(ReadWholeFile(SymbolFolderPath() + "DOOR.SML"), stored);
  EXPECT_EQ(stored.m_strTextOffsetX, "DX");
  EXPECT_EQ(stored.m_dimensions[0].precision, 3);

  // Switching drops what was not applied; Cancel after Apply keeps what was.
  d.OffsetYEdit()->setText("lost");
  d.SymbolNameCombo()->setCurrentText("bath");
  // Button 8 is the radio for "MR", and id 0 below is "Yes" for heights as levels.
  EXPECT_TRUE(d.Justification()->button(8)->isChecked());
  EXPECT_EQ(d.HeightsAsLevels()->checkedId(), 0);
  for (QWidget* w : d.SettingsControls()) EXPECT_TRUE(w->isEnabled());
  // The click changes only the box. It is never applied, so the symbol still holds 1 at the end.
  d.UseSettingsCheck()->click();
  for (QWidget* w : d.SettingsControls()) EXPECT_FALSE(w->isEnabled());
  d.SymbolNameCombo()->setCurrentText("DOOR");
  // Coming back to DOOR loads its fields from the symbol again, so the text typed before the
  // switch is replaced by the applied one.
  EXPECT_EQ(d.OffsetYEdit()->text(), "dy");
  d.reject();
  EXPECT_EQ(door.m_strTextOffsetY, "dy");
  EXPECT_EQ(bath.m_bUseSettings, 1);
}

TEST_F(DxfDialogsTest, SymbolFileThatCannotBeWrittenKeepsTheSettingsInMemory) {
  // The folder does not exist, so the write must fail after the fields have been stored in the
  // symbol.
  doc.m_strSymbolFolder = temp.Path("no/such/folder/");
  CSymbol& door = AddSymbol("DOOR");
  CsymbolDxfSettings d(doc, "DOOR");
  d.show();
  d.SymbolTextEdit()->setText("Fire door");
  prompts.Expect("Error Writing File:\n\n\"DOOR.SML\"");
  d.ApplyButton()->click();
  // The failed write does not roll the symbol back: the new text stays in memory, and the box
  // stays open after the message.
  EXPECT_EQ(door.m_strSymbolText, "Fire door");
  EXPECT_TRUE(d.isVisible());
}

}  // namespace

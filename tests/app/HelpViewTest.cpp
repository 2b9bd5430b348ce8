// The left pane: the keypad's routing of keys, the entry field, the layer choice, and the status
// fields and colours as the user sees them.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QTimer>
#include <cstdlib>

#include "AppUnderTest.h"
#include "TempFolder.h"
#include "app/HelpView.h"
#include "app/KOVApp.h"
#include "app/SettingsDialogs.h"
#include "app/SplitterFrame.h"
#include "model/KOVDoc.h"
#include "platform/gui/CommandRegistry.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Settings.h"
#include "ui/BaseDialog.h"
#include "view/KOVView.h"

namespace {

// A dialog that records the messages it is sent.
class RecordingDialog : public QWidget, public MessageReceiver {
 public:
  std::intptr_t OnMessage(int message, std::uintptr_t wParam, std::intptr_t lParam, bool&) override {
    messages.push_back({message, wParam, lParam});
    return 0;
  }
  bool event(QEvent* e) override { return DispatchMessageEvent(this, e) || QWidget::event(e); }

  struct Received {
    int message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
  };
  std::vector<Received> messages;
};

class Keypad : public ::testing::Test, public AppUnderTest {
 protected:
  Keypad() {
    EXPECT_TRUE(Start());
    pane = app->MainFrame()->HelpView();
  }

  void Press(std::initializer_list<int> ids) {
    for (int id : ids) pane->PressKey(id);
    QCoreApplication::processEvents();
  }

  CHelpView* pane = nullptr;
};

constexpr int kOne = 1063, kFive = 1067, kSeven = 1069, kPoint = 1072, kSign = 1077, kLeft = 1074, kClear = 1075,
              kEnter = 1061;

}  // namespace

TEST_F(Keypad, WithoutAPaneKeysEditTheEntryField) {
  Press({kOne, kPoint, kFive, kSign});
  EXPECT_EQ(pane->EntryText(), "-1.5");
  EXPECT_TRUE(pane->IsTyping());
  Press({kSign});
  EXPECT_EQ(pane->EntryText(), "1.5");
  Press({kClear});
  EXPECT_EQ(pane->EntryText(), "");
  Press({kLeft});  // nothing to remove
  EXPECT_EQ(pane->EntryText(), "");
}

TEST_F(Keypad, KeysGoToTheVisiblePaneAndEnterCarriesItsOwnCode) {
  RecordingDialog calculator;
  app->MainFrame()->ShowCalculatorPane(&calculator, 228);
  Press({kSeven});
  ASSERT_EQ(calculator.messages.size(), 1u);
  EXPECT_EQ(calculator.messages[0].message, WM_KEYDOWN);
  EXPECT_EQ(calculator.messages[0].wParam, static_cast<std::uintptr_t>('7'));
  EXPECT_EQ(calculator.messages[0].lParam, 2);
  EXPECT_EQ(pane->EntryText(), "");
  app->MainFrame()->m_pCalculatorPane->DetachDialog();

  RecordingDialog dialog;
  app->MainFrame()->ShowDialogPane(app->MainFrame()->m_panes[4], &dialog, 181, 109);
  Press({kEnter});
  ASSERT_EQ(dialog.messages.size(), 1u);
  // The keypad's Enter is handed over as the code the dialogs leave alone, not as 13.
  EXPECT_EQ(dialog.messages[0].wParam, static_cast<std::uintptr_t>(kKeypadEnter));
  EXPECT_EQ(dialog.messages[0].lParam, 2);
  app->MainFrame()->m_panes[4]->DetachDialog();
}

TEST_F(Keypad, ALayerChosenWhileTheWallLengthPaneIsOpenGoesToTheSelectedWallOnly) {
  CKOVDoc& doc = *app->Document();
  CKOVView* view = app->MainFrame()->View();
  CRoom* room = doc.m_rooms.Add(std::make_unique<CRoom>(&doc));
  CRegion* region = room->m_regions.AddRegion(std::make_unique<CRegion>(room));
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}}) region->AddVertex(x, y);
  view->SetCurrentRegion(region);
  view->m_panes.wallLength->CreateWindow();
  pane->RefillLayers();
  auto* combo = pane->findChild<QComboBox*>("1035");
  ASSERT_NE(combo, nullptr);
  const int doors = combo->findText("STAIRS");
  ASSERT_GE(doors, 0);

  // No selected wall: nothing changes and nothing breaks.
  region->m_nSelectedItem = -1;
  emit combo->activated(doors);
  EXPECT_EQ(app->m_WallLayer, "WALLS");

  region->m_nSelectedItem = 2;
  emit combo->activated(doors);
  EXPECT_EQ(region->m_walls.GetAt(2)->m_nLayerId, doc.m_layers.GetAt(doors)->m_nId);
  EXPECT_EQ(app->m_WallLayer, "WALLS");  // the wall layer setting stays
  view->m_panes.wallLength->DestroyWindow();

  emit combo->activated(doors);
  EXPECT_EQ(app->m_WallLayer, "STAIRS");
  EXPECT_EQ(Settings::Instance().GetString("Operational Settings", "WallLayer", ""), "STAIRS");
}

TEST_F(Keypad, TheRefillAddsTheLayersEveryDrawingNeeds) {
  CKOVDoc& doc = *app->Document();
  doc.ClearCategories();
  doc.m_layers.AddCategory("WALLS", 5);
  pane->RequestLayerRefill();
  pane->RefillLayers();
  EXPECT_NE(doc.m_layers.FindIndexByName("GRID"), 0);
  EXPECT_EQ(doc.m_layers.GetAt(doc.m_layers.FindIndexByName("GRID"))->m_strName, "GRID");
  auto* combo = pane->findChild<QComboBox*>("1035");
  EXPECT_EQ(combo->count(), 5);
  EXPECT_EQ(combo->currentText(), "WALLS");
}

namespace {

QColor ToQColor(const Color& c) {
  return QColor(c.r, c.g, c.b);
}

int Distance(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Whether a pixel is nearer the text colour than the background colour (text is smoothed, so
// its edges lie between the two).
bool IsInk(QColor pixel, QColor text, QColor background) {
  return Distance(pixel, text) < Distance(pixel, background);
}

// The runs of pixel rows inside the rectangle that hold text: one per line of text shown.
int TextRowsIn(const QImage& image, const QRect& area, QColor text, QColor background) {
  int runs = 0;
  bool previous = false;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    bool ink = false;
    for (int x = area.left(); x <= area.right() && !ink; ++x) ink = IsInk(image.pixelColor(x, y), text, background);
    if (ink && !previous) ++runs;
    previous = ink;
  }
  return runs;
}

class LeftPane : public Keypad {
 protected:
  QWidget* Field(const char* id) const { return pane->findChild<QWidget*>(id); }

  // Lets the layouts settle, then pictures the widget as the screen shows it.
  static QImage Picture(QWidget* widget) {
    QCoreApplication::processEvents();
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Runs Preferences from its command; the dialog chooses the background and is confirmed.
  void ChooseBackgroundInPreferences(int radio) {
    QTimer::singleShot(0, [radio] {
      auto* dialog = qobject_cast<COptionsDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      qobject_cast<QAbstractButton*>(FindControl(dialog, radio))->click();
      dialog->accept();
    });
    ASSERT_TRUE(app->MainFrame()->Commands().Execute(ID_OPTIONS));
  }
};

}  // namespace

TEST_F(LeftPane, EveryLineOfAPromptIsShownInTheNarrowPane) {
  CKOVView* view = app->MainFrame()->View();
  ASSERT_LE(pane->width(), 140);  // the pane keeps its narrow width
  struct Case {
    int step;           // 0: the text below is shown as it is
    std::string text;   // for step 0
    QStringList lines;  // what the field holds, line by line
  };
  const Case cases[] = {
      {2, "", {"Drag the cursor to zoom", "<ESC> to end"}},
      {3, "", {"Hold the pointing device down", "  and drag the view"}},
      {49, "", {"Place walls", "<CTRL X> to END", "<ESC> to abandon"}},
      // Longer than any single line the pane could hold, and longer than 100 characters.
      {0,
       "Move the cursor to the room that contains the wall to which the first wall will be rotated\r\n"
       "<ENTER> when correct\r\n<ESC> to cancel",
       {"Move the cursor to the room that contains the wall to which the first wall will be rotated",
        "<ENTER> when correct", "<ESC> to cancel"}},
  };
  QWidget* prompt = Field("1027");
  ASSERT_NE(prompt, nullptr);
  const ColourTable& colours = view->Colours();
  for (const Case& c : cases) {
    if (c.step != 0)
      view->SetPrompt(c.step);
    else
      view->ShowPromptText(c.text);
    EXPECT_EQ(pane->PromptText().toStdString(), c.lines.join('\n').toStdString()) << c.step;
    const QImage picture = Picture(prompt);
    // Each line is drawn (a long line wraps onto more rows, never fewer).
    const QRect inside = prompt->contentsRect().adjusted(1, 1, -1, -1);
    EXPECT_GE(TextRowsIn(picture, inside, ToQColor(colours[7]), ToQColor(colours[15])), c.lines.size())
        << c.lines.join('|').toStdString();
    // Nothing of the text is cut off at the field's bottom edge.
    if (prompt->hasHeightForWidth()) {
      EXPECT_GE(prompt->height(), prompt->heightForWidth(prompt->width()));
    }
  }
}

TEST_F(LeftPane, TheModeNameOfAddStairsShowsOnItsSecondLine) {
  CKOVView* view = app->MainFrame()->View();
  view->SetMode(7);
  EXPECT_EQ(pane->ModeText().toStdString(), "\nAdd Stairs");
  QWidget* mode = Field("1028");
  ASSERT_NE(mode, nullptr);
  QCoreApplication::processEvents();
  EXPECT_GE(mode->contentsRect().height(), 2 * mode->fontMetrics().lineSpacing());
  view->SetMode(0);
}

TEST_F(LeftPane, PreferencesRecolourThePaneAtOnce) {
  CKOVView* view = app->MainFrame()->View();
  QWidget* prompt = Field("1027");
  auto* entry = pane->findChild<QWidget*>("1308");
  ASSERT_NE(entry, nullptr);
  pane->PressKey(1069);  // a "7" typed into the entry field
  pane->PressKey(1061);  // and taken: the field is idle again
  for (int radio : {COptionsDlg::kWhiteRadio, COptionsDlg::kBlackRadio}) {
    ChooseBackgroundInPreferences(radio);
    const ColourTable& colours = view->Colours();
    EXPECT_EQ(app->m_BackGroundBlack, radio == COptionsDlg::kBlackRadio ? 1 : 0);
    view->SetPrompt(2);  // the dialog entered the mode again, which cleared the prompt
    const QImage picture = Picture(prompt);
    const QRect inside = prompt->contentsRect().adjusted(1, 1, -1, -1);
    // The prompt takes the new background and prompt colour.
    EXPECT_EQ(picture.pixelColor(inside.right() - 1, inside.bottom() - 1).name().toStdString(),
              ToQColor(colours[15]).name().toStdString())
        << radio;
    EXPECT_GE(TextRowsIn(picture, inside, ToQColor(colours[7]), ToQColor(colours[15])), 2) << radio;
    // What was typed stays readable whichever the scheme.
    pane->SetEntryText("777");
    const QImage typed = Picture(entry);
    // Inside the field's frame: its ground at the right end, the digits at the left.
    const QColor idle = typed.pixelColor(entry->width() - 5, entry->height() / 2);
    int ink = 0;
    for (int y = 4; y < typed.height() - 4; ++y)
      for (int x = 4; x < typed.width() / 2; ++x) ink += Distance(typed.pixelColor(x, y), idle) > 300 ? 1 : 0;
    EXPECT_GT(ink, 10) << radio;
  }
}

TEST_F(LeftPane, TheLayerListOpensReadableWithEveryLayer) {
  auto* combo = pane->findChild<QComboBox*>("1035");
  ASSERT_NE(combo, nullptr);
  pane->RefillLayers();
  for (int radio : {COptionsDlg::kBlackRadio, COptionsDlg::kWhiteRadio}) {
    ChooseBackgroundInPreferences(radio);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    const QImage picture = Picture(list->viewport());
    const QColor text = list->palette().color(QPalette::Text);
    const QColor base = list->palette().color(QPalette::Base);
    // The list's own colours stand apart.
    EXPECT_GT(Distance(text, base), 300) << radio;
    // Every row that is shown holds its name in text that stands apart from the row's ground.
    int rows = 0;
    for (int row = 0; row < combo->count(); ++row) {
      const QRect item = list->visualRect(combo->model()->index(row, 0));
      const QRect rect = item.intersected(picture.rect());
      if (rect.height() < item.height() || row == list->currentIndex().row()) continue;
      ++rows;
      const QColor ground = picture.pixelColor(rect.right() - 2, rect.center().y());
      int ink = 0;
      // Right of the layer's colour swatch: the name.
      for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left() + combo->iconSize().width() + 6; x <= rect.right(); ++x)
          ink += Distance(picture.pixelColor(x, y), ground) > 300;
      EXPECT_GT(ink, 5) << radio << " " << combo->itemText(row).toStdString();
    }
    EXPECT_GE(rows, 3) << radio;
    combo->hidePopup();
  }
}

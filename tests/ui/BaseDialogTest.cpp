// The dialog base: keypad keys typed into the remembered field, the view's active dialog, and
// the shared controls (linked check box, highlighted list rows, picture recolouring).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "platform/gui/Messages.h"
#include "ui/BaseDialog.h"
#include "ui/SharedControls.h"

namespace {

// The pane's controls are remembered and looked up by these numbers, so they must differ from each
// other and from 4711, which the tests use for a control that does not exist.
constexpr int kLengthField = 1018;
constexpr int kWidthField = 1021;
constexpr int kButton = 1242;

// A pane with two fields and a button, remembering the first field.
class Pane : public CBaseDialog {
 public:
  explicit Pane(QWidget* parent = nullptr) : CBaseDialog(190, parent) {
    auto* layout = new QVBoxLayout(this);
    length = new QLineEdit(this);
    SetControlId(length, kLengthField);
    width = new QLineEdit(this);
    SetControlId(width, kWidthField);
    auto* button = new QPushButton("Add", this);
    SetControlId(button, kButton);
    layout->addWidget(length);
    layout->addWidget(width);
    layout->addWidget(button);
    // Keypad keys go to the length field until a test remembers another id.
    SetRememberedControl(kLengthField);
  }
  QLineEdit* length;
  QLineEdit* width;
};

// Posts a key as the keypad does and lets it arrive.
void PostKey(QObject* target, std::uintptr_t key, std::intptr_t lParam) {
  PostMessageTo(target, WM_KEYDOWN, key, lParam);
  // The posted key waits in the queue; without this the checks would run before the pane had seen
  // it.
  QCoreApplication::processEvents();
}

}  // namespace

// The mark for "none" is -1, because 0 is a real caret position.
TEST(BaseDialog, StartsWithoutARememberedFieldOrSelection) {
  CBaseDialog dialog;
  EXPECT_EQ(dialog.m_nSelStart, -1);
  EXPECT_EQ(dialog.m_nSelEnd, -1);
  EXPECT_EQ(dialog.m_nRememberedId, -1);
  EXPECT_EQ(dialog.RememberedEdit(), nullptr);
}

// The minus key toggles the sign of the whole number wherever the caret is: "3.5" with the caret
// at 3 becomes "-3.5" with it at 4, and the same key takes the sign off again. The caret moves
// with the text, but not below 0. Character 8 is backspace.
TEST(BaseDialog, InsertCharEditsAtTheSelectionAndPutsTheCaretBehindTheChange) {
  struct Case {
    const char* text;
    int selStart, selEnd;  // equal: the caret, no selection
    int character;
    const char* result;
    int caret;
  };
  const Case cases[] = {
      {"12", 2, 2, '5', "125", 3},       {"12", 0, 0, '5', "512", 1},
      {"123", 1, 2, '9', "193", 2},  // the selection is replaced
      {"3.5", 3, 3, '-', "-3.5", 4},     {"-3.5", 4, 4, '-', "3.5", 3},
      {"-3.5", 0, 0, '-', "3.5", 0},     {"12", 0, 2, '-', "-", 1},  // the selection goes, the sign comes
      {"123", 3, 3, 8, "12", 2},         {"123", 1, 1, 8, "23", 0},
      {"12", 0, 0, 8, "12", 0},                                    // nothing before the caret
      {"12345", 1, 3, 8, "145", 1},                                // the selection only, not one more character
      {"12345", 0, 3, 8, "45", 0},       {"123", 2, 2, 0, "", 0},  // 0 clears
      {"12", 2, 2, 13, "12", 2},                                   // a control key is no text
      {"12", 2, 2, 0xB0, "12\u00B0", 3},                           // an 8-bit character arrives as itself
  };
  Pane pane;
  // One pane serves all the cases, so each sets both text and caret or selection afresh.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" [" << c.selStart << ',' << c.selEnd << "] " << c.character);
    pane.length->setText(c.text);
    if (c.selStart == c.selEnd) {
      pane.length->setCursorPosition(c.selStart);
    } else {
      // Qt wants a start and a length here, so the case {1, 2} selects the one character at index
      // 1.
      pane.length->setSelection(c.selStart, c.selEnd - c.selStart);
    }
    pane.InsertChar(pane.length, c.character);
    // The expected text is UTF-8, in which the degree sign takes two bytes; reading it byte by
    // byte would give two characters.
    EXPECT_EQ(pane.length->text(), QString::fromUtf8(c.result));
    EXPECT_EQ(pane.length->cursorPosition(), c.caret);
    EXPECT_FALSE(pane.length->hasSelectedText());
    // The pane keeps the selection as it was before the edit, not the new caret: for "123" with 1
    // to 2 replaced by '9' the caret ends at 2, yet the kept start is still 1.
    EXPECT_EQ(pane.m_nSelStart, c.selStart);
    EXPECT_EQ(pane.m_nSelEnd, c.selEnd);
  }
}

// An lParam of 2 marks a key as the keypad's; the same '5' with 0 or 1 changes nothing. Even a
// marked key must be a character the field takes, so '?' and Tab are dropped.
TEST(BaseDialog, OnlyKeypadKeysReachTheRememberedField) {
  struct Case {
    std::uintptr_t key;
    std::intptr_t lParam;
    const char* result;
  };
  const Case cases[] = {
      {'5', 2, "125"},         {'5', 0, "12"},  // a real key press is the dialog's own business
      {'5', 1, "12"},          {VK_TAB, 2, "12"},
      {'?', 2, "12"},          {kKeypadEnter, 2, "12"},  // the keypad's Enter belongs to the pane ("ter": never a 't')
      {0x100 + '7', 2, "127"},                           // only the low byte is the character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " lParam " << c.lParam);
    // A new pane for each case keeps a wrongly accepted key from spoiling the cases after it.
    Pane pane;
    pane.length->setText("12");
    pane.length->setCursorPosition(2);
    PostKey(&pane, c.key, c.lParam);
    EXPECT_EQ(pane.length->text(), c.result);
    // The other field stays empty, so a key that was refused did not land there instead.
    EXPECT_EQ(pane.width->text(), "");
  }
}

TEST(BaseDialog, KeysGoNowhereWithoutARememberedEditField) {
  Pane pane;
  pane.length->setText("12");
  pane.SetRememberedControl(-1);
  PostKey(&pane, '5', 2);
  pane.SetRememberedControl(kButton);  // a button takes no characters
  PostKey(&pane, '5', 2);
  pane.SetRememberedControl(4711);  // no such control
  PostKey(&pane, '5', 2);
  // One check covers all three attempts, since any key let through to the length field would have
  // changed its text.
  EXPECT_EQ(pane.length->text(), "12");

  // The refused keys leave the pane working: once a real field is remembered, the next key arrives
  // there.
  pane.SetRememberedControl(kWidthField);
  PostKey(&pane, '8', 2);
  EXPECT_EQ(pane.width->text(), "8");
}

// Focus goes to the control after the remembered one, in the order length, width, button. It is
// read through focusWidget(), which tells the pane's own choice even when its window is not the
// active one.
TEST(BaseDialog, RestoreFocusMovesFromTheRememberedFieldToTheNextControl) {
  Pane pane;
  pane.show();
  pane.RestoreFocus();
  EXPECT_EQ(pane.focusWidget(), pane.width);
  pane.SetRememberedControl(kWidthField);
  pane.RestoreFocus();
  EXPECT_EQ(ControlId(pane.focusWidget()), kButton);
}

// The active dialog is shared by the whole program, so it is cleared before and after each test;
// otherwise one test's dialog would show up in the next.
class ActiveDialog : public ::testing::Test {
 protected:
  ActiveDialog() { SetActiveModelessDialog(nullptr); }
  ~ActiveDialog() override { SetActiveModelessDialog(nullptr); }

  // Sends the activation event straight to the dialog, so the tests need neither a shown window
  // nor a window manager.
  static void Activate(QWidget* dialog) {
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(dialog, &activate);
  }
};

TEST_F(ActiveDialog, TheLastActivatedDialogIsTheViewsAndDestroyingAnyClearsIt) {
  auto first = std::make_unique<Pane>();
  auto second = std::make_unique<Pane>();
  EXPECT_EQ(ActiveModelessDialog(), nullptr);
  Activate(first.get());
  EXPECT_EQ(ActiveModelessDialog(), first.get());
  EXPECT_TRUE(first->IsActiveDialog());
  Activate(second.get());
  EXPECT_EQ(ActiveModelessDialog(), second.get());

  first.reset();  // not the active one, and still the view forgets its dialog
  EXPECT_EQ(ActiveModelessDialog(), nullptr);
  // Destroying the first dialog has cleared the record, so the second is activated again to cover
  // the destruction of the dialog that is the active one.
  Activate(second.get());
  second.reset();
  EXPECT_EQ(ActiveModelessDialog(), nullptr);
}

TEST_F(ActiveDialog, AFieldOfADockedPaneTakingTheFocusActivatesThePane) {
  QWidget frame;
  auto* layout = new QVBoxLayout(&frame);
  // The frame owns the pane and deletes it at the end of the test.
  auto* pane = new Pane(&frame);
  // Plain widget flags make the pane a part of the frame; with a dialog's flags it would be a
  // window of its own despite its parent.
  pane->setWindowFlags(Qt::Widget);
  layout->addWidget(pane);
  frame.show();
  // Qt gives the keyboard focus only within the active window, so the frame must be active before
  // the field asks for it.
  QApplication::setActiveWindow(&frame);
  pane->width->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(ActiveModelessDialog(), pane);
}

TEST(AdvButton, TheCheckEnablesItsLinkedControls) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* box = new CEAdvButton("&Export Attributes", &dialog);
  auto* prefix = new QLineEdit(&dialog);
  SetControlId(prefix, 1100);
  auto* digits = new QLineEdit(&dialog);
  SetControlId(digits, 1101);
  auto* other = new QLineEdit(&dialog);
  SetControlId(other, 1102);
  // The casts give the braced list a single element type, which the loop cannot deduce from
  // different pointer types.
  for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(prefix), static_cast<QWidget*>(digits),
                     static_cast<QWidget*>(other)})
    layout->addWidget(w);
  box->AddLinkedControl(1100);
  box->AddLinkedControl(1101);
  box->AddLinkedControl(4711);  // not in the dialog: ignored

  EXPECT_EQ(box->GetCheck(), 0);
  // The box is already unticked, but setting the state explicitly is what must bring the linked
  // fields in line with it.
  box->SetCheck(0);
  EXPECT_FALSE(prefix->isEnabled());
  EXPECT_FALSE(digits->isEnabled());
  EXPECT_TRUE(other->isEnabled());

  box->click();  // the user ticks the box
  EXPECT_EQ(box->GetCheck(), 1);
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(prefix->isEnabled());
  EXPECT_TRUE(digits->isEnabled());

  // A second click must undo the first: the linked field follows the box in both directions.
  box->click();
  EXPECT_EQ(box->GetCheck(), 0);
  EXPECT_FALSE(prefix->isEnabled());
}

// Point i belongs to row i + 3, because three header rows come first: the points below are for
// Hall (3), Kitchen (4) and Bath (5), and Total (6) has none. The comparison is strict, so exactly
// 0.05 stays plain, and it uses the magnitude, so -0.06 and -0.08 count as beyond.
TEST(CustomList, RowsFromTheFourthLightUpWhenTheirPointPassesTheThreshold) {
  CCustomListCtrl list;
  list.resize(300, 200);
  for (const char* line : {"Last Adjusted Error", "Room Name X Y Area", "------", "Hall", "Kitchen", "Bath", "Total"})
    list.AddString(line);
  list.m_points.Add(0.0, -0.06, 0.03);  // beyond 0.05 in y
  list.m_points.Add(9.0, 0.05, 0.05);   // not beyond (x is not looked at)
  list.m_points.Add(0.0, 0.0, -0.08);   // beyond in z
  // Rows without a point (the total) never light up.

  for (int row = 0; row < list.count(); ++row) EXPECT_FALSE(list.IsRowHighlighted(row)) << row;
  // Up to here no row was lit although the points were there; highlighting needs a threshold
  // first.
  list.SetThreshold(0.05);
  const bool expected[] = {false, false, false, true, false, true, false};
  for (int row = 0; row < list.count(); ++row) EXPECT_EQ(list.IsRowHighlighted(row), expected[row]) << row;
  list.SetThreshold(-1.0);  // below every |y| and |z|, yet the header rows stay plain
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(list.IsRowHighlighted(row)) << row;
  // Back to the real threshold, so that the colours below match the expected rows above.
  list.SetThreshold(0.05);

  // On screen: the highlighted row on the hot-track colour, a selected row in the highlight
  // colour, the others plain. Looked at on the left edge of each row, away from the centred text.
  list.setCurrentRow(4);
  QImage image(list.size(), QImage::Format_RGB32);
  list.render(&image);
  const auto rowColour = [&](int row) {
    const QRect r = list.visualItemRect(list.item(row));
    // The row's rectangle is in viewport coordinates while the image shows the whole list with its
    // frame, so the point is mapped before the pixel is read.
    return QColor(image.pixel(list.viewport()->mapTo(&list, QPoint(r.left() + 2, r.center().y()))));
  };
  EXPECT_EQ(rowColour(3), CCustomListCtrl::HotTrackColour());
  EXPECT_EQ(rowColour(4), list.palette().color(QPalette::Highlight));
  EXPECT_EQ(rowColour(5), CCustomListCtrl::HotTrackColour());
  EXPECT_EQ(rowColour(6), list.palette().color(QPalette::Base));
  EXPECT_EQ(rowColour(0), list.palette().color(QPalette::Base));
  EXPECT_EQ(list.RowText(1), "Room Name X Y Area");

  // The points must go with the rows; left behind, they would light up rows of the next content.
  list.ResetContent();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.m_points.GetSize(), 0);
  EXPECT_FALSE(list.IsRowHighlighted(3));
}

// Only pure white counts as background. The blue pixel and the one at (254, 255, 255) keep their
// colours, which shows that the match is exact, with no tolerance.
TEST(Splash, ThePictureBackgroundTakesTheDialogColour) {
  QImage picture(6, 4, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixel(2, 1, qRgb(0, 0, 128));
  picture.setPixel(5, 3, qRgb(254, 255, 255));  // near white is not the background
  ReplaceBitmapBackground(picture, QColor(240, 240, 240));
  EXPECT_EQ(picture.pixel(0, 0), qRgb(240, 240, 240));
  EXPECT_EQ(picture.pixel(5, 0), qRgb(240, 240, 240));
  EXPECT_EQ(picture.pixel(2, 1), qRgb(0, 0, 128));
  EXPECT_EQ(picture.pixel(5, 3), qRgb(254, 255, 255));

  QImage none;
  ReplaceBitmapBackground(none, Qt::red);  // nothing to do, and no harm
  EXPECT_TRUE(none.isNull());

  CLoading splash;
  EXPECT_EQ(splash.m_strVersion, "6.0");
  auto* version = qobject_cast<QLabel*>(FindControl(&splash, CLoading::kVersionText));
  // The cast gives null for an absent control or one of another type, so the test stops here
  // rather than reading through it.
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->text(), "6.0");
  auto* date = qobject_cast<QLabel*>(FindControl(&splash, CLoading::kBuildDateText));
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->text(), __DATE__);
  // The corner of the splash's own picture already has the palette's button colour, so the
  // recolouring took place without a call from the test.
  EXPECT_EQ(QColor(splash.Picture().pixel(0, 0)), splash.palette().color(QPalette::Button));
}

TEST(WaitBox, CentresItselfOverItsOwner) {
  QWidget owner;
  // The owner gets its place and is shown before the box, which takes its position from it.
  owner.setGeometry(100, 100, 600, 400);
  owner.show();
  CMessage box("Please wait..", &owner);
  box.show();
  EXPECT_EQ(box.Text(), "Please wait..");
  // Sums the horizontal and vertical offsets of the two centres; a few pixels are allowed for
  // halving odd sizes and for window frames.
  EXPECT_LE((box.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 4);
}

// The first four cases close off one side after another: free on the right, then left, then below,
// then above. For the room from x = 800 to 1100 nothing fits on the right, so the 200 wide box
// starts at 800 - gap - 200.
TEST(BoxPlacement, TheBoxGoesBesideWhatItAsksAboutAndCoversNothingKeptClear) {
  constexpr int gap = BoxPlacement::kGap;
  // The area runs from x = 100 up to 1100, its left edge plus its width, and the expected
  // positions count from there; QRect::right() would say 1099.
  const QRect area(100, 0, 1000, 800);
  const QSize box(200, 100);
  struct Case {
    const char* what;
    QRect subject;
    std::vector<QRect> keepClear;
    QPoint expected;
  };
  const Case cases[] = {
      {"room with room to its right: at its right, level with its top", {300, 200, 300, 300}, {}, {600 + gap, 200}},
      {"room at the right edge: at its left", {800, 200, 300, 300}, {}, {800 - gap - 200, 200}},
      {"room across the width: below it", {100, 100, 1000, 300}, {}, {100, 400 + gap}},
      {"room across the width down to the bottom: above it", {100, 300, 1000, 500}, {}, {100, 300 - gap - 100}},
      {"right side taken by something kept clear: at the left",
       {400, 200, 200, 300},
       {{600, 0, 500, 800}},
       {400 - gap - 200, 200}},
      {"nothing asked about: the area's top-right corner", {}, {}, {1100 - gap - 200, gap}},
      {"top-right corner kept clear: the top-left one", {}, {{900, 0, 200, 200}}, {100 + gap, gap}},
      {"a room filling the area: where it covers the least (its right, slid inside)",
       {100, 0, 1000, 800},
       {},
       {1100 - 200, 0}},
  };
  for (const Case& c : cases) {
    BoxPlacement placement;
    placement.subject = c.subject;
    placement.keepClear = c.keepClear;
    placement.area = area;
    const QPoint at = placement.Place(box);
    EXPECT_EQ(at, c.expected) << c.what << ": " << at.x() << "," << at.y();
    const QRect shown(at, box);
    // Holds even when no free place exists: beside a room filling the area the box would start
    // past 1100, so it is slid back to 1100 - 200 = 900.
    EXPECT_TRUE(area.contains(shown)) << c.what;
    for (const QRect& clear : c.keepClear) {
      // Tested apart from the expected position, so a case whose expected point itself overlapped
      // a kept-clear rectangle would fail too.
      EXPECT_FALSE(shown.intersects(clear)) << c.what;
    }
  }
}

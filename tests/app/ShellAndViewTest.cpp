// The running program around the view: the keypad's Tab, Escape and Ctrl X, closing a docking
// pane through its dialog, the frame's commands enabled by the view's mode, and the left pane
// showing what the view's modes say.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include "AppUnderTest.h"
#include "app/HelpView.h"
#include "app/KOVApp.h"
#include "app/SplitterFrame.h"
#include "model/KOVDoc.h"
#include "ui/BaseDialog.h"
#include "view/KOVView.h"

namespace {

constexpr int kTab = 1079, kEscape = 1076, kCtrlX = 1060;
constexpr int kFirstField = 1018, kSecondField = 1021;

// A pane dialog with two fields; its cancel tells how it was closed.
class PaneDialog : public CBaseDialog {
 public:
  PaneDialog() : CBaseDialog(190, nullptr) {
    auto* layout = new QVBoxLayout(this);
    first = new QLineEdit(this);
    SetControlId(first, kFirstField);
    second = new QLineEdit(this);
    SetControlId(second, kSecondField);
    layout->addWidget(first);
    layout->addWidget(second);
    SetRememberedControl(kFirstField);
  }
  void reject() override {
    ++rejected;
    CBaseDialog::reject();
  }

  QLineEdit* first;
  QLineEdit* second;
  int rejected = 0;
};

class ShellAndView : public ProgramTest {
 protected:
  void ShowInPane(PaneDialog& dialog) { frame->ShowDialogPane(frame->m_panes[0], &dialog, 190, 105); }
};

}  // namespace

TEST_F(ShellAndView, TheKeypadsTabMovesThePaneDialogToItsNextControl) {
  PaneDialog dialog;
  ShowInPane(dialog);
  left->PressKey(kTab);
  EXPECT_EQ(dialog.focusWidget(), dialog.second);
  // From the last control it comes round to the first, without leaving the pane.
  dialog.SetRememberedControl(kSecondField);
  left->PressKey(kTab);
  EXPECT_EQ(dialog.focusWidget(), dialog.first);
  frame->m_panes[0]->DetachDialog();
}

TEST_F(ShellAndView, ThePanesCloseButtonAndTheKeypadsEscapeCloseTheDialogThroughItsOwnClose) {
  PaneDialog dialog;
  ShowInPane(dialog);
  frame->m_panes[0]->close();  // the pane's close button
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog.rejected, 1);
  EXPECT_FALSE(frame->m_panes[0]->isVisible());

  ShowInPane(dialog);
  left->PressKey(kEscape);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog.rejected, 2);
  frame->m_panes[0]->DetachDialog();
}

TEST_F(ShellAndView, FileCommandsAreEnabledOnlyWhereTheModesListsHaveThem) {
  CommandRegistry& commands = frame->Commands();
  EXPECT_TRUE(commands.StateOf(ID_FILE_NEW).enabled);
  EXPECT_TRUE(commands.StateOf(ID_FILE_OPEN).enabled);
  view->SetMode(kModeAddingRoom);
  EXPECT_FALSE(commands.StateOf(ID_FILE_NEW).enabled);
  EXPECT_FALSE(commands.StateOf(ID_FILE_OPEN).enabled);
  EXPECT_TRUE(commands.StateOf(ID_FILE_SAVE).enabled);
  EXPECT_TRUE(commands.StateOf(ID_OPTIONS).enabled);  // preferences stay in capture
  view->SetMode(kModeMatchAngle);
  EXPECT_FALSE(commands.StateOf(ID_FILE_SAVE).enabled);
  EXPECT_FALSE(commands.StateOf(IDC_SNAPGRID).enabled);
  // A disabled command does not run from its shortcut either.
  EXPECT_FALSE(commands.Execute(ID_FILE_NEW));
  view->SetMode(kModeReady);
  EXPECT_TRUE(commands.StateOf(ID_FILE_NEW).enabled);
  app->Document()->m_bGridSnap = 1;
  EXPECT_TRUE(commands.StateOf(IDC_SNAPGRID).checked);
}

TEST_F(ShellAndView, TheLeftPaneShowsTheModeAndPromptAndTheKeypadsCtrlXReachesTheView) {
  view->SetMode(kModeAdjustingRoom);
  EXPECT_EQ(left->ModeText(), "Adjusting room");
  EXPECT_EQ(left->PromptText(), "Select function from the menu\n<ESC> to end");

  // Ctrl X is the close-room command's key: the view runs the command (when there is one) and
  // does not take the X as a key of its own.
  int ran = 0;
  frame->Commands().Define(ID_ENDROOM_ATSTARTOFROOM, "At Start of the Room", [&ran] { ++ran; });
  view->SetMode(kModeAddingRoom);
  left->PressKey(kCtrlX);
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, 1);
  view->SetMode(kModeReady);
  frame->Commands().Define(ID_ENDROOM_ATSTARTOFROOM, "At Start of the Room", {});
}

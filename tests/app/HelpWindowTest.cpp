// Help: the pages go to the desktop's browser when there is one, and otherwise to the program's
// own help window, whose links lead from page to page; only pages that really are missing are
// reported missing.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTextBrowser>

#include "AppUnderTest.h"
#include "app/SplitterFrame.h"
#include "platform/core/FileIO.h"
#include "platform/gui/Help.h"
#include "platform/gui/HelpWindow.h"

namespace {

class HelpTest : public ::testing::Test, public AppUnderTest {
 protected:
  HelpTest() {
    // Two pages of our own, the first linking to the second.
    EXPECT_TRUE(MakeDirectories(temp.Path("help")));
    WriteFileAtomically(temp.Path("help/index.html"),
                        "<html><head><title>Contents</title></head><body><p>See <a href=\"second.html\">the second "
                        "page</a>.</p></body></html>");
    WriteFileAtomically(temp.Path("help/second.html"),
                        "<html><head><title>Second</title></head><body><p>The second page.</p></body></html>");
    SetHelpFolder(QString::fromStdString(temp.Path("help")));
    SetHelpOpener([this](const QString& path) {
      offered.push_back(path);
      return browser;
    });
    EXPECT_TRUE(Start());
  }
  ~HelpTest() override {
    delete CurrentHelpWindow();
    SetHelpOpener({});
    SetHelpFolder({});
  }

  // F1, as the user asks for help.
  void AskForHelp() { app->MainFrame()->Commands().ActionFor(ID_FILE_HELP_CONTENTS)->trigger(); }

  static void Key(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
  }

  bool browser = false;  // whether the desktop has a browser that takes the page
  std::vector<QString> offered;
};

}  // namespace

TEST_F(HelpTest, WithoutABrowserTheProgramsOwnWindowShowsThePagesAndFollowsTheirLinks) {
  AskForHelp();  // no message: the pages are there
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], QString::fromStdString(temp.Path("help/index.html")));
  HelpWindow* window = CurrentHelpWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  QTextBrowser* pages = window->Browser();
  EXPECT_EQ(pages->documentTitle(), "Contents");
  EXPECT_TRUE(window->windowTitle().contains("Contents"));

  // The link, reached and followed from the keyboard.
  Key(pages, Qt::Key_Tab);
  Key(pages, Qt::Key_Return);
  EXPECT_EQ(pages->documentTitle(), "Second");
  EXPECT_TRUE(pages->toPlainText().contains("The second page."));
  EXPECT_TRUE(window->windowTitle().contains("Second"));
  pages->backward();
  EXPECT_EQ(pages->documentTitle(), "Contents");

  // Asking again brings the same window back to the contents.
  pages->forward();
  AskForHelp();
  EXPECT_EQ(CurrentHelpWindow(), window);
  EXPECT_EQ(pages->documentTitle(), "Contents");
}

TEST_F(HelpTest, TheInstalledPagesOpenInTheProgramsOwnWindow) {
  SetHelpFolder({});
  AskForHelp();
  ASSERT_NE(CurrentHelpWindow(), nullptr);
  EXPECT_FALSE(CurrentHelpWindow()->Browser()->documentTitle().isEmpty());
  EXPECT_FALSE(CurrentHelpWindow()->Browser()->toPlainText().isEmpty());
}

TEST_F(HelpTest, WithABrowserThePageGoesToIt) {
  browser = true;
  AskForHelp();
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], QString::fromStdString(temp.Path("help/index.html")));
  EXPECT_EQ(CurrentHelpWindow(), nullptr);
}

TEST_F(HelpTest, OnlyMissingPagesAreSaidToBeMissing) {
  for (bool hasBrowser : {false, true}) {
    browser = hasBrowser;
    SetHelpFolder(QString::fromStdString(temp.Path("nowhere")));
    prompts.Expect("The help pages of KOV are missing from " + temp.Path("nowhere") + ".");
    AskForHelp();
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(CurrentHelpWindow(), nullptr);
  }
}

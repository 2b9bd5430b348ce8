// The program's icon (window and About box) and the Style menu's looks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <memory>
#include <set>

#include "AppUnderTest.h"
#include "app/KOVApp.h"
#include "app/SplitterFrame.h"
#include "platform/gui/Settings.h"

namespace {

// These tests check the icon and the looks by rendering them to images and comparing pixels,
// styles and palettes. Looks are switched by running their commands on the main frame, which
// changes the style and palette of the whole QApplication and stores the choice in the settings.
// Each test calls Start() in its body, after SetUp has saved the appearance that TearDown puts
// back.
constexpr int kAbout = 57664;
// A look's command id is also the value stored as "ApplicationLook".
constexpr int kLooks[] = {61220, 61221, 61222, 61223, 61224};

// Whether a picture holds more than one colour and some of it is opaque: a drawing, not an empty
// or failed rendering.
bool HasDrawing(const QImage& image) {
  std::set<QRgb> colours;
  bool opaque = false;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      colours.insert(pixel);
      opaque = opaque || qAlpha(pixel) == 255;
    }
  // Takes at least three distinct colours and one fully opaque pixel. A null image has no pixels
  // to visit and gives false.
  return opaque && colours.size() > 2;
}

class LooksAndIcon : public ::testing::Test, public AppUnderTest {
 protected:
  // The looks change the whole application: every test leaves it as it found it.
  void SetUp() override {
    // Kept by name, because QApplication deletes the style object that setStyle replaces.
    m_styleName = QApplication::style()->name();
    m_palette = QApplication::palette();
  }
  void TearDown() override {
    // The program is stopped before its style is exchanged. The palette goes back last, since
    // setting a style can alter it.
    Stop();
    QApplication::setStyle(QStyleFactory::create(m_styleName));
    QApplication::setPalette(m_palette);
  }

  CSplitterFrame& Frame() { return *app->MainFrame(); }

  // The ribbon as the screen shows it.
  QImage RibbonPicture() {
    // Pending repaints and layout changes are handled first, so the picture shows the look just
    // chosen.
    QCoreApplication::processEvents();
    return Frame().menuWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

 private:
  QString m_styleName;
  QPalette m_palette;
};

}  // namespace

TEST_F(LooksAndIcon, TheMainWindowCarriesTheProgramsIconAtEverySize) {
  ASSERT_TRUE(Start());
  const QIcon icon = Frame().windowIcon();
  ASSERT_FALSE(icon.isNull());
  // Drawn, not merely named: from a taskbar's 16 pixels to a launcher's 48.
  for (int size : {16, 32, 48}) EXPECT_TRUE(HasDrawing(icon.pixmap(size, size).toImage())) << size;
}

TEST_F(LooksAndIcon, TheAboutBoxShowsTheIcon) {
  ASSERT_TRUE(Start());
  auto seen = std::make_shared<bool>(false);
  // Queued before the command runs: the modal box holds up Execute, and this function runs in the
  // box's own event loop.
  QTimer::singleShot(0, [seen] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    *seen = true;
    EXPECT_EQ(box->windowTitle(), "About KOV");
    bool iconShown = false;
    for (const QLabel* label : box->findChildren<QLabel*>())
      iconShown = iconShown || HasDrawing(label->pixmap().toImage());
    EXPECT_TRUE(iconShown);
    // Closes the box, which lets Execute return.
    box->accept();
  });
  ASSERT_TRUE(Frame().Commands().Execute(kAbout));
  // Fails if the function found no dialog, in which case none of its checks ran.
  EXPECT_TRUE(*seen);
}

TEST_F(LooksAndIcon, EveryLookChangesTheApplicationsAppearance) {
  ASSERT_TRUE(Start());
  struct Seen {
    int look;
    QString style;
    QPalette palette;
    QImage ribbon;
  };
  std::vector<Seen> seen;
  for (int look : kLooks) {
    ASSERT_TRUE(Frame().Commands().Execute(look)) << look;
    seen.push_back({look, QApplication::style()->name(), QApplication::palette(), RibbonPicture()});
    EXPECT_EQ(Settings::Instance().GetInt("Display Settings", "ApplicationLook", 0), look);
  }
  for (std::size_t i = 0; i < seen.size(); ++i)
    for (std::size_t j = i + 1; j < seen.size(); ++j) {
      const Seen& a = seen[i];
      const Seen& b = seen[j];
      // Two looks may share a style if their palettes differ, or the reverse, but their ribbons
      // must differ in every pair.
      EXPECT_TRUE(a.style != b.style || a.palette != b.palette) << a.look << " and " << b.look;
      EXPECT_TRUE(a.ribbon != b.ribbon) << a.look << " and " << b.look;
    }
}

TEST_F(LooksAndIcon, TheStoredLookIsTheOneShownAtTheNextStart) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(Frame().Commands().Execute(61221));
  const QPalette chosen = QApplication::palette();
  const QString style = QApplication::style()->name();
  Stop();
  // Another style and its standard palette are set between the two runs, so that the chosen look
  // has to come from the stored setting and not from what the first run left behind.
  QApplication::setStyle(QStyleFactory::create("Windows"));
  QApplication::setPalette(QApplication::style()->standardPalette());

  ASSERT_TRUE(Start());
  EXPECT_EQ(QApplication::style()->name(), style);
  EXPECT_TRUE(QApplication::palette() == chosen);
}

#include "app/KOVApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>
#include <cmath>
#include <cstdlib>

#include "app/AboutDlg.h"
#include "app/SplitterFrame.h"
#include "instruments/LaserMeasure.h"
#include "instruments/TotalStation.h"
#include "instruments/dialogs/DistoWait.h"
#include "instruments/dialogs/QtStationDialogs.h"
#include "instruments/dialogs/SettingsDeviceStore.h"
#include "library/QuickSymbolForm.h"
#include "library/RoomAttributeValues.h"
#include "model/KOVDoc.h"
#include "model/Services.h"
#include "platform/core/Clipboard.h"
#include "platform/core/Paths.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "platform/gui/QtClipboard.h"
#include "platform/gui/QtPrompts.h"
#include "platform/gui/Settings.h"
#include "platform/gui/SingleInstanceLock.h"
#include "ui/SharedControls.h"
#include "ui/Units.h"
#include "view/KOVView.h"

namespace {

CKOVApp* g_app = nullptr;
int g_splashMilliseconds = 2000;

const QString kDisplay = "Display Settings";
const QString kOperational = "Operational Settings";
const QString kInstrument = "Instrument Settings";
const QString kLayer = "Layer Settings";

// The docking panes that start hidden whatever the saved layout says; the quick-symbol pane
// (104) keeps its saved visibility.
constexpr int kPanesStartingHidden[] = {105, 106, 107, 108, 109, 110, 111, 112, 113, 103};

// The application looks of the Style menu, each a Qt style with a palette in the colours of the
// look it is named after: the Office 2007 blue, black, silver and aqua themes (with their amber
// selection), and Windows 7.
struct Look {
  int id;
  const char* style;
  QRgb window;
  QRgb button;
  QRgb base;
  QRgb text;
  QRgb highlight;
  QRgb highlightedText;
};

constexpr Look kLooks[] = {
    {61220, "Fusion", 0xd5e3f5, 0xc2d8f2, 0xffffff, 0x15428b, 0xf8c65c, 0x000000},   // blue
    {61221, "Fusion", 0x535353, 0x656565, 0x3a3a3a, 0xf2f2f2, 0xf8c65c, 0x000000},   // black
    {61222, "Fusion", 0xe9ecf1, 0xdde1e8, 0xffffff, 0x2b2b2b, 0xf8c65c, 0x000000},   // silver
    {61223, "Fusion", 0xcfe2e7, 0xbcd4db, 0xffffff, 0x0e3d4e, 0xf8c65c, 0x000000},   // aqua
    {61224, "Windows", 0xf0f0f0, 0xf0f0f0, 0xffffff, 0x000000, 0x3399ff, 0xffffff},  // Windows 7
};

QPalette PaletteOf(const Look& look) {
  QPalette palette{QColor(look.button), QColor(look.window)};
  palette.setColor(QPalette::Base, QColor(look.base));
  palette.setColor(QPalette::AlternateBase, QColor(look.window));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
    palette.setColor(QPalette::Active, role, QColor(look.text));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Inactive, role, QColor(look.text));
  // Greyed text halfway between the text and the window, legible on light and dark looks alike.
  const QColor text(look.text);
  const QColor window(look.window);
  const QColor greyed((text.red() + window.red()) / 2, (text.green() + window.green()) / 2,
                      (text.blue() + window.blue()) / 2);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, greyed);
  palette.setColor(QPalette::Highlight, QColor(look.highlight));
  palette.setColor(QPalette::HighlightedText, QColor(look.highlightedText));
  return palette;
}

}  // namespace

CKOVApp* GetApp() {
  return g_app;
}

void CKOVApp::SetSplashMilliseconds(int milliseconds) {
  g_splashMilliseconds = milliseconds;
}

// --- Application --------------------------------------------------------------------------

CKOVApp::CKOVApp() {
  g_app = this;
  // The lock is taken before anything else, as the process starts.
  m_pLock = std::make_unique<SingleInstanceLock>();
}

CKOVApp::~CKOVApp() {
  m_pFrame.reset();
  if (GetInstrumentService() == m_pTotalStation.get()) SetInstrumentService(nullptr);
  m_pStationDialogs.reset();
  m_pTotalStation.reset();
  m_pDoc.reset();
  if (GetAttributeService() == m_pAttributes.get()) SetAttributeService(nullptr);
  m_pAttributes.reset();
  if (m_pPrompts && GetPromptService() == m_pPrompts.get()) SetPromptService(nullptr);
  if (m_pBatchPrompts && GetPromptService() == m_pBatchPrompts.get()) SetPromptService(nullptr);
  SetClipboard(nullptr);
  if (g_app == this) g_app = nullptr;
}

void CKOVApp::ReadSettings() {
  Settings& s = Settings::Instance();
  m_BackGroundBlack = s.GetInt(kDisplay, "BackGroundBlack", 1);
  m_ToolbarLargIcons = s.GetInt(kDisplay, "ToolbarLargIcons", 1);
  m_ApplicationLook = s.GetInt(kDisplay, "ApplicationLook", 2121);
  m_NoRoomDialog = s.GetInt(kOperational, "NoRoomDialog", 0);
  m_PathThenRoomDlg = s.GetInt(kOperational, "PathThenRoomDlg", 1);
  m_ShowMidPoints = s.GetInt(kOperational, "ShowMidPoints", 1);
  m_QuickSymbolAtStartup = s.GetInt(kOperational, "QuickSymbolAtStartup", 1);
  // A hand-edited file may hold any count; the palette divides its width by it.
  m_QuickSymbolCols = QuickSymbolForm::ClampColumns(s.GetInt(kOperational, "QuickSymbolCols", 1));
  m_WallLayer = s.GetString(kOperational, "WallLayer", "WALLS");
  m_BeamLayer = s.GetString(kOperational, "BeamLayer", "BEAMS");
  m_TextLayer = s.GetString(kOperational, "TextLayer", "TEXT");
  m_LastTextString = s.GetString(kOperational, "LastTextString", "");
  m_SingleInstance = s.GetInt(kOperational, "SingleInstance", 1);
}

void CKOVApp::SaveSettings() {
  Settings& s = Settings::Instance();
  s.WriteInt(kDisplay, "BackGroundBlack", m_BackGroundBlack);
  s.WriteInt(kDisplay, "ToolbarLargIcons", m_ToolbarLargIcons);
  s.WriteInt(kOperational, "NoRoomDialog", m_NoRoomDialog);
  s.WriteInt(kOperational, "PathThenRoomDlg", m_PathThenRoomDlg);
  s.WriteInt(kOperational, "SingleInstance", m_SingleInstance);
  s.WriteInt(kOperational, "ShowMidPoints", m_ShowMidPoints);
  s.WriteInt(kOperational, "QuickSymbolCols", m_QuickSymbolCols);
  s.WriteInt(kOperational, "QuickSymbolAtStartup", m_QuickSymbolAtStartup);
  s.WriteString(kOperational, "m_DefaultTextHeight", QString::fromStdString(FormatC("%8.3lf", m_DefaultTextHeight)));
  s.WriteInt(kInstrument, "Connection Type", m_ConnectionType);
  s.WriteInt(kInstrument, "Units Of Measure", m_UnitsOfMeasure);
  s.WriteInt(kInstrument, "Smallest Fraction", m_SmallestFraction);
  SaveDeviceSettings(s, m_ConnectionType, m_pDisto.get(), m_pInstrument.get());
  s.WriteString(kLayer, "Name", m_LayerFileName);
  s.WriteString(kOperational, "TemplatePath", m_TemplatePath);
  s.WriteInt(kOperational, "UseTemplate", m_UseTemplate);
  s.WriteInt(kOperational, "UseFileNamingDlg", m_UseFileNamingDlg);
  s.Sync();
}

bool CKOVApp::WriteProfileIntPC(const QString& section, const QString& name, int value) {
  Settings::Instance().WriteInt(section, name, value);
  return true;
}

void CKOVApp::CreateDeviceObjects() {
  StopMeterReaders();
  if (m_pInstrument) m_pInstrument->Close();
  if (m_pDisto) m_pDisto->Close();
  m_pInstrument.reset();
  m_pDisto.reset();
  // A connection type other than 0 or 1 would leave the program without instruments.
  if (m_ConnectionType != 0 && m_ConnectionType != 1) m_ConnectionType = 1;
  if (m_ConnectionType == 0) {
    m_pDisto = std::make_unique<CSerialDisto>();
    m_pInstrument = std::make_unique<CSerialInst>();
  } else {
    m_pDisto = std::make_unique<CSocketDisto>();
    m_pInstrument = std::make_unique<CSocketInst>();
  }
  SettingsDeviceStore store(Settings::Instance());
  m_pDisto->LoadSettings(store);
  m_pInstrument->LoadSettings(store);
}

bool CKOVApp::InitInstance(const QStringList& arguments) {
  // The documents folder the desktop names (the user's folders, in the user's language), for
  // the model's default folder and the file dialogs; the core falls back to home without one.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  SetUserDocumentsFolder(!documents.isEmpty() && QFileInfo(documents).isDir()
                             ? QFile::encodeName(documents).toStdString()
                             : std::string());

  // Prompts and the clipboard on screen, unless a caller (a test, a batch run) put its own in place.
  if (GetPromptService() == nullptr) {
    if (qEnvironmentVariable("KOV_PROMPTS") == "stderr") {
      m_pBatchPrompts = std::make_unique<BatchPromptService>();
      SetPromptService(m_pBatchPrompts.get());
    } else {
      m_pPrompts = std::make_unique<QtPromptService>();
      SetPromptService(m_pPrompts.get());
    }
  }
  m_pClipboard = std::make_unique<QtClipboard>();
  SetClipboard(m_pClipboard.get());
  // Every window of the program, the splash first, carries its icon.
  QApplication::setWindowIcon(ProgramIcon());

  // The splash, before any setting is read.
  if (g_splashMilliseconds > 0) {
    CLoading splash;
    splash.show();
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < g_splashMilliseconds) {
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
      QThread::msleep(20);
    }
  }

  Settings& s = Settings::Instance();
  ReadSettings();
  if (m_pLock->AlreadyRunning() && m_SingleInstance == 1) {
    ShowMessage(
        "You can only run 1 instance of this application.\nTo change this setting go to File > Options > Preferences");
    return false;
  }
  m_DefaultTextHeight = CStringToDouble(s.GetString(kOperational, "m_DefaultTextHeight", "0.15"));
  m_UnitsOfMeasure = s.GetInt(kInstrument, "Units Of Measure", 0);
  m_SmallestFraction = s.GetInt(kInstrument, "Smallest Fraction", 0);
  m_LayerFileName = s.GetString(kLayer, "Name", "kov_standard.cat");
  m_ConnectionType = s.GetInt(kInstrument, "Connection Type", 1);
  CreateDeviceObjects();
  // The listening fields of the panes read the meter the application holds at the time.
  SetLaserMeterProvider([]() -> IDeviceConnnect* {
    CKOVApp* app = GetApp();
    return app != nullptr ? app->m_pDisto.get() : nullptr;
  });
  m_TemplatePath = s.GetString(kOperational, "TemplatePath", "");
  m_UseTemplate = s.GetInt(kOperational, "UseTemplate", 0);
  m_UseFileNamingDlg = s.GetInt(kOperational, "UseFileNamingDlg", 0);
  for (int pane : kPanesStartingHidden) s.WriteRawInt(QString("Workspace/BasePane-%1").arg(pane), "IsVisible", 0);
  s.Sync();

  m_pDoc = std::make_unique<CKOVDoc>();
  m_pAttributes = std::make_unique<RoomAttributeValues>();
  SetAttributeService(m_pAttributes.get());
  TotalStation::Hooks hooks;
  hooks.device = [this] { return m_pInstrument.get(); };
  hooks.document = [this] { return m_pDoc.get(); };
  // The desktop has one bell: its tone and length are its own.
  hooks.beep = [](int, int) { QApplication::beep(); };
  hooks.informationSound = [] { QApplication::beep(); };
  m_pTotalStation = std::make_unique<TotalStation>(std::move(hooks));
  SetInstrumentService(m_pTotalStation.get());
  m_pFrame = std::make_unique<CSplitterFrame>(this, m_pDoc.get());
  m_pFrame->setWindowIcon(ProgramIcon());
  m_pStationDialogs = std::make_unique<QtStationDialogs>(m_pFrame.get(), *m_pTotalStation,
                                                         [this] { return m_pDisto ? m_pDisto->m_nDistoType : 0; });
  m_pTotalStation->SetDialogs(m_pStationDialogs.get());
  if (m_pPrompts) m_pPrompts->SetOwner(m_pFrame.get());
  if (!m_pFrame->OnCreateClient()) return false;

  // The command line: a drawing to open, after an empty one has been made.
  QString path;
  for (int i = 1; i < arguments.size(); ++i) {
    if (!arguments[i].startsWith('-')) {
      path = arguments[i];
      break;
    }
  }
  if (!path.isEmpty()) {
    path = QFileInfo(path).absoluteFilePath();
    s.AddRecentFile(path, 4);
    m_pFrame->FileNewQuiet();
    m_pDoc->SetModifiedFlag(false);
    if (!m_pFrame->OpenDocumentFile(path)) return false;
  } else {
    m_pFrame->FileNewQuiet();
  }
  CKOVDoc::SetDefaultDirectory();
  // The size the window takes when the desktop does not maximise it (no window manager, or the
  // user restores it): the screen's free area rather than the smallest size its panes allow.
  if (const QScreen* screen = m_pFrame->screen()) m_pFrame->resize(screen->availableGeometry().size());
  m_pFrame->showMaximized();
  m_pFrame->setAcceptDrops(true);
  return true;
}

int CKOVApp::ExitInstance() {
  // No worker may read a device that is being closed.
  StopMeterReaders();
  SetLaserMeterProvider(nullptr);
  if (m_pInstrument) {
    m_pInstrument->Close();
    m_pInstrument.reset();
  }
  if (m_pDisto) {
    m_pDisto->Close();
    m_pDisto.reset();
  }
  Settings::Instance().Sync();
  return 0;
}

int CKOVApp::SetHorizontalAngle(const std::string& prompt, double& bearing) {
  return m_pTotalStation ? m_pTotalStation->SetHorizontalAngle(prompt, bearing) : 0;
}

bool CKOVApp::StopMeterReaders() {
  const bool inTime = m_distoReader.Stop(1000);
  if (!inTime) ShowMessage(kReaderStopTimeoutMessage);
  // Every worker that reads the meter (the view's, a listening field's) lets go of it before
  // the caller closes, sets up, replaces or frees it; they read with short time-outs of their
  // own, so this wait ends soon even after the limit above ran out.
  if (m_pDisto) MeterReader::StopAllOn(m_pDisto.get());
  return inTime;
}

double CKOVApp::MeasureDistance(int, int stopReader) {
  CKOVView* view = GetMainView();
  // The reader and this exchange must not read the meter at the same time.
  if (stopReader != 0 && view != nullptr) view->StopBluetoothHandler();
  double metres = 0.0;
  if (!m_pDisto) {
    metres = DistanceOfReply("");
  } else if (view == nullptr || view->TriggerAtMeter() == 0) {
    metres = MeasureWithCommand(*m_pDisto, "g\r\n", 3000);
  } else {
    CDistoWait box(view);
    box.CreateModeless();
    box.setFocus();
    // The box is seen before the wait for the meter begins.
    box.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Nothing is sent: the reading taken at the meter is waited for.
    std::string reply = m_pDisto->DistoCommand("", 1, 500);
    if (!reply.empty() && reply[0] == '?') reply = m_pDisto->DistoCommand("", 1, 500);
    box.hide();
    metres = DistanceOfReply(reply);
  }
  // A reader stopped for this exchange reads again; one the caller stopped is the caller's.
  if (stopReader != 0 && view != nullptr) view->StartBluetoothHandler();
  return metres;
}

void CKOVApp::SetDistoLaser(int on) {
  if (m_pDisto) SwitchDistoLaser(*m_pDisto, on != 0);
}

void CKOVApp::OnAppAbout() {
  CAboutDlg box(m_pFrame.get());
  box.exec();
}

QIcon CKOVApp::ProgramIcon() {
  return QIcon(":/icons/kov.svg");
}

bool CKOVApp::ApplyLook(int id) {
  for (const Look& look : kLooks) {
    if (look.id != id) continue;
    if (QStyle* style = QStyleFactory::create(look.style)) QApplication::setStyle(style);
    // After the style, which would otherwise put its own palette in place.
    QApplication::setPalette(PaletteOf(look));
    for (QWidget* window : QApplication::topLevelWidgets()) window->update();
    return true;
  }
  return false;
}

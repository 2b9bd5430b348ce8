#pragma once
// The application object: starts the program (single-instance rule, splash, settings, device
// objects, main frame, command line), keeps the program-wide settings, and shuts down in order.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <string>

#include "instruments/DeviceConnect.h"

class CSplitterFrame;
class CKOVDoc;
class Settings;
class QtPromptService;
class PromptService;
class QtClipboard;
class SingleInstanceLock;

class CKOVApp : public QObject {
  Q_OBJECT

 public:
  CKOVApp();
  ~CKOVApp() override;

  // Start-up: false ends the process before the main window is shown.
  bool InitInstance(const QStringList& arguments);
  // Shut-down after the main window has closed.
  int ExitInstance();

  // --- Settings (read at start, written together by SaveSettings) ---------------------
  void ReadSettings();
  void SaveSettings();
  bool WriteProfileIntPC(const QString& section, const QString& name, int value);

  void OnAppAbout();
  CSplitterFrame* MainFrame() const { return m_pFrame.get(); }
  CKOVDoc* Document() const { return m_pDoc.get(); }

  // Makes the device objects for the connection type (a type other than 0 or 1 counts as 1)
  // and loads their settings; the previous ones are closed and deleted.
  void CreateDeviceObjects();

  // Tests start the program without waiting for the splash.
  static void SetSplashMilliseconds(int milliseconds);

  double m_DefaultTextHeight = 0.15;
  std::mutex m_ReaderLock;
  int m_nReaderState = 0;
  int m_BackGroundBlack = 1;
  int m_ToolbarLargIcons = 1;
  int m_ApplicationLook = 2121;
  int m_NoRoomDialog = 0;
  int m_PathThenRoomDlg = 1;
  int m_ShowMidPoints = 1;
  int m_QuickSymbolAtStartup = 1;
  int m_QuickSymbolCols = 1;
  QString m_WallLayer = "WALLS";
  QString m_BeamLayer = "BEAMS";
  QString m_TextLayer = "TEXT";
  QString m_LastTextString;
  int m_SingleInstance = 1;
  int m_UnitsOfMeasure = 0;
  int m_SmallestFraction = 0;
  QString m_LayerFileName = "kov_standard.cat";
  std::unique_ptr<IDeviceConnnect> m_pDisto;
  std::unique_ptr<IDeviceConnnect> m_pInstrument;
  int m_ConnectionType = 1;
  QString m_TemplatePath;
  int m_UseTemplate = 0;
  int m_UseFileNamingDlg = 0;

 private:
  std::unique_ptr<CKOVDoc> m_pDoc;
  std::unique_ptr<CSplitterFrame> m_pFrame;
  std::unique_ptr<QtPromptService> m_pPrompts;
  std::unique_ptr<PromptService> m_pBatchPrompts;
  std::unique_ptr<QtClipboard> m_pClipboard;
  std::unique_ptr<SingleInstanceLock> m_pLock;
};

// The running application object.
CKOVApp* GetApp();

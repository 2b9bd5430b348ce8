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
#include "ui/ApplicationSettings.h"

class CSplitterFrame;
class CKOVDoc;
class Settings;
class QtPromptService;
class PromptService;
class QtClipboard;
class SingleInstanceLock;

class CKOVApp : public QObject, public ApplicationSettings {
  Q_OBJECT

 public:
  CKOVApp();
  ~CKOVApp() override;

  // Start-up: false ends the process before the main window is shown.
  bool InitInstance(const QStringList& arguments);
  // Shut-down after the main window has closed.
  int ExitInstance();

  // --- Settings (the members of ApplicationSettings: read at start, written together) ----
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

  std::mutex m_ReaderLock;
  int m_nReaderState = 0;
  std::unique_ptr<IDeviceConnnect> m_pDisto;
  std::unique_ptr<IDeviceConnnect> m_pInstrument;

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

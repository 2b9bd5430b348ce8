#pragma once
// The application object: starts the program (single-instance rule, splash, settings, device
// objects, main frame, command line), keeps the program-wide settings, and shuts down in order.

#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "instruments/DeviceConnect.h"
#include "instruments/MeterReader.h"
#include "ui/ApplicationSettings.h"

class CSplitterFrame;
class CKOVDoc;
class Settings;
class QtPromptService;
class PromptService;
class QtClipboard;
class SingleInstanceLock;
class TotalStation;
class QtStationDialogs;
class RoomAttributeValues;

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

  // Runs the About box modally.
  void OnAppAbout();
  // The program's icon, drawn at whatever size it is shown.
  static QIcon ProgramIcon();
  // Gives the whole application the style and palette of a look command (61220 to 61224) and
  // redraws every window; any other id changes nothing and gives false.
  static bool ApplyLook(int id);
  CSplitterFrame* MainFrame() const { return m_pFrame.get(); }
  CKOVDoc* Document() const { return m_pDoc.get(); }

  // Makes the device objects for the connection type (a type other than 0 or 1 counts as 1)
  // and loads their settings; the previous ones are closed and deleted.
  void CreateDeviceObjects();

  // Tests start the program without waiting for the splash.
  static void SetSplashMilliseconds(int milliseconds);

  // --- Laser meter --------------------------------------------------------------------------
  // One distance from the meter: triggered from here or taken at the meter (the view's trigger
  // mode), in metres; 0 after a failure already reported. With stopReader the view's reader
  // lets go of the port first and starts again afterwards; without, the caller has stopped it.
  double MeasureDistance(int reserved, int stopReader);
  // Switches the meter's laser on or off.
  void SetDistoLaser(int on);
  // Stops every worker that reads the laser meter and waits for its end, before its device is
  // closed, replaced or deleted. False when the view's reader did not end in time (reported);
  // even then no worker reads the device any more when this returns.
  bool StopMeterReaders();

  // --- Total station ------------------------------------------------------------------------
  // Orients the instrument's circle on the bearing from the drawing's AT station to its RO
  // station (decimal degrees, given back in every case); 1 when the instrument took it.
  int SetHorizontalAngle(const std::string& prompt, double& bearing);
  // The total station the view and the station dialogs measure with; made with the main window.
  TotalStation* Instrument() const { return m_pTotalStation.get(); }

  std::unique_ptr<IDeviceConnnect> m_pDisto;
  std::unique_ptr<IDeviceConnnect> m_pInstrument;
  // The view's reader of the meters that send their readings by themselves. Declared after the
  // devices, so that it is joined before they are deleted.
  MeterReader m_distoReader;

 private:
  std::unique_ptr<CKOVDoc> m_pDoc;
  // Brings the rooms' automatic attribute values up to date before every save and export.
  std::unique_ptr<RoomAttributeValues> m_pAttributes;
  // Made before the frame and deleted after it: the view measures through it to the end.
  std::unique_ptr<TotalStation> m_pTotalStation;
  std::unique_ptr<QtStationDialogs> m_pStationDialogs;
  std::unique_ptr<CSplitterFrame> m_pFrame;
  std::unique_ptr<QtPromptService> m_pPrompts;
  std::unique_ptr<PromptService> m_pBatchPrompts;
  std::unique_ptr<QtClipboard> m_pClipboard;
  std::unique_ptr<SingleInstanceLock> m_pLock;
};

// The running application object.
CKOVApp* GetApp();

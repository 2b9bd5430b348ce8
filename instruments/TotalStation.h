#pragma once
// The total station as the program measures with it: one object that looks up the configured
// instrument type at every call and runs that dialect's exchange (or the manual-input box for
// "MANUAL"), turns readings into plan points, orients the horizontal circle on a bearing, and
// keeps whether the Leica 3D Disto was switched on. The shell makes one for the whole run and
// installs it as the model's instrument service; the view and the station dialogs measure
// through it. Plain C++: the device, the document, the boxes and the sounds come in as hooks.

#include <functional>
#include <string>

#include "model/Services.h"

class CKOVDoc;
class IDeviceConnnect;
class StationDialogs;

// Shown when the configured instrument type has no exchange in this program.
inline constexpr char kInstrumentTypeNotSupportedMessage[] =
    "The instrument type \"%s\" cannot be read by this program.\n"
    "Choose your instrument in Total Station Communications.";

// Shown when the AT and RO stations lie at one place, so that no bearing joins them.
inline constexpr char kNoBearingMessage[] =
    "The AT and RO stations are at the same position.\nThere is no bearing to set the RO on.";

// Texts of orienting the instrument, shared by the station tools.
inline constexpr char kS6InstrumentType[] = "TRIMBLE S6 Series";
inline constexpr char kRoSetAtMessage[] = "RO set at";
inline constexpr char kAimAtStationMessage[] = "Aim instrument at station ";
inline constexpr char kPressOkToMeasureMessage[] = ". Press OK or <Enter> to measure";
inline constexpr char kSetS6RoMessage[] = "Set the RO  on the S6 to";
inline constexpr char kPointingErrorQuestion[] =
    "You have a pointing error of greater than 10 seconds.\nDo you wish to reset the RO";

class TotalStation : public InstrumentService {
 public:
  struct Hooks {
    // The total-station device; null when none was made yet.
    std::function<IDeviceConnnect*()> device;
    // The open document (stations, AT and RO names, target height); null when none.
    std::function<CKOVDoc*()> document;
    // The manual-input box and the other station boxes; null answers every box with Cancel.
    StationDialogs* dialogs = nullptr;
    // A tone of the given frequency (Hz) and length (ms); the default does nothing.
    std::function<void(int frequency, int ms)> beep;
    // The system's information sound; the default does nothing.
    std::function<void()> informationSound;
  };

  explicit TotalStation(Hooks hooks);

  // The configured instrument type ("" without a device) and the instrument offset (metres).
  std::string InstrumentType() const;
  double InstrumentOffset() const;

  // One plan point x (east), y (north), z (height, less the document's target height) relative to
  // the instrument; with addStation 1 the AT station's position is added (0 when there is no such
  // station). True when a point was measured; failures are reported here. This is also the
  // model's instrument service (the tile grid asks with 0).
  bool MeasurePoint(double& x, double& y, double& z, int addStation) override;
  // Raw readings: Hz and V in radians (V from the zenith), d in metres; 1 on success.
  int ReadInstrumentPolar(double& hz, double& v, double& d);
  int ReadInstrumentAngles(double& hz, double& v);
  // Whether the last raw read that failed has shown its exchange's own box (a GSI word it could
  // not read), so that its caller does not add a second one.
  bool LastFailureShown() const { return m_bFailureShown; }
  // The Trimble angle read, used where the surveyor turns an S6 circle by hand.
  int ReadTrimbleAngles(double& hz, double& v);

  // "Turn On Leica 3D Disto": switches the instrument on and keeps the outcome in the flag.
  void TurnOn3DDisto();
  int DistoFlag() const { return m_distoFlag; }
  void SetDistoFlag(int flag) { m_distoFlag = flag; }
  // Turns a 3D Disto to a bearing and a vertical angle, both degrees; 1 when it took them.
  int PointAt(double horizontalDegrees, double verticalDegrees);

  // Orients the circle on the bearing from the document's AT station to its RO station: shows
  // the prompt, sends the type's command and judges the reply. 1 on success; the bearing
  // (decimal degrees) is given back in every case. 0 without a message when either station is
  // missing.
  int SetHorizontalAngle(const std::string& prompt, double& bearing);
  // Orients the circle on a bearing computed by the station resection, aimed at the named
  // station: the prompt, the command of the types the resection orients, or the hand-set loop of
  // a "TRIMBLE S6 Series". A refused command is reported; the resection goes on either way.
  void OrientAfterResection(double bearingDegrees, const std::string& stationName);
  // The same for the view's two-point resection (aimed at the second vertex). False when a
  // switched-off 3D Disto stops the flow before any station is made.
  bool OrientAfterTwoPointResection(double bearingDegrees);

  void PointInstrumentAt(double horizontal, double vertical) override { PointAt(horizontal, vertical); }

  // A "TRIMBLE S6 Series" takes no angle command: the surveyor turns its circle to the bearing by
  // hand (asked with `before` and the packed bearing) and it is read back until it is within
  // about 10 seconds or the surveyor gives up.
  void HandSetS6(double bearingDegrees, const std::string& before = {});

  // The success signals of the measuring tools: a tone, or the system's information sound.
  void Beep(int frequency, int ms) const {
    if (m_hooks.beep) m_hooks.beep(frequency, ms);
  }
  void InformationSound() const {
    if (m_hooks.informationSound) m_hooks.informationSound();
  }

  StationDialogs* Dialogs() const { return m_hooks.dialogs; }
  void SetDialogs(StationDialogs* dialogs) { m_hooks.dialogs = dialogs; }

 private:
  // The device, or null after telling the user that none is connected (when `report`).
  IDeviceConnnect* Device(bool report) const;

  Hooks m_hooks;
  // Set by a successful "Turn On"; kept for the whole run.
  int m_distoFlag = 0;
  bool m_bFailureShown = false;
};

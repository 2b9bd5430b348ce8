#include "instruments/TotalStation.h"

#include <cmath>
#include <string_view>

#include "instruments/DeviceConnect.h"
#include "instruments/HorizontalAngleSetting.h"
#include "instruments/LeicaProtocols.h"
#include "instruments/NikonProtocol.h"
#include "instruments/StationDialogs.h"
#include "instruments/SurveyMath.h"
#include "instruments/TopconSokkiaProtocols.h"
#include "instruments/TotalStationLink.h"
#include "instruments/TrimbleProtocols.h"
#include "model/Geometry.h"
#include "model/KOVDoc.h"
#include "model/Station.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr char kManualType[] = "MANUAL";
constexpr char kDistoType[] = "LEICA 3D Disto";
constexpr char kGsiType[] = "LEICA-GSI";
constexpr const char* kS6Type = kS6InstrumentType;

// Texts of the orientation steps.
constexpr char kPressOkToCheckRoMessage[] = "\nPress OK to check RO";
constexpr char kAimSecondVertexForRoMessage[] = "Aim the instrument at the second vertex and press OK to set the RO";

// How an exchange ended. `reported` failures have told the user all there is to say (a switched
// off 3D Disto, a port that cannot be opened, the surveyor's own Cancel), so no further message
// follows; `shown` ones have shown the exchange's own box, which a caller must not repeat.
enum class Outcome { ok, failed, reported, shown };

// What an exchange needs besides its outputs.
struct ExchangeContext {
  IDeviceConnnect& device;
  StationDialogs* dialogs;
  int distoFlag;
};

Outcome FromResult(int result) {
  return result == 1 ? Outcome::ok : Outcome::failed;
}

// A dialect's codec run over the device, seen as the link the codec speaks through.
template <typename DeviceLink, typename Link, int (*Read)(Link&, double&, double&, double&)>
Outcome PointExchange(ExchangeContext& c, PolarReading& r) {
  DeviceLink link(c.device);
  return FromResult(Read(link, r.hz, r.v, r.distance));
}
template <typename DeviceLink, typename Link, int (*Read)(Link&, double&, double&)>
Outcome AngleExchange(ExchangeContext& c, PolarReading& r) {
  DeviceLink link(c.device);
  return FromResult(Read(link, r.hz, r.v));
}
template <int (*Read)(TotalStationLink&, double&, double&, double&)>
constexpr auto kPoint = &PointExchange<DeviceTotalStationLink, TotalStationLink, Read>;
template <int (*Read)(TotalStationLink&, double&, double&)>
constexpr auto kAngles = &AngleExchange<DeviceTotalStationLink, TotalStationLink, Read>;
template <int (*Read)(InstrumentReplyLink&, double&, double&, double&)>
constexpr auto kReplyPoint = &PointExchange<DeviceInstrumentReplyLink, InstrumentReplyLink, Read>;
template <int (*Read)(InstrumentReplyLink&, double&, double&)>
constexpr auto kReplyAngles = &AngleExchange<DeviceInstrumentReplyLink, InstrumentReplyLink, Read>;

// ---- typed-in readings ----

Outcome ManualRead(ExchangeContext& c, bool withDistance, PolarReading& r) {
  if (c.dialogs == nullptr) return Outcome::reported;
  ManualReading box;
  box.distanceEnabled = withDistance ? 1 : 0;
  // Cancel ("Send &Error") is the surveyor's own choice: nothing more to say.
  if (!c.dialogs->EnterManualReading(box)) return Outcome::reported;
  r.hz = box.horizontal / kDegreesPerRadian;
  r.v = box.vertical / kDegreesPerRadian;
  if (withDistance) r.distance = box.distance;
  return Outcome::ok;
}
Outcome ManualPoint(ExchangeContext& c, PolarReading& r) {
  return ManualRead(c, true, r);
}
Outcome ManualAngles(ExchangeContext& c, PolarReading& r) {
  return ManualRead(c, false, r);
}

// ---- Leica ----

// The plan-point read of GSI corrects V for the offset itself; a port that cannot be opened
// drops the point silently, a word it could not read has said so.
Outcome GsiMeasure(ExchangeContext& c, PolarReading& r) {
  DeviceTotalStationLink link(c.device);
  switch (MeasureGsiPoint(link, c.device.m_dOffset, r.hz, r.v, r.distance)) {
    case GsiMeasureResult::measured:
      return Outcome::ok;
    case GsiMeasureResult::portError:
      return Outcome::reported;
    case GsiMeasureResult::reported:
      return Outcome::shown;
    case GsiMeasureResult::failed:
      break;
  }
  return Outcome::failed;
}
// Every failure of the GSI polar read has shown its box (the port's own for a port that cannot
// be opened).
Outcome GsiPoint(ExchangeContext& c, PolarReading& r) {
  DeviceTotalStationLink link(c.device);
  return ReadGsiPoint(link, r.hz, r.v, r.distance) == 1 ? Outcome::ok : Outcome::shown;
}
Outcome GsiAngles(ExchangeContext& c, PolarReading& r) {
  DeviceTotalStationLink link(c.device);
  bool shown = false;
  if (ReadGsiAngles(link, r.hz, r.v, &shown) == 1) return Outcome::ok;
  return shown ? Outcome::shown : Outcome::failed;
}
Outcome DistoPoint(ExchangeContext& c, PolarReading& r) {
  if (!c.distoFlag) {
    // Not switched on: nothing may be sent.
    ShowMessage(kInstrumentNotConnectedMessage);
    return Outcome::reported;
  }
  DeviceTotalStationLink link(c.device);
  return FromResult(Read3DDistoPoint(link, c.distoFlag, r.hz, r.v, r.distance));
}
// The 3D Disto has no angles-only request; its point read measures the angles as well, so the
// angle read takes them from there rather than claiming a reading it never made.
Outcome DistoAngles(ExchangeContext& c, PolarReading& r) {
  return DistoPoint(c, r);
}

using ReadFn = Outcome (*)(ExchangeContext&, PolarReading&);

struct Dialect {
  std::string_view type;  // exact, case-sensitive
  ReadFn point;           // polar read
  ReadFn angles;          // angles only
  ReadFn measure;         // the read behind a plan point, where it differs from `point`
  bool offsetApplies;     // whether the instrument offset enters the plan point
};

// Every instrument type this program can read. A type missing here has no exchange at all and
// is refused, so that no reading of zeros ever passes for a measurement.
constexpr Dialect kDialects[] = {
    {kManualType, ManualPoint, ManualAngles, nullptr, false},
    {kGsiType, GsiPoint, GsiAngles, GsiMeasure, true},
    {"LEICA 1200 Series", kPoint<ReadGeoComPoint>, kAngles<ReadGeoComAngles>, nullptr, true},
    {kDistoType, DistoPoint, DistoAngles, nullptr, true},
    {"TOPCON", kReplyPoint<ReadTopconPoint>, kReplyAngles<ReadTopconAngles>, nullptr, true},
    {"SOKKIA", kReplyPoint<ReadSokkiaPoint>, kReplyAngles<ReadSokkiaAngles>, nullptr, true},
    {"TRIMBLE 5600 Series", kPoint<ReadTrimblePoint>, kAngles<ReadTrimbleAngles>, nullptr, true},
    {kS6Type, kPoint<ReadTrimblePoint>, kAngles<ReadTrimbleAngles>, nullptr, true},
    {"TRIMBLE TS300 Series", kPoint<ReadTs300Point>, kAngles<ReadTs300Angles>, nullptr, true},
    {"NIKON", kPoint<ReadNikonPoint>, kAngles<ReadNikonAngles>, nullptr, true},
};

const Dialect* FindDialect(const std::string& type) {
  for (const Dialect& dialect : kDialects) {
    if (dialect.type == type) return &dialect;
  }
  return nullptr;
}

const Dialect* FindOrRefuse(const std::string& type) {
  const Dialect* dialect = FindDialect(type);
  if (dialect == nullptr) ShowMessage(FormatC(kInstrumentTypeNotSupportedMessage, type.c_str()));
  return dialect;
}

bool AnglesFinite(const PolarReading& r) {
  return std::isfinite(r.hz) && std::isfinite(r.v);
}

// The types whose command the station resection sends; the others are oriented by hand or not
// at all in that flow.
bool ResectionSendsCommand(const std::string& type) {
  return type == "TRIMBLE 5600 Series" || type == "SOKKIA" || type == kGsiType || type == "LEICA 1200 Series" ||
         type == "TRIMBLE TS300 Series" || type == "TOPCON";
}

std::string PackedText(double bearingDegrees) {
  return FormatC(" %-8.4lf", DecimalToDms(bearingDegrees));
}

// One of the configured dialect's exchanges; a failure is already reported where the exchange
// or the refusal of the type says so.
Outcome RunExchange(IDeviceConnnect* device, StationDialogs* dialogs, int distoFlag, ReadFn Dialect::*which,
                    PolarReading& reading) {
  if (device == nullptr) return Outcome::reported;
  const Dialect* dialect = FindOrRefuse(device->m_strInstrumentType);
  if (dialect == nullptr) return Outcome::reported;
  ExchangeContext context{*device, dialogs, distoFlag};
  return (dialect->*which)(context, reading);
}

}  // namespace

TotalStation::TotalStation(Hooks hooks) : m_hooks(std::move(hooks)) {}

IDeviceConnnect* TotalStation::Device(bool report) const {
  IDeviceConnnect* device = m_hooks.device ? m_hooks.device() : nullptr;
  if (device == nullptr && report) ShowMessage(kInstrumentNotConnectedMessage);
  return device;
}

std::string TotalStation::InstrumentType() const {
  IDeviceConnnect* device = Device(false);
  return device != nullptr ? device->m_strInstrumentType : std::string();
}

double TotalStation::InstrumentOffset() const {
  IDeviceConnnect* device = Device(false);
  return device != nullptr ? device->m_dOffset : 0.0;
}

bool TotalStation::MeasurePoint(double& x, double& y, double& z, int addStation) {
  IDeviceConnnect* device = Device(true);
  if (device == nullptr) return false;
  const Dialect* dialect = FindOrRefuse(device->m_strInstrumentType);
  if (dialect == nullptr) return false;

  ExchangeContext context{*device, m_hooks.dialogs, m_distoFlag};
  PolarReading reading;
  const Outcome outcome = (dialect->measure != nullptr ? dialect->measure : dialect->point)(context, reading);
  if (outcome == Outcome::reported || outcome == Outcome::shown) return false;

  CKOVDoc* doc = m_hooks.document ? m_hooks.document() : nullptr;
  const double targetHeight = doc != nullptr ? doc->m_dTargetHeight : 0.0;
  const double offset = dialect->offsetApplies ? device->m_dOffset : 0.0;
  // A reading without a distance or with an angle that is no number gives no point at all.
  const PlanOffsetResult point =
      outcome == Outcome::ok ? PolarToPlanPoint(reading, offset, targetHeight) : PlanOffsetResult{};
  if (!point.ok) {
    ShowMessage(kInstrumentNotConnectedMessage);
    return false;
  }
  Beep(800, 100);

  double east = point.dx;
  double north = point.dy;
  double height = point.dz;
  if (addStation == 1) {
    const int index = doc != nullptr ? doc->m_stations.FindByName(doc->m_strSetupStation) : -1;
    if (index < 0) return false;
    const CStation* station = doc->m_stations.GetAt(index);
    east += station->m_position.x;
    north += station->m_position.y;
    height += station->m_position.z;
  }
  x = east;
  y = north;
  z = height;
  return true;
}

int TotalStation::ReadInstrumentPolar(double& hz, double& v, double& d) {
  PolarReading reading;
  const Outcome outcome = RunExchange(Device(true), m_hooks.dialogs, m_distoFlag, &Dialect::point, reading);
  m_bFailureShown = outcome == Outcome::shown;
  if (outcome != Outcome::ok || !IsValidPolarReading(reading)) return 0;
  hz = reading.hz;
  v = reading.v;
  d = reading.distance;
  return 1;
}

int TotalStation::ReadInstrumentAngles(double& hz, double& v) {
  PolarReading reading;
  const Outcome outcome = RunExchange(Device(true), m_hooks.dialogs, m_distoFlag, &Dialect::angles, reading);
  m_bFailureShown = outcome == Outcome::shown;
  if (outcome != Outcome::ok || !AnglesFinite(reading)) return 0;
  hz = reading.hz;
  v = reading.v;
  return 1;
}

int TotalStation::ReadTrimbleAngles(double& hz, double& v) {
  IDeviceConnnect* device = Device(false);
  if (device == nullptr) return 0;
  DeviceTotalStationLink link(*device);
  return ::ReadTrimbleAngles(link, hz, v);
}

void TotalStation::TurnOn3DDisto() {
  IDeviceConnnect* device = Device(true);
  if (device == nullptr) return;
  DeviceTotalStationLink link(*device);
  ::TurnOn3DDisto(link, m_distoFlag);
}

int TotalStation::PointAt(double horizontalDegrees, double verticalDegrees) {
  IDeviceConnnect* device = Device(true);
  if (device == nullptr) return 0;
  DeviceTotalStationLink link(*device);
  return ::PointInstrumentAt(link, m_distoFlag, horizontalDegrees, verticalDegrees);
}

int TotalStation::SetHorizontalAngle(const std::string& prompt, double& bearing) {
  CKOVDoc* doc = m_hooks.document ? m_hooks.document() : nullptr;
  if (doc == nullptr) return 0;
  const int at = doc->m_stations.FindByName(doc->m_strSetupStation);
  const int ro = doc->m_stations.FindByName(doc->m_strReferenceStation);
  if (at < 0 || ro < 0) return 0;
  const BearingResult result =
      BearingBetween(doc->m_stations.GetAt(at)->m_position, doc->m_stations.GetAt(ro)->m_position);
  if (!result.ok) {
    ShowMessage(kNoBearingMessage);
    return 0;
  }
  bearing = result.degrees;
  IDeviceConnnect* device = Device(true);
  if (device == nullptr) return 0;
  DeviceTotalStationLink link(*device);
  return SendHorizontalAngle(link, device->m_strInstrumentType, result.degrees, prompt, m_distoFlag);
}

void TotalStation::HandSetS6(double bearingDegrees, const std::string& before) {
  const std::string request = before + kSetS6RoMessage + PackedText(bearingDegrees) + kPressOkToCheckRoMessage;
  for (;;) {
    ShowMessage(request);
    // A read that fails leaves the preset far outside any circle reading: it counts as off.
    double hz = 500.0;
    double v = 5000.0;
    ReadTrimbleAngles(hz, v);
    if (PointingErrorDegrees(hz * kDegreesPerRadian, bearingDegrees) <= kPointingToleranceDegrees) return;
    if (ShowMessage(kPointingErrorQuestion, PromptButtons::yesNo, PromptResult::yes, PromptIcon::question) !=
        PromptResult::yes) {
      return;
    }
  }
}

void TotalStation::OrientAfterResection(double bearingDegrees, const std::string& stationName) {
  if (!std::isfinite(bearingDegrees)) return;
  const std::string type = InstrumentType();
  if (type == kS6Type) {
    HandSetS6(bearingDegrees);
    return;
  }
  const std::string prompt = kAimAtStationMessage + stationName + kPressOkToMeasureMessage;
  IDeviceConnnect* device = Device(false);
  if (device == nullptr || !ResectionSendsCommand(type)) {
    ShowMessage(prompt);
    return;
  }
  // A refused command shows its message inside; the resection goes on all the same.
  DeviceTotalStationLink link(*device);
  SendHorizontalAngle(link, type, bearingDegrees, prompt, m_distoFlag);
}

bool TotalStation::OrientAfterTwoPointResection(double bearingDegrees) {
  const std::string type = InstrumentType();
  if (type == kDistoType && !m_distoFlag) {
    ShowMessage(kInstrumentNotConnectedMessage);
    return false;
  }
  if (!std::isfinite(bearingDegrees)) return true;
  if (type == kS6Type) {
    HandSetS6(bearingDegrees);
    return true;
  }
  ShowMessage(kAimSecondVertexForRoMessage);
  if (type == kManualType) {
    ShowMessage(kRoSetAtMessage + PackedText(bearingDegrees));
    return true;
  }
  IDeviceConnnect* device = Device(false);
  if (device == nullptr) return true;
  // Every type with a command gets it once, "TRIMBLE 3600 Series" included: it is the one thing
  // that instrument can take from this program. A refused reply is reported; the flow goes on.
  DeviceTotalStationLink link(*device);
  SendHorizontalAngle(link, type, bearingDegrees, {}, m_distoFlag);
  return true;
}

#pragma once
// The Leica total-station dialects, each as plain functions over a TotalStationLink:
// GSI online words ("LEICA-GSI"), GeoCOM ASCII requests ("LEICA 1200 Series") and the 3D Disto's
// 16-digit GSI words ("LEICA 3D Disto"). Angles come back in radians (V from the zenith),
// distances in metres. Each exchange returns 1 on success and writes its outputs only then,
// unless its comment says otherwise. Messages go through ShowMessage.

#include <string>
#include <string_view>
#include <vector>

#include "instruments/TotalStationLink.h"

// The messages of the total-station exchanges.
inline constexpr char kInstrumentNotReadyMessage[] =
    "Error. Check that the\n instrument is ready and is set to DMS or Decimal Degrees";
inline constexpr char kInstrumentNotConnectedMessage[] =
    "Error. Check that the\n instrument is connected and switched on";
inline constexpr char kAngleUnitRefusedMessage[] = "Can not set Instrument Angle Unit to degree";

// ---- GSI ----

// What ParseGsiAngleWord returns for a word it cannot decode (after its message).
inline constexpr double kGsiAngleError = 10.0;

// One angle word in radians, of 8 or 16 digits (a 16-digit block's leading '*' is skipped): the
// sixth character is the unit ('3' decimal degrees, '4' packed degrees-minutes-tenths of
// seconds), the last eight characters the value. An empty word shows the not-connected message,
// any other unit (or a word shorter than six characters) the not-ready message; a word that is
// not laid out as an instrument sends it (its length, sign, digits, or an index other than
// `index` when one is given) or that holds 60 minutes or seconds shows the not-connected
// message. Each failure returns kGsiAngleError after its one message.
double ParseGsiAngleWord(const std::string& word, std::string_view index = {});

// A reply cut at its blanks: the distance word before the first blank, the horizontal-angle
// word from after the first blank up to and including the second, the vertical-angle word after
// the second blank (the whole reply when there is no second blank).
struct GsiReplyWords {
  std::string distance;
  std::string horizontal;
  std::string vertical;
};
GsiReplyWords SplitGsiReply(const std::string& reply);

// The two angles ("GET/I/WI21/WI22"). An instrument error ('@') or the port-error marker fails
// without a message; every other failure shows one, and sets `messageShown` when given.
int ReadGsiAngles(TotalStationLink& link, double& hz, double& v, bool* messageShown = nullptr);

// Angles and slope distance, measuring first when none is stored (a distance word of zeros, in
// 8 or 16 digits); the instrument must acknowledge "SET/160/0" within five tries. Each word is
// checked against its index and the word layout; the distance is read in the length unit its
// word gives (millimetres, tenths or hundredths of millimetres, thousandths or ten-thousandths
// of feet), any other unit shows the not-ready message. Every failure but the port-error marker
// shows one message.
int ReadGsiPoint(TotalStationLink& link, double& hz, double& v, double& d);

// The read behind a measured plan point: V is corrected for the instrument offset (metres).
// `failed`: nothing said yet (an instrument error, no answer, nothing measured); `reported`: a
// word that could not be read, whose message has been shown.
enum class GsiMeasureResult { measured, failed, reported, portError };
GsiMeasureResult MeasureGsiPoint(TotalStationLink& link, double instrumentOffset, double& hz, double& v, double& d);

// ---- GeoCOM ----

// Splits at commas. `count` is the number of pieces that ended with a comma; the rest, when not
// empty, is the last piece without being counted. A comma at the very start of what remains ends
// the splitting.
void SplitInstrumentReply(const std::string& reply, int& count, std::vector<std::string>& pieces);

// Hz and V from "%R1Q,17017:1", then the follow-up request.
int ReadGeoComAngles(TotalStationLink& link, double& hz, double& v);

// Hz, V and d; `d` comes in as 0 or a distance already known, and a measurement is started when
// the instrument holds none.
int ReadGeoComPoint(TotalStationLink& link, double& hz, double& v, double& d);

// ---- 3D Disto ----

// Switches the instrument on. An empty answer leaves `flag` as it was; an acknowledgement sets
// it; anything else shows the not-ready message and clears it.
void TurnOn3DDisto(TotalStationLink& link, int& flag);

// Measures Hz, V and d; refuses (not-connected message, nothing sent) while `flag` is clear.
int Read3DDistoPoint(TotalStationLink& link, int flag, double& hz, double& v, double& d);

// Turns the instrument to the angles in degrees; 1 when it accepted them (or said nothing).
int PointInstrumentAt(TotalStationLink& link, int flag, double horizontalDegrees, double verticalDegrees);

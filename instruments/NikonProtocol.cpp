/*
 * Frames requests for the instrument and turns its record reply into radians and metres. Both read
 * functions go through ReadRecord, which sends one request, finds each value by its key, scales it
 * and checks it. They pass a local record, so the caller's outputs change only after the whole
 * reply has been accepted. CheckInstrumentFrame takes apart what BuildInstrumentFrame puts
 * together, with NikonChecksum shared by both.
 */
#include "instruments//NikonProtocol.h"

#include <charconv>
#include <cmath>

#include "instruments/DeviceConnect.h"
#include "instruments/PackedAngles.h"
#include "model/Geometry.h"

namespace {

constexpr char kSoh = '\x01';
constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';
constexpr char kEot = '\x04';
constexpr char kRecordRequest[] = "$REC";
constexpr std::size_t kDistanceWidth = 9;
constexpr std::size_t kAngleWidth = 8;
// Values arrive without a decimal point: 1234530 stands for 123.4530, and a distance of 0025000
// for 2.5 m.
constexpr double kValueScale = 10000.0;
// SOH, "CT", STX before the text; ETX, checksum, EOT, CR, LF after it.
constexpr std::size_t kFrameOverhead = 9;

struct NikonRecord {
  double hz = 0.0;
  double v = 0.0;
  double d = 0.0;
};

// Sends the record request and reads the angles, and the distance when asked for it.
bool ReadRecord(TotalStationLink& link, bool withDistance, NikonRecord& record) {
  const std::string reply = link.SendCommand(BuildInstrumentFrame(kRecordRequest, ""));
  if (reply == kPortOpenError) return false;
  double distance = 0.0;
  double vertical = 0.0;
  double horizontal = 0.0;
  // Angle reads skip this search, so a reply without a distance still serves them.
  if (withDistance && !FindNikonValue(reply, "SD", kDistanceWidth, distance)) return false;
  if (!FindNikonValue(reply, "VA", kAngleWidth, vertical) || !FindNikonValue(reply, "HA", kAngleWidth, horizontal)) {
    return false;
  }
  record.d = distance / kValueScale;
  // The angles come as ten-thousandths of dd.mmss.
  if (!PackedDmsToRadians(vertical / kValueScale, record.v) ||
      !PackedDmsToRadians(horizontal / kValueScale, record.hz)) {
    return false;
  }
  // No distance, or one that holds nothing, is not a measurement.
  if (withDistance && !(record.d > 0.0 && std::isfinite(record.d))) return false;
  return true;
}

}  // namespace

// For the request "$REC" the codes from "C" through ETX add up to 410; the low six bits are 26,
// and 26 + 32 = 58 is ':'.
char NikonChecksum(std::string_view addressThroughEtx) {
  unsigned sum = 0;
  for (const char c : addressThroughEtx) sum += static_cast<unsigned char>(c);
  return static_cast<char>((sum & 0x3Fu) + 0x20u);
}

std::string BuildInstrumentFrame(const std::string& a, const std::string& b) {
  std::string frame;
  frame.reserve(a.size() + b.size() + kFrameOverhead);
  frame += kSoh;
  frame += "CT";
  frame += kStx;
  frame += a;
  frame += b;
  frame += kEtx;
  // The sum leaves out SOH but includes ETX, so it can be taken only once ETX is in the frame.
  frame += NikonChecksum(std::string_view(frame).substr(1));
  frame += kEot;
  frame += "\r\n";
  return frame;
}

bool CheckInstrumentFrame(std::string_view frame, std::string& text) {
  if (frame.size() < kFrameOverhead) return false;
  // Five characters close the frame, counting ETX itself. "$REC" makes a frame of 13, so ETX is at
  // 8 and the text is the 4 characters from index 4; the shortest frame, 9, has an empty text.
  const std::size_t etx = frame.size() - 5;
  if (frame[0] != kSoh || frame.substr(1, 2) != "CT" || frame[3] != kStx || frame[etx] != kEtx ||
      frame[etx + 2] != kEot || frame.substr(etx + 3) != "\r\n") {
    return false;
  }
  if (frame[etx + 1] != NikonChecksum(frame.substr(1, etx))) return false;
  text = std::string(frame.substr(4, etx - 4));
  return true;
}

bool FindNikonValue(std::string_view reply, std::string_view key, std::size_t width, double& value) {
  if (key.empty()) return false;
  const std::size_t at = reply.find(key);
  // The value starts after the two-letter key and one more character. The length test comes first
  // because substr throws when its start lies past the end.
  if (at == std::string_view::npos || at + 3 > reply.size()) return false;
  const std::string_view field = reply.substr(at + 3, width);
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  // The sign is taken here because from_chars refuses a '+'. The test for a digit or point that
  // follows keeps out a second sign, "inf" and "nan".
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  if (i >= field.size() || !((field[i] >= '0' && field[i] <= '9') || field[i] == '.')) return false;
  double parsed = 0.0;
  const char* first = field.data() + i;
  // Fixed notation only: an 'e' from the line is garbage, not an exponent.
  auto [end, error] = std::from_chars(first, field.data() + field.size(), parsed, std::chars_format::fixed);
  if (error != std::errc() || end == first || !std::isfinite(parsed)) return false;
  value = negative ? -parsed : parsed;
  return true;
}

int ReadNikonPoint(TotalStationLink& link, double& hz, double& v, double& d) {
  NikonRecord record;
  if (!ReadRecord(link, true, record)) return 0;
  hz = record.hz;
  v = record.v;
  d = record.d;
  return 1;
}

int ReadNikonAngles(TotalStationLink& link, double& hz, double& v) {
  NikonRecord record;
  if (!ReadRecord(link, false, record)) return 0;
  hz = record.hz;
  v = record.v;
  return 1;
}

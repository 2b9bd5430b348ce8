#pragma once
// The "NIKON" total-station dialect: framed requests (SOH, the address "CT", STX, the request
// text, ETX, a one-character checksum, EOT, CR LF) and the record request "$REC", whose reply
// carries its values after the keys "SD", "VA" and "HA". Angles come back in radians (V from the
// zenith), distances in metres. Each read returns 1 on success and writes its outputs only then.
// The reads show no message: a failure is reported by the caller.

#include <cstddef>
#include <string>
#include <string_view>

#include "instruments/TotalStationLink.h"

// The reply with which the instrument accepts a horizontal angle: SOH, "TC", ACK, "=", EOT, CR LF.
inline constexpr char kNikonAngleAccepted[] = "\x01TC\x06=\x04\r\n";

// The checksum of a frame's text from the "C" of the address through the ETX: the low six bits
// of the sum of the character codes (as unsigned bytes), plus 0x20; always ' ' to '_'.
char NikonChecksum(std::string_view addressThroughEtx);

// The frame of the text `a` followed by `b`: length(a) + length(b) + 9 characters.
std::string BuildInstrumentFrame(const std::string& a, const std::string& b);

// True when `frame` is a whole, well-formed frame of this kind with the right checksum; the text
// between STX and ETX goes to `text`.
bool CheckInstrumentFrame(std::string_view frame, std::string& text);

// The number that starts three characters after the first `key` in the reply, read from at most
// `width` characters (an optional sign, then digits with an optional '.'). False when the key is
// missing or no number follows it (a reply cut short, garbage).
bool FindNikonValue(std::string_view reply, std::string_view key, std::size_t width, double& value);

// Hz, V and d from the record request. Fails without a key, with a distance of 0 or less or a
// value that is no number.
int ReadNikonPoint(TotalStationLink& link, double& hz, double& v, double& d);

// Hz and V from the same request; the distance is not needed.
int ReadNikonAngles(TotalStationLink& link, double& hz, double& v);

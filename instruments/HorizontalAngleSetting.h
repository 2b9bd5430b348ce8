#pragma once
// Setting the instrument's horizontal circle to a bearing (the reference orientation): the
// command of each instrument type, as pure builders, and the exchange that sends it and judges
// the reply. Bearings are decimal degrees clockwise from north; "packed" values are dd.mmss.

#include <string>
#include <vector>

#include "instruments/TotalStationLink.h"

inline constexpr char kRoRefusedMessage[] = "Error in setting RO please try again!";
inline constexpr char kAngleSetNoReplyMessage[] = "No reply check Angle set!";

// "TRIMBLE 5600 Series" and "TRIMBLE 3600 Series": "WG,21=" and the packed value as "%-8.4f ".
std::string BuildTrimbleAngleCommand(double packed);
// "SOKKIA": "/Dc " and the packed value as "%-8.4f".
std::string BuildSokkiaAngleCommand(double packed);
// "TRIMBLE TS300 Series": "!KHz   |       ", the packed value as "%-9.5f", " DMS ".
std::string BuildTs300AngleCommand(double packed);
// "TOPCON": "LS1+", the integer part of packed × 100000 in eight zero-padded digits, "d", then
// the block check of that text (MakeBlockCheck) and ETX.
std::string BuildTopconAngleCommand(double packed);
// "LEICA-GSI" and "LEICA 3D Disto": "PUT/21...3+", the integer part of degrees × 100000 in
// eight zero-padded digits, and a blank.
std::string BuildGsiAngleCommand(double degrees);
// "LEICA 1200 Series": "%R1Q,17017:5", then "%R1Q,2113:" and the bearing in radians with six
// decimals.
std::vector<std::string> BuildGeoComAngleCommands(double radians);
// "NIKON": the frame of "!HAN" and the seven digits DDDMMSS of the packed value.
std::string BuildNikonAngleCommand(double packed);

// Sends the bearing (decimal degrees) with the command of the instrument type and judges the
// reply; 1 when the instrument took it or its type is not asked. A non-empty `prompt` is shown
// first (OK only); "TRIMBLE S6 Series" sends nothing and shows the prompt again, for the user
// sets the angle on the instrument. Refused replies show their message and give 0. For
// "LEICA 3D Disto" with `distoFlag` clear the not-connected message is shown and the command is
// sent all the same. A bearing that is not finite is refused without a command.
int SendHorizontalAngle(TotalStationLink& link, const std::string& instrumentType, double bearingDegrees,
                        const std::string& prompt = {}, int distoFlag = 1);

#pragma once
// A laser meter's memory: downloading it into the drawing's reading buffer, and deleting it,
// for each meter type. The parser is a plain function over the meter's reply.

#include <functional>
#include <string>
#include <vector>

class IDeviceConnnect;
class CDistoBufferArray;

struct DownloadedReading {
  double value = 0.0;  // metres
  std::string label;   // "R", "L", another code, or empty
};

// The readings of a download reply for the meter type (every read bounded by the reply).
std::vector<DownloadedReading> ParseDistoDownload(int distoType, const std::string& reply);

// The download: empties the buffer, asks the meter for its memory by type, and fills the buffer.
// status is told each status text ("Waiting for disto....", "Download Complete!"); messages
// ("Disto already empty!", "Disto error: ...") are shown through the prompt service.
void DownloadDistoMemory(IDeviceConnnect& disto, CDistoBufferArray& buffer,
                         const std::function<void(const std::string&)>& status);
// "Delete Memory" by type; status as above ("Delete Complete!").
void DeleteDistoMemory(IDeviceConnnect& disto, const std::function<void(const std::string&)>& status);

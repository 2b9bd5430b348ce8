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

// The readings of a download reply for the meter type (every read bounded by the reply). A word
// without the meter's whole shape (a sign, eight digits, then a gap or the end of the data) is
// no reading: it is left out, and given in rejected as it came when rejected is not null.
std::vector<DownloadedReading> ParseDistoDownload(int distoType, const std::string& reply,
                                                  std::vector<std::string>* rejected = nullptr);
// What the user is told about the words a download left out.
std::string RejectedDownloadMessage(const std::vector<std::string>& rejected);

// The download: empties the buffer, asks the meter for its memory by type, and fills the buffer.
// status is told each status text ("Waiting for disto....", "Download Complete!"); messages
// ("Disto already empty!", "Disto error: ...") are shown through the prompt service.
void DownloadDistoMemory(IDeviceConnnect& disto, CDistoBufferArray& buffer,
                         const std::function<void(const std::string&)>& status);
// "Delete Memory" by type; status as above ("Delete Complete!").
void DeleteDistoMemory(IDeviceConnnect& disto, const std::function<void(const std::string&)>& status);

#include "instruments/DistoDownload.h"

#include <algorithm>
#include <cctype>

#include "instruments/DeviceConnect.h"
#include "instruments/LaserWords.h"
#include "model/DistoBuffer.h"
#include "platform/core/Prompt.h"

namespace {

bool StartsWith(const std::string& text, char c) {
  return !text.empty() && text[0] == c;
}

std::string LabelOfCode(std::string code) {
  code.erase(0, code.find_first_not_of('0') == std::string::npos ? code.size() : code.find_first_not_of('0'));
  code.erase(0, code.find_first_not_of(' ') == std::string::npos ? code.size() : code.find_first_not_of(' '));
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (code == "1") return "R";
  if (code == "2") return "L";
  return code;
}

bool IsGap(char c) {
  return c == ' ' || c == '\r' || c == '\n';
}

// The word from pos up to the next gap or the end of the data, at most 24 characters.
std::string WordAt(const std::string& data, std::size_t pos, std::size_t end) {
  std::size_t stop = pos;
  while (stop < end && stop - pos < 24 && !IsGap(data[stop])) ++stop;
  return data.substr(pos, stop - pos);
}

}  // namespace

std::vector<DownloadedReading> ParseDistoDownload(int distoType, const std::string& reply,
                                                  std::vector<std::string>* rejected) {
  // The words are consumed by overwriting them in a copy, so that each search finds the next
  // one. Every read is checked against the end of the data: a reply cut short by the meter or
  // the line must not make the parser read past it.
  std::string data = reply;
  std::size_t end = data.find('?');
  if (end == std::string::npos) {
    end = data.size();
    data += '?';
  }
  const char* const wordTag = distoType == 5 ? "31.." : "31..00+";
  const char* const codeTag = distoType == 1 ? "73....+" : "71....+";
  const double divisor = distoType == 5 ? 10000.0 : 1000.0;

  std::vector<DownloadedReading> readings;
  for (;;) {
    std::size_t word = data.find(wordTag);
    if (word == std::string::npos && distoType == 1) word = data.find("30....");
    if (word == std::string::npos || word >= end) break;
    // The word as it came, for a report, before its first character is overwritten.
    const std::string came = WordAt(data, word, end);
    data[word] = '0';
    long digits = 0;
    // The whole word has the meter's shape (sign, eight digits, then a gap or the end), or it is
    // no reading: a word cut short, or run into the next, must not become a distance.
    const bool whole = word + kDistanceWordLength <= end && (data[word + 6] == '+' || data[word + 6] == '-') &&
                       ReadWordDigits(data, word + 7, 8, digits) &&
                       (word + kDistanceWordLength == end || IsGap(data[word + kDistanceWordLength]));
    if (!whole) {
      if (rejected != nullptr) rejected->push_back(came);
      // Its line ends with it: a code on it belongs to no reading, and the next line is its own.
      const std::size_t cr = data.find('\r');
      const std::size_t lineEnd = cr != std::string::npos && cr > word && cr < end ? cr : end;
      for (std::size_t code = data.find(codeTag); code < lineEnd; code = data.find(codeTag)) data[code] = '0';
      if (lineEnd != end) data[lineEnd] = '0';
      continue;
    }
    DownloadedReading reading;
    reading.value = static_cast<double>(digits) / divisor;

    // The reading's line ends at the first carriage return left, or with the data.
    const std::size_t cr = data.find('\r');
    const std::size_t lineEnd = std::min(cr, end);
    const std::size_t code = data.find(codeTag);
    if (code != std::string::npos && code < lineEnd) {
      const std::size_t from = std::min(code + 7, end);
      reading.label = LabelOfCode(data.substr(from, std::min<std::size_t>(8, end - from)));
      data[code] = '0';
    }
    if (cr != std::string::npos) data[cr] = '0';
    readings.push_back(reading);
  }
  return readings;
}

void DownloadDistoMemory(IDeviceConnnect& disto, CDistoBufferArray& buffer,
                         const std::function<void(const std::string&)>& status) {
  auto tell = [&](const std::string& text) {
    if (status) status(text);
  };
  buffer.Clear();
  const int type = disto.m_nDistoType;
  std::string reply;
  if (type == 0) {
    tell("Waiting for disto....");
    reply = disto.DistoSend("", 1);
  } else if (type == 1) {
    const std::string awake = disto.DistoSend("a\r", 1);
    if (!StartsWith(awake, '?')) DevicePause(2000);
    disto.DistoCommand("A\r", 1, 500);
    disto.DistoCommand("CDISP\r", 1, 500);
    disto.DistoCommand("DISPL 0 50 KOV DOWNLOADING\r", 1, 500);
    reply = disto.DistoCommand("GETALLDATA\r", 1, 500);
    if (reply.find("E504") == 1) {
      disto.DistoCommand("B\r", 1, 500);
      ShowMessage("Disto already empty!");
      return;
    }
    disto.DistoCommand("BEEP 100\r", 0, 500);
    disto.DistoCommand("B\r", 1, 500);
  } else if (type == 5) {
    reply = disto.DistoSend("N91N\r", 1);
    if (StartsWith(reply, '?')) return;
  }
  if (reply.size() < kDistanceWordLength) {
    ShowMessage("Disto error: " + reply);
    return;
  }
  buffer.Clear();
  std::vector<std::string> rejected;
  for (const DownloadedReading& reading : ParseDistoDownload(type, reply, &rejected))
    buffer.AddReading(reading.value, reading.label);
  tell("Download Complete!");
  if (!rejected.empty()) ShowMessage(RejectedDownloadMessage(rejected));
}

std::string RejectedDownloadMessage(const std::vector<std::string>& rejected) {
  std::string text = std::to_string(rejected.size()) + (rejected.size() == 1 ? " reading" : " readings") +
                     " of the download were not whole and were left out:";
  const std::size_t shown = std::min<std::size_t>(rejected.size(), 5);
  for (std::size_t i = 0; i < shown; ++i) text += "\n" + rejected[i];
  if (shown < rejected.size()) text += "\n...";
  return text;
}

void DeleteDistoMemory(IDeviceConnnect& disto, const std::function<void(const std::string&)>& status) {
  const int type = disto.m_nDistoType;
  if (type == 0) {
    ShowMessage("Not Possible with this disto you must clear the memory on the disto");
    return;
  }
  if (type == 1) {
    const std::string awake = disto.DistoCommand("a\r", 1, 500);
    if (!StartsWith(awake, '?')) DevicePause(2000);
    for (const char* command : {"A\r", "CDISP\r", "DISPM 0 50 KOV DELETING MEMORY\r", "DELALLDATA\r"}) {
      disto.DistoCommand(command, 1, 500);
    }
    disto.DistoCommand("BEEP 100\r", 0, 500);
    disto.DistoCommand("B\r", 1, 500);
  } else if (type == 5) {
    disto.DistoCommand("N92N\r", 1, 500);
  }
  if (type >= 1 && type <= 5 && status) status("Delete Complete!");
}

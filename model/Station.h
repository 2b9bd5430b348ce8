#pragma once
// Control stations: the surveyed points a total station is set up on and oriented to, and the
// control-station text file ("x,y,z[,height],name" per line).

#include <string>
#include <string_view>

#include "model/PrecisionPoint.h"

class CKOVDoc;

class CStation : public Persistent {
  KOV_DECLARE_SERIAL(CStation)

 public:
  CStation() = default;
  CStation(const CPrecisionPoint& position, const std::string& name, double height);
  CStation(const CStation& other);
  CStation& operator=(const CStation&) = delete;

  // Appends this station's line of a control-station file (ending in CR LF) to out; the
  // document's set-up and reference stations carry "AT" and "RO".
  void WriteLine(std::string& out, bool withHeights, const CKOVDoc& doc) const;

  void Serialize(Archive& ar) override;

  double m_dHeight = 0.0;
  CPrecisionPoint m_position;
  std::string m_strName = "0";
  int m_bHighlight = 0;
};

// What reading a control-station file did.
struct StationFileResult {
  int read = 0;
  int appended = 0;
};

class CStationArray : public OwningArray<CStation> {
 public:
  int FindByName(const std::string& name) const;
  std::string NextFreeNumber(int offset) const;
  void Translate(const CPrecisionPoint& vector);
  void Rotate(const CPrecisionPoint& centre, double angle);
  // The bytes of a control-station file of every station.
  std::string WriteStationFile(bool withHeights, const CKOVDoc& doc) const;
  // Reads a control-station file's bytes and merges its stations into this list; sets the
  // document's set-up and reference station names as the file names them, and reports
  // "<appended> out of a possible <read>" in a message.
  StationFileResult ReadStationFile(std::string_view bytes, CKOVDoc& doc);
  void Serialize(Archive& ar, const Persistent* owner) { SerializeElements(ar, owner); }
};

class CStationPlusArray : public CStationArray {
 public:
  void SaveBackup();
  void RestoreBackup();
  CStationArray m_backup;
};

// Appends the text with its last character replaced by carriage return and line feed.
void WriteTextLine(const std::string& text, std::string& out);

#pragma once
// "Resection - Station Setup" without a window: shows a computed position and lets the surveyor
// confirm the names of the new set-up station and of the reference station, the new station's
// height and the instrument height. It computes and stores nothing: the caller fills the entry
// and reads it back after "&Set RO".

#include <string>

#include "instruments/StationDialogs.h"

class CKOVDoc;

class TwoPointStationForm {
 public:
  TwoPointStationForm(const CKOVDoc& doc, StationDialogs& dialogs, const TwoPointStationEntry& entry);

  void OnInitDialog();
  // The focus entered the AT or the RO name field: the name is asked in the name box.
  void OnSetfocusAtName();
  void OnSetfocusRoName();
  // "&Set RO": true when the fields pass their length check and the box ends with OK.
  bool OnOK();

  TwoPointStationEntry m_fields;

 private:
  // Asks for a name until the box is cancelled or a name neither a station nor `other` has.
  void AskName(std::string& name, const std::string& other);

  const CKOVDoc& m_doc;
  StationDialogs& m_dialogs;
};

/*
 * Keeps the name rules of the two-point station box: a new name must differ from the document's
 * stations and from the other name field, and neither may be too long. Duplicates are caught as a
 * name is entered, the length only on OK. The document and the dialogs are held by reference and
 * must outlive the form.
 */
#include "instruments/TwoPointStationForm.h"

#include "model/KOVDoc.h"
#include "model/Station.h"
#include "platform/core/Prompt.h"

namespace {

constexpr char kStationExistsMessage[] = "A Station of that name already exists";
// Station names in this box are at most this long.
constexpr std::size_t kTwoPointNameLength = 5;
constexpr char kStationNameTooLongMessage[] = "Please enter no more than 5 characters for a station name.";

}  // namespace

TwoPointStationForm::TwoPointStationForm(const CKOVDoc& doc, StationDialogs& dialogs, const TwoPointStationEntry& entry)
    : m_fields(entry), m_doc(doc), m_dialogs(dialogs) {}

void TwoPointStationForm::OnInitDialog() {
  m_fields.atName = m_doc.m_stations.NextFreeNumber(0);
}

// Works on a copy, so cancelling leaves the field as it was. A refused name stays in the copy and
// is handed to the next box.
void TwoPointStationForm::AskName(std::string& name, const std::string& other) {
  std::string typed = name;
  while (m_dialogs.AskStationName(typed)) {
    if (m_doc.m_stations.FindByName(typed) < 0 && typed != other) {
      name = typed;
      return;
    }
    ShowMessage(kStationExistsMessage);
  }
}

void TwoPointStationForm::OnSetfocusAtName() {
  AskName(m_fields.atName, m_fields.roName);
}

void TwoPointStationForm::OnSetfocusRoName() {
  // A known reference station keeps its name here.
  if (m_doc.m_stations.FindByName(m_fields.roName) >= 0) return;
  AskName(m_fields.roName, m_fields.atName);
}

bool TwoPointStationForm::OnOK() {
  // Five characters pass, six keep the box open.
  if (m_fields.atName.size() > kTwoPointNameLength || m_fields.roName.size() > kTwoPointNameLength) {
    ShowMessage(kStationNameTooLongMessage);
    return false;
  }
  return true;
}

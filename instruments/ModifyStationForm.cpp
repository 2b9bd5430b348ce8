/*
 * Edits the document's control stations in place through text fields. Selecting another station
 * reloads the fields without storing them, so edits last only if OnApply or OnOK runs first.
 * Storing and deleting both mark the document modified and set m_bStationsChanged.
 */
#include "instruments/ModifyStationForm.h"

#include "model/KOVDoc.h"
#include "model/Station.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"

namespace {

constexpr char kStationInUseMessage[] = "You cannot delete a control station\nthat is in use";

}  // namespace

ModifyStationForm::ModifyStationForm(CKOVDoc& doc) : m_doc(doc) {}

void ModifyStationForm::OnInitDialog() {
  // Names are gathered in the document's order, so a list index is also the index into m_stations.
  m_stationNames.clear();
  for (const CStation* s : m_doc.m_stations) m_stationNames.push_back(s->m_strName);
  if (!m_stationNames.empty()) ShowStation(0);
}

void ModifyStationForm::OnSelchangeStation(int index) {
  ShowStation(index);
}

void ModifyStationForm::ShowStation(int index) {
  // An index out of range, such as -1, leaves the selection and the fields as they were.
  if (index < 0 || index >= m_doc.m_stations.GetSize()) return;
  const CStation* s = m_doc.m_stations[index];
  m_nSelected = index;
  m_strX = FormatC("%-8.3lf", s->m_position.x);
  m_strY = FormatC("%-8.3lf", s->m_position.y);
  m_strZ = FormatC("%-8.3lf", s->m_position.z);
  m_strHeight = FormatC("%-8.3lf", s->m_dHeight);
}

void ModifyStationForm::WriteStation() {
  if (m_nSelected < 0 || m_nSelected >= m_doc.m_stations.GetSize()) return;
  CStation* s = m_doc.m_stations[m_nSelected];
  s->m_position.x = CStringToDouble(m_strX);
  s->m_position.y = CStringToDouble(m_strY);
  s->m_position.z = CStringToDouble(m_strZ);
  s->m_dHeight = CStringToDouble(m_strHeight);
  // An edited station is part of the drawing: saving must not be skipped for it.
  m_doc.SetModifiedFlag();
  m_bStationsChanged = 1;
}

void ModifyStationForm::OnApply() {
  WriteStation();
  // Shows the stored values again in the fixed format: 12.5 typed comes back as 12.500.
  ShowStation(m_nSelected);
}

void ModifyStationForm::OnOK() {
  WriteStation();
}

bool ModifyStationForm::OnDelete() {
  if (m_nSelected < 0 || m_nSelected >= m_doc.m_stations.GetSize()) return false;
  const std::string& name = m_doc.m_stations[m_nSelected]->m_strName;
  // Use is decided by name, so a station that shares its name with the setup or reference station
  // is refused too.
  if (name == m_doc.m_strSetupStation || name == m_doc.m_strReferenceStation) {
    ShowMessage(kStationInUseMessage);
    return false;
  }
  m_doc.m_stations.DeleteAt(m_nSelected);
  m_doc.SetModifiedFlag();
  m_bStationsChanged = 1;
  return true;
}

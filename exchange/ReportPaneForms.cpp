/*
 * Removes the temporary stations from the document's station list and its backup list, then clears
 * the highlight of those left.
 */
#include "exchange/ReportPaneForms.h"

#include "model/KOVDoc.h"
#include "model/Station.h"

void FileTransformForm::DeleteTempStations() {
  CKOVDoc* doc = Document();
  if (doc == nullptr) return;
  auto sweep = [](CStationArray& stations) {
    // Counting down keeps a deletion from moving entries not yet checked.
    for (int i = stations.GetSize() - 1; i >= 0; --i)
      if (stations.GetAt(i)->m_strName.find("FTrans") != std::string::npos) stations.DeleteAt(i);
  };
  sweep(doc->m_stations);
  sweep(doc->m_stations.m_backup);
  for (CStation* station : doc->m_stations) station->m_bHighlight = 0;
}

void FileTransformForm::AbandonMeasure() {
  DeleteTempStations();
}

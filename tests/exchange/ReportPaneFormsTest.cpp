/*
 * Checks that deleting the temporary stations thins out both the document's stations and their
 * backup list, and clears the highlight on the stations that stay. The form reaches the document
 * through the fake view host.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exchange/ReportPaneForms.h"
#include "model/KOVDoc.h"
#include "model/Station.h"
#include "tests/support/FakeViewHost.h"

namespace {

std::vector<std::string> NamesOf(const CStationArray& stations) {
  std::vector<std::string> names;
  for (const CStation* station : stations) names.push_back(station->m_strName);
  return names;
}

// Every station starts highlighted, so a 0 afterwards can only come from the form.
void AddStation(CStationArray& stations, const std::string& name) {
  stations.Add(std::make_unique<CStation>(CPrecisionPoint(1.0, 2.0), name, 1.5))->m_bHighlight = 1;
}

// The temporary stations are those whose names hold "FTrans" as written; the others stay.
TEST(FileTransformFormTest, DeletingTempStationsRemovesOnlyFTransStationsAndEveryHighlight) {
  CKOVDoc doc;
  FakeViewHost host(&doc);
  // "S FTrans" carries the mark at its end, "FTran" lacks a letter and "ftrans P3" differs in
  // case.
  for (const char* name : {"1", "FTrans P1", "2", "FTrans P2", "S FTrans", "FTran", "ftrans P3"})
    AddStation(doc.m_stations, name);
  for (const char* name : {"FTrans P1", "B1"}) AddStation(doc.m_stations.m_backup, name);

  FileTransformForm form(&host);
  form.DeleteTempStations();

  EXPECT_EQ(NamesOf(doc.m_stations), (std::vector<std::string>{"1", "2", "FTran", "ftrans P3"}));
  EXPECT_EQ(NamesOf(doc.m_stations.m_backup), (std::vector<std::string>{"B1"}));
  for (const CStation* station : doc.m_stations) EXPECT_EQ(station->m_bHighlight, 0) << station->m_strName;
}

}  // namespace

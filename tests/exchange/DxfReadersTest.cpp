// Exports opened by readers from outside the project: ezdxf with its auditor (Debian's
// python3-ezdxf, run with the system Python) and GDAL's ogrinfo. A file they reject fails the
// test. Where a reader is not installed the test says so and skips; CI installs both.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "PlanBuilder.h"
#include "TempFolder.h"
#include "exchange/DxfExport.h"
#include "exchange/DxfSettings.h"
#include "model/AttributeData.h"
#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Shapes.h"
#include "model/Stair.h"
#include "model/Station.h"
#include "model/Symbol.h"

namespace {

// This folder, found from the test data's (absolute) folder: __FILE__ may be relative to the build
// folder, which is not where the tests run.
const std::filesystem::path kHere = std::filesystem::path(KOV_TEST_DATA_DIR).parent_path() / "exchange";

struct CommandRun {
  int status = -1;
  std::string output;
};

CommandRun RunCommand(const std::string& command, const std::string& outputPath) {
  CommandRun run;
  const int status = std::system((command + " > '" + outputPath + "' 2>&1").c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(outputPath);
  std::stringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

bool Installed(const std::string& probe) {
  return std::system((probe + " > /dev/null 2>&1").c_str()) == 0;
}

// A library symbol of a line and an arc, on the drawing's first layer.
void AddLibrarySymbol(CKOVDoc& doc, const std::string& name) {
  auto symbol = std::make_unique<CSymbol>();
  symbol->m_strName = name;
  symbol->m_nLayerId = doc.m_layers.IsEmpty() ? 0 : doc.m_layers.GetAt(0)->m_nId;
  symbol->m_dNativeWidth = 0.9;
  symbol->m_dNativeLength = 0.1;
  symbol->m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0, 0), CPrecisionPoint(0.9, 0, 0)));
  auto arc = std::make_unique<CArc>();
  arc->m_points.Add(std::make_unique<CPrecisionPoint>(0, 0, 0));
  arc->m_points.Add(std::make_unique<CPrecisionPoint>(0, 1.5707963267948966, 0.9));
  symbol->m_arcs.Add(std::move(arc));
  doc.m_symbols.Add(std::move(symbol));
}

// A drawing with what the export writes: rooms on two layers (one named in lower case), a room
// name, a door, a camera and a stair on a wall, and control stations.
void BuildDrawing(CKOVDoc& doc) {
  doc.OnNewDocument();
  CRegion* first = AddRectangularRoom(doc, 0, 0, 5, 4, Turn::clockwise);
  first->m_pOwner->m_strName = "Kitchen";
  AddLibrarySymbol(doc, "door");
  AddLibrarySymbol(doc, "CAM");
  first->m_placedSymbols.Add(std::make_unique<CPlacedSymbol>("DOOR", 0, 1, 1.0, 0.1, 0.9, 0.0, 0.0, 2.1));
  auto camera = std::make_unique<CCamera>();
  camera->m_strName = "CAM";
  camera->m_nWall = 1;
  camera->m_dPlacement = 2.0;
  camera->m_dWidth = camera->m_dLength = 0.5;
  camera->m_strPhotoPath = "1";
  first->m_cameras.Add(std::move(camera));
  auto stair = std::make_unique<CStair>();
  stair->m_nWall = 2;
  stair->m_nReferenceVertex = 1;
  stair->m_dPlacement = 0.5;
  stair->m_dLength = 3.0;
  stair->m_dWidth = 1.0;
  stair->m_nTreads = 12;
  stair->m_nDirection = 0;
  stair->m_bRotate = 1;
  first->m_stairs.Add(std::move(stair));
  CRegion* second = AddRectangularRoom(doc, 5, 0, 9, 4, Turn::clockwise);
  // Room attributes as surveyors type them: a field name with a blank, a value over two lines.
  auto table = std::make_unique<CRoomTable>();
  table->m_strName = "Finishes";
  for (const auto& [name, value] :
       {std::pair<std::string, std::string>{"Room Area", "12.5"}, {"Notes", "Damp\r\nwall"}}) {
    auto field = std::make_unique<CRoomDataField>();
    field->m_strName = name;
    field->m_strValue = value;
    table->m_fields.Add(std::move(field));
  }
  second->m_pOwner->m_labelPoint = CPrecisionPoint(7, 2);
  second->m_pOwner->m_tables.Add(std::move(table));
  doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(-2, -2, 0), "1", 1.5));
  doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(12, -2, 0), "2", 0.0));
}

// How the export names its blocks: rooms as blocks or flat, and the attribute blocks' naming.
struct Naming {
  const char* name;
  int roomAsBlock;
  std::string roomBlockName;
  int singleBlock;
  std::string attributePrefix;
  int digits;
};

void PrintTo(const Naming& naming, std::ostream* os) {
  *os << naming.name;
}

class DxfReaders : public ::testing::TestWithParam<Naming> {};

TEST_P(DxfReaders, EzdxfAndOgrinfoReadTheExport) {
  TempFolder folder;
  CKOVDoc doc;
  BuildDrawing(doc);
  doc.m_bSingleBlockReference = GetParam().singleBlock;
  doc.m_strBlockPrefix = GetParam().attributePrefix;
  doc.m_nAttributeDigits = GetParam().digits;
  DxfExportSettings settings;
  settings.roomAsBlock = GetParam().roomAsBlock;
  settings.roomBlockName = GetParam().roomBlockName;
  const std::string path = folder.Path("plan.dxf");
  ASSERT_TRUE(WriteDxf(doc, settings, path));

  if (Installed("/usr/bin/python3 -c 'import ezdxf'")) {
    const CommandRun audit = RunCommand("/usr/bin/python3 '" + (kHere / "audit_dxf.py").string() + "' '" + path + "'",
                                        folder.Path("ezdxf.txt"));
    EXPECT_EQ(audit.status, 0) << audit.output;
  } else {
    std::cout << "ezdxf is not installed: the export was not audited\n";
  }
  if (Installed("ogrinfo --version")) {
    const CommandRun info = RunCommand("ogrinfo -ro -al -so '" + path + "'", folder.Path("ogrinfo.txt"));
    EXPECT_EQ(info.status, 0) << info.output;
    EXPECT_EQ(info.output.find("ERROR"), std::string::npos) << info.output;
  } else {
    std::cout << "ogrinfo is not installed: the export was not read by GDAL\n";
  }
}

INSTANTIATE_TEST_SUITE_P(BlockNamings, DxfReaders,
                         ::testing::Values(Naming{"RoomsAsBlocks", 1, "PLAN", 0, "", 5},
                                           Naming{"Flat", 0, "PLAN", 0, "", 5},
                                           // One attribute block for every room, under the default empty prefix.
                                           Naming{"SingleBlockWithoutPrefix", 1, "PLAN", 1, "", 5},
                                           Naming{"SingleBlockWithoutPrefixFlat", 0, "PLAN", 1, "", 5},
                                           // The second room's block "R1" is also the name of its attribute block.
                                           Naming{"RoomBlockNamedLikeAnAttributeBlock", 1, "R", 0, "R", 1},
                                           // Block names compare without regard to case.
                                           Naming{"SingleBlockNamedLikeASymbolInLowerCase", 1, "PLAN", 1, "door", 5},
                                           Naming{"SingleBlockNamedLikeAMarker", 1, "PLAN", 1, "station", 5}),
                         [](const ::testing::TestParamInfo<Naming>& info) { return std::string(info.param.name); });

}  // namespace

// Writes the seed inputs of the fuzzers: the drawing of every accepted version, a symbol file,
// a layer file and a control-station file.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "DrawingFixtures.h"
#include "model/KOVDoc.h"

namespace {

void Put(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_seeds <folder>\n";
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  for (FileVersion v : {FileVersion::v500, FileVersion::v510, FileVersion::v520, FileVersion::v531, FileVersion::v540,
                        FileVersion::v541, FileVersion::v542})
    Put(root / "document", std::string(TagOf(v)) + ".kov", DrawingBytes(v));

  CSymbol symbol;
  symbol.m_strName = "DOOR";
  symbol.m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(0, 0), CPrecisionPoint(1, 0)));
  auto arc = std::make_unique<CArc>();
  arc->m_points.Add(0, 0, 0);
  arc->m_points.Add(0, 1.5, 0.9);
  symbol.m_arcs.Add(std::move(arc));
  auto circle = std::make_unique<CCircle>();
  circle->m_points.Add(0.5, 0.5);
  circle->m_dRadius = 0.2;
  symbol.m_circles.Add(std::move(circle));
  Put(root / "symbol", "door.SML", SymbolFileBytes(symbol));

  CCategoryArray layers;
  layers.AddCategory("WALLS", 1);
  layers.AddCategory("DOORS", 2);
  Put(root / "layers", "layers.cat", LayerFileBytes(layers));

  Put(root / "stations", "stations.txt",
      "100.000,200.500,3.000,1.500,AT12\r\n1,2,3,ROS2\r\n5.5,6.5,7.5,P3\n-1.25,0,0,0.5,Q4");
  return 0;
}

// The DXF export of the generated 10,000-room drawing, and the same walls and room names written by
// dxflib (the library a well-known open CAD program builds on) in the same run, for the ratio.

#include <benchmark/benchmark.h>
#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <filesystem>
#include <memory>
#include <string>

#include "PlanGenerator.h"
#include "exchange/DxfExport.h"
#include "exchange/DxfSettings.h"
#include "model/Region.h"
#include "model/Room.h"

namespace {

std::string OutputPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

// The whole export as the command writes it: header, tables, blocks, every room with its symbols,
// stairs, beams and texts.
void BM_DxfExport(benchmark::State& state) {
  CKOVDoc& doc = LargeDrawing();
  DxfExportSettings settings;
  settings.roomAsBlock = 0;
  settings.exportAttributes = 0;
  const std::string path = OutputPath("kov_bench_export.dxf");
  for (auto _ : state) {
    if (!WriteDxf(doc, settings, path)) state.SkipWithError("export failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_DxfExport)->Unit(benchmark::kMillisecond);

// The same walls as LINEs and each room's name as a TEXT, through dxflib.
void BM_DxflibWalls(benchmark::State& state) {
  CKOVDoc& doc = LargeDrawing();
  const std::string path = OutputPath("kov_bench_dxflib.dxf");
  for (auto _ : state) {
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> out(dxf.out(path.c_str(), DL_Codes::AC1009));
    if (!out) {
      state.SkipWithError("dxflib could not open its file");
      break;
    }
    dxf.writeHeader(*out);
    out->sectionEnd();
    out->sectionEntities();
    const DL_Attributes walls("WALLS", 256, -1, "BYLAYER", 1.0);
    const DL_Attributes names("0", 256, -1, "BYLAYER", 1.0);
    for (const CRoom* room : doc.m_rooms) {
      for (const CRegion* region : room->m_regions) {
        const CPrecisionPointArray& v = region->m_vertices;
        for (int i = 1; i < v.GetSize(); ++i) {
          const CPrecisionPoint& a = *v.GetAt(i - 1);
          const CPrecisionPoint& b = *v.GetAt(i);
          dxf.writeLine(*out, DL_LineData(a.x, a.y, a.z, b.x, b.y, b.z), walls);
        }
        if (v.GetSize() > 0) {
          const CPrecisionPoint& p = *v.GetAt(0);
          dxf.writeText(*out,
                        DL_TextData(p.x, p.y, 0.0, p.x, p.y, 0.0, 0.15, 1.0, 0, 0, 0, room->m_strName, "STANDARD", 0.0),
                        names);
        }
      }
    }
    out->sectionEnd();
    out->dxfEOF();
    out->close();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_DxflibWalls)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

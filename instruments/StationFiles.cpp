/*
 * Moves the document's stations to and from a text file the user picks. Both directions fill a
 * file request with a name derived from the drawing, let the user choose, and turn a FileException
 * into a message and a false result. The station list itself formats and parses the text; the code
 * here handles the choice, the bytes and the modified flag.
 */
#include "instruments/StationFiles.h"

#include "model/KOVDoc.h"
#include "platform/core/FileIO.h"
#include "platform/core/Paths.h"
#include "platform/core/Prompt.h"

namespace {

constexpr char kFilters[] = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
// A control-station file is a few lines per station; anything this large is not one.
constexpr std::size_t kMaxStationFileBytes = std::size_t{64} << 20;

void ReportFileError(const std::string& path) {
  ShowMessage("Error Creating Stations File:\n\n\"" + ProgramTextFromPath(path) + "\"");
}

}  // namespace

// Cuts the last four characters as the extension, whatever they are; a path shorter than four
// gives an empty proposal.
std::string DefaultStationsFileName(const CKOVDoc& doc) {
  const std::string& path = doc.GetPathName();
  if (path.size() < 4) return {};
  return path.substr(0, path.size() - 4) + "_Stations.txt";
}

bool SaveStationsFile(const CKOVDoc& doc, int withHeight) {
  FileDialogRequest request;
  request.open = false;
  request.filters = kFilters;
  request.defaultExtension = "txt";
  request.fileName = DefaultStationsFileName(doc);
  if (!ChooseFile(request)) return false;
  try {
    WriteFileAtomically(request.fileName, doc.m_stations.WriteStationFile(withHeight != 0, doc));
  } catch (const FileException&) {
    ReportFileError(request.fileName);
    return false;
  }
  return true;
}

bool ImportStationsFile(CKOVDoc& doc) {
  FileDialogRequest request;
  request.open = true;
  request.filters = kFilters;
  request.defaultExtension = "txt";
  request.fileName = DefaultStationsFileName(doc);
  if (!ChooseFile(request)) return false;
  std::string bytes;
  try {
    bytes = ReadWholeFile(request.fileName, kMaxStationFileBytes);
  } catch (const FileException&) {
    ReportFileError(request.fileName);
    return false;
  }
  // These are copies, because the import may replace both names in the document and the old ones
  // are needed for the comparison below.
  const std::string setup = doc.m_strSetupStation;
  const std::string reference = doc.m_strReferenceStation;
  const StationFileResult result = doc.m_stations.ReadStationFile(bytes, doc);
  // New stations, or new AT and RO names, are a change to the drawing that must be saved.
  if (result.appended > 0 || doc.m_strSetupStation != setup || doc.m_strReferenceStation != reference)
    doc.SetModifiedFlag();
  return true;
}

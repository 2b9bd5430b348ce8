// The drawing's exports of the File menu that the view carries out: the DXF drawing.

#include "exchange/DxfExport.h"
#include "exchange/DxfSettings.h"
#include "exchange/DxfTables.h"
#include "model/KOVDoc.h"
#include "platform/core/Prompt.h"
#include "platform/gui/CommandRegistry.h"
#include "view/KOVView.h"
#include "view/ModalDialogs.h"
#include "view/ViewShell.h"

void CKOVView::OnExportGenericDxf() {
  if (m_pDoc == nullptr) return;
  DxfExportSettings settings;
  if (!Shell().Dialogs().DxfExportSettingsBox(*m_pDoc, settings)) return;
  FileDialogRequest request;
  request.open = false;
  request.filters = "DXF Files (*.dxf)|*.dxf|All Files (*.*)|*.*||";
  request.defaultExtension = "dxf";
  const std::string& path = m_pDoc->GetPathName();
  request.fileName = path.size() >= 4 ? path.substr(0, path.size() - 4) + ".dxf" : std::string();
  if (!ChooseFile(request)) return;
  // DXF layer names have no blanks; the drawing's layers take the names the file gives them.
  ReplaceBlanksInLayerNames(*m_pDoc);
  // The writer reports its own failures and leaves any earlier file as it was.
  WriteDxf(*m_pDoc, settings, request.fileName);
}

void CKOVView::DefineExportCommands(CommandRegistry& commands) {
  commands.Define(
      ID_EXPORTDXF, "Generic &DXF...", [this] { OnExportGenericDxf(); }, UpdateRuleFor(ID_EXPORTDXF));
}

// The tool panes' common behaviour and the least each pane does for the view (see Panes.h).

#include "view/Panes.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <functional>

#include "model/Beam.h"
#include "model/Brace.h"
#include "model/KOVDoc.h"
#include "model/PlacedSymbol.h"
#include "model/Region.h"
#include "model/Room.h"
#include "model/Stair.h"
#include "model/Station.h"
#include "model/Symbol.h"
#include "model/TextMessage.h"
#include "platform/core/Prompt.h"
#include "platform/gui/ProgramText.h"
#include "ui/Units.h"
#include "view/KOVView.h"
#include "view/ViewShell.h"

namespace {

std::string Format3(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// The stand-in window of a pane: closing it (its Close button, or the docking pane's close) closes
// the pane the way the pane's own close does.
class PaneWindow : public QWidget {
 public:
  explicit PaneWindow(std::function<void()> onClose) : m_onClose(std::move(onClose)) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    m_onClose();
    QWidget::closeEvent(event);
  }

 private:
  std::function<void()> m_onClose;
};

CRegion* CurrentRegionOf(CKOVView* view) {
  return view != nullptr ? view->GetCurrentRegion() : nullptr;
}

// Moves the item to the end of its list: the copy at the end that the panes edit.
template <class Array, class Item>
void MoveToEnd(Array& list, Item* item) {
  if (std::unique_ptr<Item> held = list.Detach(item)) list.Add(std::move(held));
}

}  // namespace

// --- ToolPane ----------------------------------------------------------------------------------

ToolPane::ToolPane(CKOVView* view, int closeMessage, int templateId, int paneId, std::string caption)
    : m_pView(view),
      m_nCloseMessage(closeMessage),
      m_nTemplateId(templateId),
      m_nPaneId(paneId),
      m_strCaption(std::move(caption)) {}

ToolPane::~ToolPane() {
  delete m_pWindow.data();
}

bool ToolPane::HasWindow() const {
  return m_pWindow != nullptr;
}

QWidget* ToolPane::Window() const {
  return m_pWindow.data();
}

QWidget* ToolPane::CreateWindow() {
  if (m_pWindow != nullptr) return m_pWindow.data();
  // The stand-in window: the caption and a Close button that closes the pane the way the
  // pane's own close does, by its message to the view.
  auto* window = new PaneWindow([this] { PostClosed(2); });
  window->setObjectName(QString("pane%1").arg(m_nTemplateId));
  window->setWindowTitle(FromProgram(m_strCaption));
  auto* layout = new QVBoxLayout(window);
  auto* label = new QLabel(FromProgram(m_strCaption), window);
  label->setObjectName("caption");
  layout->addWidget(label);
  auto* close = new QPushButton(QObject::tr("Close"), window);
  close->setObjectName("close");
  QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
  layout->addWidget(close);
  layout->addStretch();
  m_pWindow = window;
  return window;
}

void ToolPane::DestroyWindow() {
  // The window may be in the middle of its own signal (the Close button): it goes once the
  // event loop comes back to it.
  if (m_pWindow != nullptr) m_pWindow->deleteLater();
  m_pWindow = nullptr;
}

int ToolPane::WindowHeight() const {
  return m_pWindow != nullptr ? m_pWindow->height() : 0;
}

void ToolPane::SetCaption(const std::string& caption) {
  m_strCaption = caption;
  if (m_pWindow != nullptr)
    if (auto* label = m_pWindow->findChild<QLabel*>("caption")) {
      label->setText(FromProgram(caption));
      m_pWindow->setWindowTitle(FromProgram(caption));
    }
}

void ToolPane::EnableControl(int id, bool enable) {
  m_enabled[id] = enable;
}

bool ToolPane::IsControlEnabled(int id) const {
  auto it = m_enabled.find(id);
  return it == m_enabled.end() || it->second;
}

void ToolPane::SetControlText(int id, const std::string& text) {
  m_texts[id] = text;
}

std::string ToolPane::ControlText(int id) const {
  auto it = m_texts.find(id);
  return it == m_texts.end() ? std::string() : it->second;
}

void ToolPane::FocusControl(int id, bool) {
  focusedField = id;
  ++focusCount;
  if (m_pWindow != nullptr) m_pWindow->setFocus();
}

void ToolPane::FocusPane() {
  ++focusCount;
  if (m_pWindow != nullptr) m_pWindow->setFocus();
}

void ToolPane::UpdateData(bool) {}

void ToolPane::PostClosed(std::uintptr_t wParam, std::intptr_t lParam) {
  if (m_pView != nullptr) PostMessageTo(m_pView, m_nCloseMessage, wParam, lParam);
}

// --- Edit wall and brace length ------------------------------------------------------------------

CChangeLengthDlg::CChangeLengthDlg(CKOVView* view) : ToolPane(view, UWM_PANE_RESULT, 136, 0, "Edit Wall") {}

void CChangeLengthDlg::SetMeasuredBearing(double degrees) {
  measuredBearing = DecimalToDms(degrees);
}

void CChangeLengthDlg::SetCurrentBearing(double degrees) {
  currentBearing = DecimalToDms(degrees);
}

void CChangeLengthDlg::SetMeasuredLength(double length) {
  measuredLength = length;
  lengthValue = length;
}

void CChangeLengthDlg::ResetValues() {
  currentLength = 0.0;
  lengthValue = 0.0;
}

CBraceLengthDlg::CBraceLengthDlg(CKOVView* view) : ToolPane(view, UWM_BRACELENGTH_CLOSED, 137, 0, "Brace Length") {}

void CBraceLengthDlg::ShowBraceLength() {
  CRegion* region = CurrentRegionOf(m_pView);
  if (brace == nullptr || region == nullptr) return;
  const int n = region->m_vertices.GetSize();
  if (brace->m_nFrom < 0 || brace->m_nFrom >= n || brace->m_nTo < 0 || brace->m_nTo >= n) return;
  const double length = region->m_vertices.GetAt(brace->m_nFrom)->Distance(*region->m_vertices.GetAt(brace->m_nTo));
  lengthText = Format3(length);
  fixedLength = brace->m_dLength >= 0.0 ? brace->m_dLength : -1.0;
  fixFlag = fixedLength >= 0.0 ? 1 : 0;
  SetControlText(1020, lengthText);
}

void CBraceLengthDlg::UpdateFixLabel(int focus) {
  SetControlText(1019, "&Fix Length: " + (fixedLength >= 0.0 ? Format3(fixedLength) : std::string()));
  EnableControl(3, mode == 1);
  EnableControl(1021, fixFlag != 0);
  if (focus == 1 && fixFlag != 0) FocusControl(1021, true);
}

// --- Symbols -----------------------------------------------------------------------------------

CNewSymbolDlg::CNewSymbolDlg(CKOVView* view)
    : ToolPane(view, UWM_NEWSYMBOL_CLOSED, 190, kNewSymbolPaneId, "Add Symbol") {}

void CNewSymbolDlg::BeginEditSymbol() {
  CRegion* region = CurrentRegionOf(m_pView);
  if (placedSymbol == nullptr || region == nullptr) return;
  MoveToEnd(region->m_placedSymbols, placedSymbol);
  symbolName = placedSymbol->m_strName;
  SetControlText(1018, Format3(placedSymbol->m_dPlacement));
}

void CNewSymbolDlg::RefreshPlacedSymbol() {
  if (focusedField != 0) FocusControl(focusedField);
}

void CNewSymbolDlg::ApplySymbolName() {
  CKOVDoc* doc = m_pView != nullptr ? m_pView->GetDocument() : nullptr;
  if (doc == nullptr) return;
  for (CSymbol* symbol : doc->m_symbols)
    if (symbol->m_strName == symbolName) librarySymbol = symbol;
}

void CNewSymbolDlg::EnableFields(int enable) {
  for (int id : {1018, 1021, 1004, 1005, 1035, 1036}) EnableControl(id, enable != 0);
}

void CNewSymbolDlg::UndoLastSymbol() {
  CRegion* region = CurrentRegionOf(m_pView);
  if (placedCount <= 0 || region == nullptr || region->m_placedSymbols.IsEmpty()) {
    ShowMessage("No symbol to undo");
    return;
  }
  region->m_placedSymbols.DeleteAt(region->m_placedSymbols.GetSize() - 1);
  --placedCount;
  m_pView->ShowSelectionAndRepaint();
}

CQuickSymbolDlg::CQuickSymbolDlg(CKOVView* view) : ToolPane(view, UWM_QUICKSYMBOL_CLOSED, 281, 104, "Quick Symbols") {}

void CQuickSymbolDlg::LoadSymbols() {
  buttonCount = 0;
  if (CKOVDoc* doc = m_pView != nullptr ? m_pView->GetDocument() : nullptr)
    for (const CSymbol* symbol : doc->m_symbols)
      if (symbol->m_bQuick != 0) ++buttonCount;
}

// --- Photos, stairs, beams, recesses, tiles ---------------------------------------------------

CWebcamDirectShowDlg::CWebcamDirectShowDlg(CKOVView* view)
    : ToolPane(view, UWM_PHOTO_CLOSED, 338, kPhotoPaneId, "Photo") {}

void CWebcamDirectShowDlg::SetCurrentPhoto() {
  CRegion* region = CurrentRegionOf(m_pView);
  if (camera == nullptr || region == nullptr) return;
  MoveToEnd(region->m_cameras, static_cast<CPlacedSymbol*>(camera));
  const int roomId = region->m_pOwner != nullptr && region->m_pOwner->FirstRegion() != nullptr
                         ? region->m_pOwner->FirstRegion()->m_nId
                         : region->m_nId;
  photoPath = "\\" + std::to_string(roomId) + "_" + camera->m_strName + ".jpg";
}

void CWebcamDirectShowDlg::ShowPhoto(const std::string& path, int) {
  shownPhoto = path;
}

CStairsDlg::CStairsDlg(CKOVView* view) : ToolPane(view, UWM_STAIRS_CLOSED, 181, kStairsPaneId, "Add Stairs") {}

void CStairsDlg::AddStair() {
  CRegion* region = CurrentRegionOf(m_pView);
  if (stairs == nullptr || region == nullptr) return;
  MoveToEnd(region->m_stairs, stairs);
  char text[32];
  std::snprintf(text, sizeof text, "%d", stairs->m_nTreads);
  SetControlText(1017, text);
  stairs = nullptr;
}

void CStairsDlg::FocusField() {
  FocusControl(focusedField != 0 ? focusedField : 1099);
}

void CStairsDlg::UndoLastStair() {
  CRegion* region = CurrentRegionOf(m_pView);
  if (placedCount <= 0 || region == nullptr || region->m_stairs.IsEmpty()) {
    ShowMessage("No symbol to undo");
    return;
  }
  region->m_stairs.DeleteAt(region->m_stairs.GetSize() - 1);
  --placedCount;
  m_pView->ShowSelectionAndRepaint();
}

CBeamDlg::CBeamDlg(CKOVView* view) : ToolPane(view, UWM_BEAM_CLOSED, 243, kBeamPaneId, "Add Beam") {}

CBeamDlg::~CBeamDlg() = default;

void CBeamDlg::UpdateBeam(int flag) {
  // After a pick the beam taken out of its region comes back as the pane's preview, so that
  // closing the pane never loses it.
  CRegion* region = CurrentRegionOf(m_pView);
  if (flag == 1 && beam != nullptr && region != nullptr && !region->m_beams.Contains(beam)) {
    region->m_beams.Add(std::unique_ptr<CBeam>(beam));
    ++previewCount;
  }
}

void CBeamDlg::EnableControls(int flag) {
  EnableControl(4, flag != 0);
  EnableControl(1277, flag != 0);
}

void CBeamDlg::RemovePreviewBeam() {
  CRegion* region = CurrentRegionOf(m_pView);
  if (previewCount <= 0 || region == nullptr || region->m_beams.IsEmpty()) return;
  CBeam* last = region->m_beams.GetLast();
  if (last == beam) beam = nullptr;
  region->m_beams.DeleteAt(region->m_beams.GetSize() - 1);
  --previewCount;
}

CRecessDlg::CRecessDlg(CKOVView* view) : ToolPane(view, UWM_RECESS_CLOSED, 203, kRecessPaneId, "Add Recess") {}

TileSetting::TileSetting(CKOVView* view) : ToolPane(view, UWM_TILESETTING_CLOSED, 286, kTileSettingPaneId, "Tiles") {}

void TileSetting::LoadFromGrid(CRegion&) {
  ++loads;
}

void TileSetting::ApplyToGrid(CRegion&) {
  ++applies;
}

// --- Rooms, reports, transformations -----------------------------------------------------------

CRoomPropertiesDlg::CRoomPropertiesDlg(CKOVView* view)
    : ToolPane(view, UWM_ROOMPROPERTIES_CLOSED, 143, 0, "Room Attributes") {}

void CRoomPropertiesDlg::Create() {
  CRegion* region = CurrentRegionOf(m_pView);
  room = region != nullptr ? region->m_pOwner : nullptr;
  if (m_pView != nullptr)
    m_pView->ShowToolPane(*this);
  else
    CreateWindow();
}

RoomMissclosureDlg::RoomMissclosureDlg(CKOVView* view)
    : ToolPane(view, UWM_MISCLOSURE_CLOSED, 0, 0, "Room Misclosures") {}

CFileTransformDlg::CFileTransformDlg(CKOVView* view) : ToolPane(view, 0, 0, 0, "File Transformation") {}

void CFileTransformDlg::DeleteTempStations() {
  CKOVDoc* doc = m_pView != nullptr ? m_pView->GetDocument() : nullptr;
  if (doc == nullptr) return;
  auto sweep = [](CStationArray& stations) {
    for (int i = stations.GetSize() - 1; i >= 0; --i)
      if (stations.GetAt(i)->m_strName.find("FTrans") != std::string::npos) stations.DeleteAt(i);
  };
  sweep(doc->m_stations);
  sweep(doc->m_stations.m_backup);
  for (CStation* station : doc->m_stations) station->m_bHighlight = 0;
}

void CFileTransformDlg::AbandonMeasure() {
  DeleteTempStations();
}

// --- Markers and texts -------------------------------------------------------------------------

CMarkerDlg::CMarkerDlg(CKOVView* view) : ToolPane(view, UWM_MARKER_CLOSED, 339, kMarkerPaneId, "Ceiling Height") {}

namespace {
CPrecisionPointArray* MarkersOfKind(CRegion& region, int heightKind) {
  return heightKind == 0 ? &region.m_ceilingMarkers : &region.m_falseCeilingMarkers;
}
double& RoomHeightOfKind(CRoom& room, int heightKind) {
  return heightKind == 0 ? room.m_dCeilingHeight : room.m_dFalseCeilingHeight;
}
double Round3(double v) {
  return std::round(v * 1000.0) / 1000.0;
}
}  // namespace

void CMarkerDlg::OnSelchangeHeightType() {
  ++heightTypeChanges;
  if (kind != 4 || region == nullptr) return;
  CPrecisionPointArray& markers = *MarkersOfKind(*region, heightKind);
  if (markers.IsEmpty()) {
    x = y = height = -1.0;
  } else {
    const CPrecisionPoint& first = *markers.GetAt(0);
    x = Round3(first.x);
    y = Round3(first.y);
    height = Round3(first.z);
  }
  EnableControl(1350, true);
}

void CMarkerDlg::OnOK() {
  if (region == nullptr || region->m_pOwner == nullptr || m_pView == nullptr) return;
  CRoom& room = *region->m_pOwner;
  CPrecisionPointArray& markers = *MarkersOfKind(*region, heightKind);
  if (kind == 3) {
    m_pView->ApplyMarkerDialog(heightKind);
    RoomHeightOfKind(room, heightKind) = height;
  } else if (kind == 4) {
    if (resultMode == 2) {
      if (!markers.IsEmpty()) markers.DeleteAt(0);
      RoomHeightOfKind(room, heightKind) = kUnsetHeight;
    } else {
      RoomHeightOfKind(room, heightKind) = height;
      if (!markers.IsEmpty()) markers.GetLast()->z = height;
    }
  }
  room.PlaceLabels(0);
  if (CKOVDoc* doc = m_pView->GetDocument()) doc->SetModifiedFlag();
  m_pView->ShowSelectionAndRepaint();
}

CAddTextDlg::CAddTextDlg(CKOVView* view) : ToolPane(view, UWM_TEXT_PLACE, 251, kAddTextPaneId, "Add Text") {}

CModifyTextDlg::CModifyTextDlg(CKOVView* view)
    : ToolPane(view, UWM_MODIFYTEXT_CLOSED, 151, kModifyTextPaneId, "Modify Text") {}

void CModifyTextDlg::LoadText() {
  ++loads;
  if (editedText == nullptr) return;
  text = editedText->m_strText;
  height = editedText->m_dHeight;
}

void CModifyTextDlg::ApplyToText() {
  if (editedText == nullptr) return;
  editedText->m_strText = text;
  editedText->m_dHeight = height;
}

// --- The factory -------------------------------------------------------------------------------

std::unique_ptr<CChangeLengthDlg> PaneFactory::MakeChangeLength(CKOVView* view) {
  return std::make_unique<CChangeLengthDlg>(view);
}
std::unique_ptr<CBraceLengthDlg> PaneFactory::MakeBraceLength(CKOVView* view) {
  return std::make_unique<CBraceLengthDlg>(view);
}
std::unique_ptr<CNewSymbolDlg> PaneFactory::MakeNewSymbol(CKOVView* view) {
  return std::make_unique<CNewSymbolDlg>(view);
}
std::unique_ptr<CWebcamDirectShowDlg> PaneFactory::MakePhoto(CKOVView* view) {
  return std::make_unique<CWebcamDirectShowDlg>(view);
}
std::unique_ptr<CStairsDlg> PaneFactory::MakeStairs(CKOVView* view) {
  return std::make_unique<CStairsDlg>(view);
}
std::unique_ptr<CBeamDlg> PaneFactory::MakeBeam(CKOVView* view) {
  return std::make_unique<CBeamDlg>(view);
}
std::unique_ptr<CRoomPropertiesDlg> PaneFactory::MakeRoomProperties(CKOVView* view) {
  return std::make_unique<CRoomPropertiesDlg>(view);
}
std::unique_ptr<RoomMissclosureDlg> PaneFactory::MakeMisclosureReport(CKOVView* view) {
  return std::make_unique<RoomMissclosureDlg>(view);
}
std::unique_ptr<CRecessDlg> PaneFactory::MakeRecess(CKOVView* view) {
  return std::make_unique<CRecessDlg>(view);
}
std::unique_ptr<TileSetting> PaneFactory::MakeTileSetting(CKOVView* view) {
  return std::make_unique<TileSetting>(view);
}
std::unique_ptr<CFileTransformDlg> PaneFactory::MakeFileTransform(CKOVView* view) {
  return std::make_unique<CFileTransformDlg>(view);
}
std::unique_ptr<CQuickSymbolDlg> PaneFactory::MakeQuickSymbol(CKOVView* view) {
  return std::make_unique<CQuickSymbolDlg>(view);
}
std::unique_ptr<CMarkerDlg> PaneFactory::MakeMarker(CKOVView* view) {
  return std::make_unique<CMarkerDlg>(view);
}
std::unique_ptr<CAddTextDlg> PaneFactory::MakeAddText(CKOVView* view) {
  return std::make_unique<CAddTextDlg>(view);
}
std::unique_ptr<CModifyTextDlg> PaneFactory::MakeModifyText(CKOVView* view) {
  return std::make_unique<CModifyTextDlg>(view);
}

PaneFactory& ViewShell::PaneMaker() {
  static PaneFactory panes;
  return panes;
}

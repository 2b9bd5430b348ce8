#include "view/KOVView.h"

#include <QLabel>
#include <QPainter>
#include <QThread>

#include "app/HelpView.h"
#include "app/KOVApp.h"
#include "app/SplitterFrame.h"
#include "platform/core/FileIO.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"

namespace {

CKOVView* g_view = nullptr;
constexpr int kBackupTimer = 1;
CHelpView* g_helpView = nullptr;

QString FromProgram(const std::string& s) {
  return QString::fromStdString(Utf8FromCp1252(s));
}

struct BuiltInLayer {
  int id;
  const char* name;
  int colour;
};

constexpr BuiltInLayer kBuiltInLayers[] = {
    {0, "0", 7},
    {1, "WALLS", 5},
    {2, "AREAS", 1},
    {3, "STAIRS", 4},
    {4, "STATION", 1},
    {5, "STATIONS", 1},
    {6, "TEXT", 5},
    {7, "CEILING_HEIGHTS", 2},
    {8, "FALSE CEILING_HEIGHTS", 12},
    {9, "FLOOR_LEVELS", 3},
    {10, "PATHS", 1},
    {11, "CROSS BRACE", 3},
};

}  // namespace

CKOVView* GetMainView() {
  return g_view;
}
CHelpView* GetHelpView() {
  return g_helpView;
}
void SetMainViews(CKOVView* view, CHelpView* helpView) {
  g_view = view;
  g_helpView = helpView;
}

CKOVView::CKOVView(CKOVDoc* doc, CKOVApp* app, QWidget* parent) : QWidget(parent), m_pDoc(doc), m_pApp(app) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(200, 200);
  ApplyColourScheme();
}

CKOVView::~CKOVView() {
  if (GetViewHost() == this) SetViewHost(nullptr);
  if (g_view == this) g_view = nullptr;
}

void CKOVView::ApplyColourScheme() {
  SetColourScheme(m_colours, m_pApp != nullptr ? m_pApp->m_BackGroundBlack : 1);
  CreateSchemeBrushes(m_brushes, m_colours);
  CreateSchemePens(m_pens, m_colours);
  update();
}

void CKOVView::OnInitialUpdate() {
  m_pCurrentRegion = nullptr;
  m_pSecondRegion = nullptr;
  if (m_pDoc != nullptr && m_pDoc->m_layers.IsEmpty()) {
    for (const BuiltInLayer& layer : kBuiltInLayers)
      m_pDoc->m_layers.Add(std::make_unique<CCategory>(layer.id, layer.name, layer.colour));
    // The standard layers, when the user keeps a standard layer file.
    const std::string path = CKOVDoc::GetAppDataFolder() + "/Symbols/KOV_Standard.cat";
    if (FileExists(path)) m_pDoc->LoadLayerFile(path);
    m_pDoc->m_layers.SortByName();
  }
  if (m_pApp != nullptr) {
    std::lock_guard<std::mutex> lock(m_pApp->m_ReaderLock);
    m_pApp->m_nReaderState = 2;
  }
  if (g_helpView != nullptr) g_helpView->RequestLayerRefill();
  // The ribbon's galleries follow the drawing's layers and symbols.
  if (auto* frame = m_pApp != nullptr ? m_pApp->MainFrame() : nullptr) {
    frame->UpdateLayerGallery(3, 5, m_pApp->m_WallLayer);
    frame->UpdateLayerGallery(5, 3, m_pApp->m_WallLayer);
    frame->UpdateSymbolGallery();
  }
  m_bDrawingAllowed = true;
  update();
}

void CKOVView::SetModeText(const std::string& text) {
  if (g_helpView != nullptr) g_helpView->SetModeText(FromProgram(text));
}

void CKOVView::SetPromptText(const std::string& text) {
  if (g_helpView != nullptr) g_helpView->SetPromptText(FromProgram(text));
}

int CKOVView::GetSelectedLayerIndex() {
  return g_helpView != nullptr ? g_helpView->SelectedLayer() : -1;
}

void CKOVView::SetKeypadDistance(const std::string& text) {
  if (g_helpView != nullptr) g_helpView->SetCoordinatesText(FromProgram(text));
}

void CKOVView::DeleteRoom(CRoom& room, bool recursive) {
  if (m_pCurrentRegion != nullptr && m_pCurrentRegion->m_pOwner == &room) m_pCurrentRegion = nullptr;
  if (m_pSecondRegion != nullptr && m_pSecondRegion->m_pOwner == &room) m_pSecondRegion = nullptr;
  if (m_pDoc != nullptr) m_pDoc->DeleteRoom(room, recursive);
  update();
}

void CKOVView::ForgetDocumentObjects() {
  m_pCurrentRegion = nullptr;
  m_pSecondRegion = nullptr;
}

void CKOVView::UpdateSymbolGallery() {
  if (auto* frame = GetApp() != nullptr ? GetApp()->MainFrame() : nullptr) frame->UpdateSymbolGallery();
}

void CKOVView::UpdateLayerGallery(int category, int panel, const std::string& wallLayer) {
  if (auto* frame = GetApp() != nullptr ? GetApp()->MainFrame() : nullptr)
    frame->UpdateLayerGallery(category, panel, FromProgram(wallLayer));
}

void CKOVView::ShowBackupNotice() {
  auto* notice = new QLabel("AUTO BACKUP", this, Qt::Tool | Qt::FramelessWindowHint);
  notice->setAlignment(Qt::AlignCenter);
  notice->resize(200, 60);
  notice->move(mapToGlobal(rect().center()) - QPoint(100, 30));
  notice->show();
  m_pBackupNotice = notice;
}

void CKOVView::HideBackupNotice() {
  if (m_pBackupNotice) m_pBackupNotice->deleteLater();
}

std::intptr_t CKOVView::OnMessage(int, std::uintptr_t, std::intptr_t, bool& handled) {
  handled = false;
  return 0;
}

bool CKOVView::event(QEvent* event) {
  if (DispatchMessageEvent(this, event)) return true;
  return QWidget::event(event);
}

void CKOVView::paintEvent(QPaintEvent*) {
  // The first paint starts the backup timer with the drawing's interval.
  if (!m_timers.IsRunning(kBackupTimer) && m_pDoc != nullptr)
    m_timers.SetTimer(kBackupTimer, m_pDoc->GetBackupInterval(), [this](int) {
      if (m_pDoc != nullptr) m_pDoc->OnBackupTimer(m_nPromptStep);
    });
  QPainter painter(this);
  const Color& background = m_colours[15];
  painter.fillRect(rect(), QColor(background.r, background.g, background.b));
}

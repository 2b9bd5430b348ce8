#pragma once
// The drawing view. This is the part the shell needs: the view's place in the main frame, the
// document it shows, the modeless dialogs it owns, its active dialog and its listener registry,
// and the model's view interface. Painting, the transform, capture and editing come with the
// view's own layers.

#include <QPointer>
#include <QWidget>
#include <string>

#include "model/KOVDoc.h"
#include "model/ViewHost.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Timers.h"
#include "view/CallbackRegistry.h"
#include "view/ColourScheme.h"

class CKOVApp;

class CKOVView : public QWidget, public ViewHost, public MessageReceiver {
  Q_OBJECT

 public:
  CKOVView(CKOVDoc* doc, CKOVApp* app, QWidget* parent = nullptr);
  ~CKOVView() override;

  CKOVDoc* GetDocument() override { return m_pDoc; }
  CKOVApp* GetApp() const { return m_pApp; }

  // The dialog that keypad keys go to when no pane is shown; set while a dialog is active.
  QWidget* ActiveDialog() const { return m_pActiveDialog; }
  void SetActiveDialog(QWidget* dialog) { m_pActiveDialog = dialog; }

  // Prepares the view for a new or opened drawing: the built-in layers when the drawing has
  // none, then the standard layer file.
  void OnInitialUpdate();
  // The view's colour table (the scheme of the background setting).
  const ColourTable& Colours() const { return m_colours; }
  const PenTable& Pens() const { return m_pens; }
  const BrushTable& Brushes() const { return m_brushes; }
  // Switches to the scheme of the application's background setting.
  void ApplyColourScheme();
  // Whether the wall-length pane is open (a layer chosen then goes to the selected wall).
  bool WallLengthPaneOpen() const { return m_pWallLengthDlg != nullptr && m_pWallLengthDlg->isVisible(); }
  // The mode and prompt texts shown in the left pane.
  void SetModeText(const std::string& text);
  void SetPromptText(const std::string& text);

  // --- ViewHost ---------------------------------------------------------------------
  int GetSelectedLayerIndex() override;
  void SetKeypadDistance(const std::string& text) override;
  CRegion* GetCurrentRegion() override { return m_pCurrentRegion; }
  void SetCurrentRegion(CRegion* region) override { m_pCurrentRegion = region; }
  CRegion* GetSecondRegion() override { return m_pSecondRegion; }
  void SetSecondRegion(CRegion* region) override { m_pSecondRegion = region; }
  ScreenRect GetSelectionRect() override { return {}; }
  ScreenSize GetWindowSize() override { return ScreenSize{width(), height()}; }
  int GetPromptStep() override { return m_nPromptStep; }
  void ShowSelectionAndRepaint() override { update(); }
  void InvalidateAll() override { update(); }
  void PlaceRoomNameLabel(CRegion&, int) override {}
  void PlaceFloorCoveringLabel(CRegion&, int) override {}
  void PlaceCeilingHeightLabels(CRegion&, int) override {}
  void PlaceFloorLevelLabel(CRegion&, int) override {}
  void DeleteRoom(CRoom& room, bool recursive) override;
  void SetDrawingAllowed(bool allowed) override { m_bDrawingAllowed = allowed; }
  void ForgetDocumentObjects() override;
  void UpdateSymbolGallery() override;
  void UpdateLayerGallery(int category, int panel, const std::string& wallLayer) override;
  void ShowBackupNotice() override;
  void HideBackupNotice() override;
  int GetDeferredBackupTicks() override { return m_nDeferredBackupTicks; }
  void SetDeferredBackupTicks(int ticks) override { m_nDeferredBackupTicks = ticks; }

  std::intptr_t OnMessage(int message, std::uintptr_t wParam, std::intptr_t lParam, bool& handled) override;

  CCallbackRegistry m_callbacks;
  bool m_bLeftClickSeen = false;
  int m_nMode = 0;
  int m_nPromptStep = 0;
  // The modeless dialogs the view holds (created on demand by their commands).
  QPointer<QWidget> m_pNewSymbolDlg;
  QPointer<QWidget> m_pQuickSymbolDlg;
  QPointer<QWidget> m_pCalculator;
  QPointer<QWidget> m_pWallLengthDlg;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  CKOVDoc* m_pDoc;
  CKOVApp* m_pApp;
  QPointer<QWidget> m_pActiveDialog;
  CRegion* m_pCurrentRegion = nullptr;
  CRegion* m_pSecondRegion = nullptr;
  bool m_bDrawingAllowed = true;
  int m_nDeferredBackupTicks = 0;
  TimerSet m_timers;
  QPointer<QWidget> m_pBackupNotice;
  ColourTable m_colours{};
  PenTable m_pens;
  BrushTable m_brushes;
};

// The single drawing view and the left pane of the main frame.
CKOVView* GetMainView();
class CHelpView;
CHelpView* GetHelpView();
void SetMainViews(CKOVView* view, CHelpView* helpView);

#pragma once
// The modeless tool panes as the drawing view sees them. The view owns each pane in one of its
// slots (ViewPanes); a pane's window comes and goes (made when first shown, destroyed when the
// pane closes), the object stays until the view forgets the slot. A pane never tears itself
// down: when the user closes it, it posts its close message to the view, and the view's handler
// destroys the window or forgets the pane (ViewPaneMessages.cpp).
//
// Each class here holds the members the view sets and reads, and the operations the view calls.
// Their bodies are the least the view needs (the model edits the view relies on); the panes of
// the symbol, placed-object and exchange tools derive from them and add their controls. Until
// those exist the program shows these themselves: a window with the pane's caption and a Close
// button that posts the pane's message, which is also how tests drive them.

#include <QPointer>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/PrecisionPoint.h"
#include "platform/gui/Messages.h"

class CBeam;
class CBrace;
class CCamera;
class CKOVView;
class CPlacedSymbol;
class CRegion;
class CRoom;
class CStair;
class CSymbol;
class CTextMessage;
class QWidget;

// The view's messages from its panes (lParam 0 unless said).
inline constexpr int UWM_PANE_RESULT = WM_USER + 5;         // edit-wall pane: wParam 1 apply, 2 cancel
inline constexpr int UWM_BRACELENGTH_CLOSED = WM_USER + 6;  // brace-length pane
inline constexpr int UWM_SHOW_SELECTION = WM_USER + 7;
inline constexpr int UWM_BUFFERVIEW_CLOSED = WM_USER + 8;  // downloaded readings
inline constexpr int UWM_NEWSYMBOL_CLOSED = WM_USER + 9;   // symbol pane and the symbol keys
inline constexpr int UWM_QUERY_CLOSED = WM_USER + 10;
inline constexpr int UWM_ROOMPROPERTIES_CLOSED = WM_USER + 11;  // attribute editor
inline constexpr int UWM_SELECTROOMS_DONE = WM_USER + 12;       // wParam 1 OK, 2 Cancel
inline constexpr int UWM_MISCLOSURE_CLOSED = WM_USER + 13;      // misclosure report
inline constexpr int UWM_RECESS_CLOSED = WM_USER + 14;
inline constexpr int UWM_BEAM_CLOSED = WM_USER + 15;
inline constexpr int UWM_STAIRS_CLOSED = WM_USER + 16;  // stairs pane and the item keys
inline constexpr int UWM_QUICKSYMBOL_CLOSED = WM_USER + 17;
inline constexpr int UWM_TILESETTING_CLOSED = WM_USER + 18;
inline constexpr int UWM_TRANSFORM_STEP = WM_USER + 19;  // to the file-transformation pane
inline constexpr int UWM_GRID_UPDATED = WM_USER + 20;    // to the tile pane
inline constexpr int UWM_TEXT_PLACE = WM_USER + 21;      // add-text pane: lParam 1 place, 2 cancel
inline constexpr int UWM_PHOTO_CLOSED = WM_USER + 22;
inline constexpr int UWM_MODIFYTEXT_CLOSED = WM_USER + 23;
inline constexpr int UWM_CALCULATOR_CLOSED = WM_USER + 24;
inline constexpr int UWM_MARKER_CLOSED = WM_USER + 25;

// Docking panes of the main frame and the dialog templates they host.
inline constexpr int kNewSymbolPaneId = 105;
inline constexpr int kBeamPaneId = 106;
inline constexpr int kRecessPaneId = 107;
inline constexpr int kPhotoPaneId = 108;
inline constexpr int kStairsPaneId = 109;
inline constexpr int kAddTextPaneId = 110;
inline constexpr int kModifyTextPaneId = 111;
inline constexpr int kTileSettingPaneId = 112;
inline constexpr int kMarkerPaneId = 113;

// What every tool pane has: its window, caption, controls by id and the close message it posts.
class ToolPane {
 public:
  ToolPane(CKOVView* view, int closeMessage, int templateId, int paneId, std::string caption);
  virtual ~ToolPane();
  ToolPane(const ToolPane&) = delete;
  ToolPane& operator=(const ToolPane&) = delete;

  CKOVView* View() const { return m_pView; }
  int TemplateId() const { return m_nTemplateId; }
  int PaneId() const { return m_nPaneId; }
  int CloseMessage() const { return m_nCloseMessage; }

  bool HasWindow() const;
  // The window, made when missing (the pane's Create); hosted by the frame's docking pane.
  virtual QWidget* CreateWindow();
  QWidget* Window() const;
  virtual void DestroyWindow();
  // The pane's window height in pixels (0 without a window).
  int WindowHeight() const;

  const std::string& Caption() const { return m_strCaption; }
  virtual void SetCaption(const std::string& caption);

  // Controls by their dialog ids. A control not yet touched is enabled and empty.
  virtual void EnableControl(int id, bool enable);
  bool IsControlEnabled(int id) const;
  virtual void SetControlText(int id, const std::string& text);
  std::string ControlText(int id) const;
  // The control gets the focus (its text selected when asked); it is the focused field from now.
  virtual void FocusControl(int id, bool selectText = false);
  // The pane gets the focus (its focused field, when it has one).
  virtual void FocusPane();
  int focusedField = 0;
  int focusCount = 0;  // how often the pane or one of its controls took the focus
  // Members to controls (true) or controls to members (false); the stand-ins keep no controls.
  virtual void UpdateData(bool toControls);

  // Posts the pane's close message to the view with wParam, as the pane's own close does.
  void PostClosed(std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

 protected:
  CKOVView* m_pView;

 private:
  int m_nCloseMessage;
  int m_nTemplateId;
  int m_nPaneId;
  std::string m_strCaption;
  std::map<int, bool> m_enabled;
  std::map<int, std::string> m_texts;
  QPointer<QWidget> m_pWindow;
};

// Slot 1: the edit-wall pane ("Edit Wall"). Posts UWM_PANE_RESULT (1 apply, 2 cancel).
class CChangeLengthDlg : public ToolPane {
 public:
  explicit CChangeLengthDlg(CKOVView* view);
  double lengthValue = 0.0;      // shown "%.3f"
  double currentLength = 0.0;    // "Current Length: %.3f"
  double currentBearing = 0.0;   // dd.mmss, editable
  double measuredBearing = 0.0;  // dd.mmss
  double measuredLength = 0.0;
  void SetMeasuredBearing(double degrees);
  void SetCurrentBearing(double degrees);
  void SetCurrentLength(double length) { currentLength = length; }
  void SetValueText(double length) { lengthValue = length; }
  void SetMeasuredLength(double length);
  void ResetValues();
  // Applies the length and the bearing to the selected wall: the pane's result goes to the view
  // by its message, once the view is back on the region being adjusted.
  virtual void ApplyLength() { PostClosed(1); }
};

// Slot 2: the brace-length pane. Posts UWM_BRACELENGTH_CLOSED.
class CBraceLengthDlg : public ToolPane {
 public:
  explicit CBraceLengthDlg(CKOVView* view);
  int mode = 1;  // 1 an existing brace, 2 a new brace
  double fixedLength = -1.0;
  int fixFlag = 0;
  std::string lengthText;  // "%.3f"
  CBrace* brace = nullptr;
  // The selected brace's plan length and its fixed length (-1 when not fixed).
  virtual void ShowBraceLength();
  virtual void UpdateFixLabel(int focus);
};

// Slot 4: the symbol placement pane. Posts UWM_NEWSYMBOL_CLOSED.
class CNewSymbolDlg : public ToolPane {
 public:
  explicit CNewSymbolDlg(CKOVView* view);
  int editFlag = 0;      // 0 add, 1 edit
  int freehandMode = 0;  // 0, 1, 2
  int clickState = 0;
  int placedCount = 0;  // symbols placed in the current region
  int previewFlag = 0;
  int libraryFlag = 0;
  int followFlag = 0;  // in edit mode: the preview follows the fields
  CPlacedSymbol* placedSymbol = nullptr;
  CSymbol* librarySymbol = nullptr;
  std::array<int, 6> options{};  // the six digits of the library symbol's field code
  std::string symbolName;
  virtual void BeginEditSymbol();
  virtual void RefreshPlacedSymbol();
  virtual void ApplySymbolName();
  virtual void EnableFields(int enable);
  virtual void UndoLastSymbol();
};

// Slot 5: the photo pane. Posts UWM_PHOTO_CLOSED.
class CWebcamDirectShowDlg : public ToolPane {
 public:
  explicit CWebcamDirectShowDlg(CKOVView* view);
  int captureFlag = 0;
  bool captureTimerRunning = false;  // its timer 1
  CCamera* camera = nullptr;
  std::string photoPath;
  std::string shownPhoto;
  virtual void KillCaptureTimer() { captureTimerRunning = false; }
  virtual void SetCurrentPhoto();
  virtual void ShowPhoto(const std::string& path, int flag);
};

// Slot 6: the stairs pane. Posts UWM_STAIRS_CLOSED.
class CStairsDlg : public ToolPane {
 public:
  explicit CStairsDlg(CKOVView* view);
  CStair* stairs = nullptr;  // the stairs being edited
  int editFlag = 0;
  int previewFlag = 0;
  int freehandMode = 0;
  int placedCount = 0;
  std::string pendingValue;
  virtual void AddStair();
  virtual void FocusField();
  virtual void UndoLastStair();
};

// One end of a beam as the beam pane holds it.
struct BeamEndChoice {
  CRegion* region = nullptr;
  int wall = -1;
  int vertex = -1;
};

// Slot 7: the beam pane. Posts UWM_BEAM_CLOSED.
class CBeamDlg : public ToolPane {
 public:
  explicit CBeamDlg(CKOVView* view);
  ~CBeamDlg() override;
  int editing = 0;  // 0 while adding
  BeamEndChoice first;
  BeamEndChoice second;
  int endSelector = 0;  // 0 first end, else the second; -1 after a pick
  int linkedFlag = 0;
  CRoom* linkedRoom = nullptr;
  int linkedRoomRegionId = -1;
  std::array<double, 4> offsets{};
  std::array<int, 2> endFlags{};
  std::unique_ptr<CPrecisionPoint> labelPoints[2];
  std::string startText, widthText, endText, depthText;
  int freehandMode = 0;
  int adding = 0;
  int previewCount = 0;  // preview beams it added
  int entryCounter = 0;
  int inUse = 0;
  std::unique_ptr<CPrecisionPoint> measuredPoints[3];
  std::string layerName;
  CBeam* beam = nullptr;  // the picked beam, out of its region until the pane puts it back
  virtual void UpdateBeam(int flag);
  virtual void EnableControls(int flag);
  virtual void RemovePreviewBeam();
};

// Slot 9: the attribute editor. Posts UWM_ROOMPROPERTIES_CLOSED.
class CRoomPropertiesDlg : public ToolPane {
 public:
  explicit CRoomPropertiesDlg(CKOVView* view);
  int inUse = 0;
  CRoom* room = nullptr;
  // Its window for the current room.
  virtual void Create();
};

// Slot 11: the misclosure report. Posts UWM_MISCLOSURE_CLOSED.
class RoomMissclosureDlg : public ToolPane {
 public:
  explicit RoomMissclosureDlg(CKOVView* view);
  // The rooms reported, with each region's misclosure (filled by ShowMisclosureReport).
  struct Row {
    std::string name;
    double dx = 0.0;
    double dy = 0.0;
  };
  std::vector<Row> rows;
};

// Slot 12: the recess pane. Posts UWM_RECESS_CLOSED.
class CRecessDlg : public ToolPane {
 public:
  explicit CRecessDlg(CKOVView* view);
  std::string pendingValue;
};

// Slot 13: the tile settings pane. Posts UWM_TILESETTING_CLOSED.
class TileSetting : public ToolPane {
 public:
  explicit TileSetting(CKOVView* view);
  int busy = 0;
  int editState = 0;
  int loads = 0;
  int applies = 0;
  virtual void LoadFromGrid(CRegion& region);
  virtual void ApplyToGrid(CRegion& region);
};

// Slot 14: the file-transformation pane; it hears UWM_TRANSFORM_STEP.
class CFileTransformDlg : public ToolPane {
 public:
  explicit CFileTransformDlg(CKOVView* view);
  int lastStepMessage = 0;  // the wParam of the last UWM_TRANSFORM_STEP
  int shownAgain = 0;
  // Deletes the temporary stations ("FTrans" in their names) and clears every highlight.
  virtual void DeleteTempStations();
  // The pane's cancel of a measurement (Esc in mode 11).
  virtual void AbandonMeasure();
  virtual void ShowAgain() { ++shownAgain; }
};

// Slot 15: the quick-symbol palette. Posts UWM_QUICKSYMBOL_CLOSED.
class CQuickSymbolDlg : public ToolPane {
 public:
  explicit CQuickSymbolDlg(CKOVView* view);
  int buttonCount = 0;  // the palette's symbol buttons
  int dockedSize = 0;
  virtual void LoadSymbols();
  virtual void DeleteButtons() { buttonCount = 0; }
};

// Slot 17: the height marker pane (kinds 3 and 4). Posts UWM_MARKER_CLOSED.
class CMarkerDlg : public ToolPane {
 public:
  explicit CMarkerDlg(CKOVView* view);
  int kind = 3;  // 3 add ceiling height, 4 edit ceiling height
  CRegion* region = nullptr;
  double x = 0.0;
  double y = 0.0;
  double height = 0.0;
  double instrumentElevation = 0.0;
  int heightKind = 0;  // 0 structural, 1 false ceiling
  int resultMode = 0;  // 2: delete requested
  int heightTypeChanges = 0;
  virtual void OnSelchangeHeightType();
  // The pane's OK: the height goes to the room and its markers (kinds 3 and 4).
  virtual void OnOK();
};

// Slot 18: the text placement pane. Posts UWM_TEXT_PLACE (lParam 1 place, 2 cancel).
class CAddTextDlg : public ToolPane {
 public:
  explicit CAddTextDlg(CKOVView* view);
  std::string text;
  double height = 0.15;
  int layerIndex = 0;
  int rememberedMode = 0;
  int rememberedStep = 0;
  int editState = 0;
};

// Slot 19: the modify-text pane. Posts UWM_MODIFYTEXT_CLOSED.
class CModifyTextDlg : public ToolPane {
 public:
  explicit CModifyTextDlg(CKOVView* view);
  CTextMessage* editedText = nullptr;
  std::string text;
  double height = 0.15;
  int heightInteger = 0;
  int loads = 0;
  virtual void LoadText();
  virtual void ApplyToText();
};

// Makes the panes: the shell gives the program's, tests give their own. Without an override
// each is the pane described above.
class PaneFactory {
 public:
  virtual ~PaneFactory() = default;
  virtual std::unique_ptr<CChangeLengthDlg> MakeChangeLength(CKOVView* view);
  virtual std::unique_ptr<CBraceLengthDlg> MakeBraceLength(CKOVView* view);
  virtual std::unique_ptr<CNewSymbolDlg> MakeNewSymbol(CKOVView* view);
  virtual std::unique_ptr<CWebcamDirectShowDlg> MakePhoto(CKOVView* view);
  virtual std::unique_ptr<CStairsDlg> MakeStairs(CKOVView* view);
  virtual std::unique_ptr<CBeamDlg> MakeBeam(CKOVView* view);
  virtual std::unique_ptr<CRoomPropertiesDlg> MakeRoomProperties(CKOVView* view);
  virtual std::unique_ptr<RoomMissclosureDlg> MakeMisclosureReport(CKOVView* view);
  virtual std::unique_ptr<CRecessDlg> MakeRecess(CKOVView* view);
  virtual std::unique_ptr<TileSetting> MakeTileSetting(CKOVView* view);
  virtual std::unique_ptr<CFileTransformDlg> MakeFileTransform(CKOVView* view);
  virtual std::unique_ptr<CQuickSymbolDlg> MakeQuickSymbol(CKOVView* view);
  virtual std::unique_ptr<CMarkerDlg> MakeMarker(CKOVView* view);
  virtual std::unique_ptr<CAddTextDlg> MakeAddText(CKOVView* view);
  virtual std::unique_ptr<CModifyTextDlg> MakeModifyText(CKOVView* view);
};

// Whether the pane exists and has its window.
template <class Pane>
bool IsPaneOpen(const std::unique_ptr<Pane>& pane) {
  return pane != nullptr && pane->HasWindow();
}

#pragma once
// The modeless tool panes as the drawing view sees them. The view owns each pane in one of its
// slots (ViewPanes); a pane's window comes and goes (made when first shown, destroyed when the
// pane closes), the object stays until the view forgets the slot. A pane never tears itself
// down: when the user closes it, it posts its close message to the view, and the view's handler
// destroys the window or forgets the pane (ViewPaneMessages.cpp).
//
// A pane is its form (fields, rules and edits, without a window: library/, objects/, exchange/)
// and its window, which the shell's factory makes (the dialogs folder beside the form). The
// classes here are what the view knows of each pane: the form's members it sets and reads, the
// operations it calls, and what the pane asks of the view. Every pane hears the view's one
// notice when objects of the drawing go away (NotifyDrawingChange), so none keeps a pointer
// into the drawing across a change it did not make.

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "exchange/ReportPaneForms.h"
#include "library/QuickSymbolForm.h"
#include "library/RoomPropertiesForm.h"
#include "library/SymbolPaneForms.h"
#include "model/DrawingChange.h"
#include "objects/ItemPaneForms.h"
#include "objects/LengthPaneForms.h"
#include "platform/gui/Messages.h"

class CKOVView;
class ViewHost;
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

// What every tool pane has as the view sees it: its window, caption, ids and the close message
// it posts.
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
  QWidget* CreateWindow();
  QWidget* Window() const;
  virtual void DestroyWindow();
  // The pane's window height in pixels (0 without a window).
  int WindowHeight() const;

  const std::string& Caption() const { return m_strCaption; }
  virtual void SetCaption(const std::string& caption);

  // Posts the pane's close message to the view with wParam, as the pane's own close does.
  void PostClosed(std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

  // The view's one notice: objects of the drawing go away (regions deleted, an undo copy
  // restored, a drawing opened or made new).
  virtual void NotifyDrawingChange(const DrawingChange& change) = 0;

 protected:
  // The pane's window, made by the pane's own class (the dialogs folder of its subsystem).
  virtual QWidget* BuildWindow() = 0;
  // The stand-in window of a pane whose own window is still to come: its caption and a Close
  // button that closes the pane the way the pane's own close does, by its message to the view.
  QWidget* BuildStandInWindow();
  // The window takes the focus.
  void FocusWindow();

  CKOVView* m_pView;

 private:
  int m_nCloseMessage;
  int m_nTemplateId;
  int m_nPaneId;
  std::string m_strCaption;
  QPointer<QWidget> m_pWindow;
};

// The view as the forms' host.
ViewHost* HostOf(CKOVView* view);

// A pane over its form: the form's fields and operations, the window's focus with them, and the
// view's notice handed to the form.
template <class Form>
class FormPane : public ToolPane, public Form {
 public:
  FormPane(CKOVView* view, int closeMessage, int templateId, int paneId, std::string caption)
      : ToolPane(view, closeMessage, templateId, paneId, std::move(caption)), Form(HostOf(view)) {}

  void FocusControl(int id, bool selectText = false) override {
    Form::FocusControl(id, selectText);
    FocusWindow();
  }
  void FocusPane() override {
    Form::FocusPane();
    FocusWindow();
  }
  void NotifyDrawingChange(const DrawingChange& change) override { this->OnDrawingChange(change); }
};

// Slot 1: the edit-wall pane ("Edit Wall"). Posts UWM_PANE_RESULT (1 apply, 2 cancel).
class ChangeLengthPane : public FormPane<ChangeLengthForm> {
 public:
  explicit ChangeLengthPane(CKOVView* view);
  // Applies the length and the bearing to the selected wall: the pane's result goes to the view
  // by its message, once the view is back on the region being adjusted.
  virtual void ApplyLength() { PostClosed(1); }
};

// Slot 2: the brace-length pane. Posts UWM_BRACELENGTH_CLOSED.
class BraceLengthPane : public FormPane<BraceLengthForm> {
 public:
  explicit BraceLengthPane(CKOVView* view);
};

// Slot 4: the symbol placement pane. Posts UWM_NEWSYMBOL_CLOSED.
class NewSymbolPane : public FormPane<NewSymbolForm> {
 public:
  explicit NewSymbolPane(CKOVView* view);
  // The view has opened the pane for adding or editing (its mode, caption and wall are set):
  // the pane's window sets its fields up and, when adding, places the first preview. The
  // stand-in does nothing.
  virtual void Opened(const std::string& /*lastUsedName*/) {}
  // The window's height is kept when it goes, for the settings file.
  void DestroyWindow() override;
  int KeptHeight() const { return m_nKeptHeight; }
  // The height the window opens with: the one kept in the settings file, 350 the first time.
  static int StoredHeight();
  static void StoreHeight(int height);

 private:
  int m_nKeptHeight = 0;
};

// Slot 5: the photo pane. Posts UWM_PHOTO_CLOSED.
class PhotoPane : public FormPane<PhotoForm> {
 public:
  explicit PhotoPane(CKOVView* view);
};

// Slot 6: the stairs pane. Posts UWM_STAIRS_CLOSED.
class StairsPane : public FormPane<StairsForm> {
 public:
  explicit StairsPane(CKOVView* view);
};

// Slot 7: the beam pane. Posts UWM_BEAM_CLOSED.
class BeamPane : public FormPane<BeamForm> {
 public:
  explicit BeamPane(CKOVView* view);
};

// Slot 9: the attribute editor. Posts UWM_ROOMPROPERTIES_CLOSED.
class RoomPropertiesPane : public FormPane<RoomPropertiesForm> {
 public:
  explicit RoomPropertiesPane(CKOVView* view);
  // Its window for the current room.
  virtual void Create();
};

// Slot 11: the misclosure report. Posts UWM_MISCLOSURE_CLOSED.
class MisclosurePane : public FormPane<MisclosureReportForm> {
 public:
  explicit MisclosurePane(CKOVView* view);
};

// Slot 12: the recess pane. Posts UWM_RECESS_CLOSED.
class RecessPane : public FormPane<RecessForm> {
 public:
  explicit RecessPane(CKOVView* view);
};

// Slot 13: the tile settings pane. Posts UWM_TILESETTING_CLOSED.
class TileSettingPane : public FormPane<TileSettingForm> {
 public:
  explicit TileSettingPane(CKOVView* view);
};

// Slot 14: the file-transformation pane; it hears UWM_TRANSFORM_STEP.
class FileTransformPane : public FormPane<FileTransformForm> {
 public:
  explicit FileTransformPane(CKOVView* view);
};

// Slot 15: the quick-symbol palette. Posts UWM_QUICKSYMBOL_CLOSED.
class QuickSymbolPane : public FormPane<QuickSymbolForm> {
 public:
  explicit QuickSymbolPane(CKOVView* view);
  // Rebuilds the palette with the column count of the settings.
  void LoadSymbols() override;
  // The symbol clicked in the palette: symbol placement starts with it, or the open placement
  // pane takes it. Ignored while the view is in the middle of other work.
  void PickSymbol(const CSymbol& symbol);
};

// Slot 17: the height marker pane (kinds 3 and 4). Posts UWM_MARKER_CLOSED.
class MarkerPane : public FormPane<MarkerForm> {
 public:
  explicit MarkerPane(CKOVView* view);

 protected:
  void ApplyMarkerToView(int heightKind) override;
};

// Slot 18: the text placement pane. Posts UWM_TEXT_PLACE (lParam 1 place, 2 cancel).
class AddTextPane : public FormPane<AddTextForm> {
 public:
  explicit AddTextPane(CKOVView* view);
};

// Slot 19: the modify-text pane. Posts UWM_MODIFYTEXT_CLOSED.
class ModifyTextPane : public FormPane<ModifyTextForm> {
 public:
  explicit ModifyTextPane(CKOVView* view);
};

// The panes of one view, in the order they were made: the view's notice reaches each of them.
class PaneRegistry {
 public:
  void Add(ToolPane* pane) { m_panes.push_back(pane); }
  void Remove(ToolPane* pane);
  void Notify(const DrawingChange& change) const;

 private:
  std::vector<ToolPane*> m_panes;
};

// Makes the panes: the shell gives the program's (their own windows), tests may give their own.
// Without an override each is a pane with the stand-in window, as a view without a shell has.
class PaneFactory {
 public:
  virtual ~PaneFactory() = default;
  virtual std::unique_ptr<ChangeLengthPane> MakeChangeLength(CKOVView* view);
  virtual std::unique_ptr<BraceLengthPane> MakeBraceLength(CKOVView* view);
  virtual std::unique_ptr<NewSymbolPane> MakeNewSymbol(CKOVView* view);
  virtual std::unique_ptr<PhotoPane> MakePhoto(CKOVView* view);
  virtual std::unique_ptr<StairsPane> MakeStairs(CKOVView* view);
  virtual std::unique_ptr<BeamPane> MakeBeam(CKOVView* view);
  virtual std::unique_ptr<RoomPropertiesPane> MakeRoomProperties(CKOVView* view);
  virtual std::unique_ptr<MisclosurePane> MakeMisclosureReport(CKOVView* view);
  virtual std::unique_ptr<RecessPane> MakeRecess(CKOVView* view);
  virtual std::unique_ptr<TileSettingPane> MakeTileSetting(CKOVView* view);
  virtual std::unique_ptr<FileTransformPane> MakeFileTransform(CKOVView* view);
  virtual std::unique_ptr<QuickSymbolPane> MakeQuickSymbol(CKOVView* view);
  virtual std::unique_ptr<MarkerPane> MakeMarker(CKOVView* view);
  virtual std::unique_ptr<AddTextPane> MakeAddText(CKOVView* view);
  virtual std::unique_ptr<ModifyTextPane> MakeModifyText(CKOVView* view);
};

// Whether the pane exists and has its window.
template <class Pane>
bool IsPaneOpen(const std::unique_ptr<Pane>& pane) {
  return pane != nullptr && pane->HasWindow();
}

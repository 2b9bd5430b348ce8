#pragma once
// What the plan model needs of the drawing view, the keypad pane and the left pane. The view
// implements it; tests install a fake. Without a host the model works headless: it has no
// current region, no selected layer and shows nothing.

#include <string>

#include "platform/core/DrawingContext.h"

class CKOVDoc;
class CRegion;
class CRoom;

class ViewHost {
 public:
  virtual ~ViewHost() = default;

  virtual CKOVDoc* GetDocument() = 0;

  // Keypad pane: the index of the layer chosen for new walls (-1 none), and its distance field.
  virtual int GetSelectedLayerIndex() = 0;
  virtual void SetKeypadDistance(const std::string& text) = 0;

  // View state read and set by model operations.
  virtual CRegion* GetCurrentRegion() = 0;
  virtual void SetCurrentRegion(CRegion* region) = 0;
  virtual CRegion* GetSecondRegion() = 0;
  virtual ScreenRect GetSelectionRect() = 0;
  // The window's client size in pixels.
  virtual ScreenSize GetWindowSize() = 0;
  virtual int GetPromptStep() = 0;

  // Repainting.
  virtual void ShowSelectionAndRepaint() = 0;
  virtual void InvalidateAll() = 0;

  // Default placement of a region's labels, each with the caller's flag.
  virtual void PlaceRoomNameLabel(CRegion& region, int flag) = 0;
  virtual void PlaceFloorCoveringLabel(CRegion& region, int flag) = 0;
  virtual void PlaceCeilingHeightLabels(CRegion& region, int flag) = 0;
  virtual void PlaceFloorLevelLabel(CRegion& region, int flag) = 0;

  // The view's room deletion, which also clears the view's references to the room.
  virtual void DeleteRoom(CRoom& room, bool recursive) = 0;

  // --- Used by the document, its file and its tools. A headless host does nothing. ---
  // The compared region, drawn with the current one.
  virtual void SetSecondRegion(CRegion*) {}
  // The room under the cursor becomes the current room.
  virtual void FindRoomAtCursor() {}
  // Painting stops until the view has set itself up for a new or opened drawing.
  virtual void SetDrawingAllowed(bool) {}
  // The view and its panes drop every reference into the document's rooms, stations, texts
  // and layers, because those objects are about to be replaced (an undo restore, an open).
  virtual void ForgetDocumentObjects() {}
  // The main frame's galleries follow the document's symbols and layers.
  virtual void UpdateSymbolGallery() {}
  virtual void UpdateLayerGallery(int /*category*/, int /*panel*/, const std::string& /*wallLayer*/) {}
  // The plan point of a window point.
  virtual void ScreenToWorld(const ScreenPoint& /*window*/, double& x, double& y) { x = y = 0.0; }
  // The window's client rectangle.
  virtual ScreenRect GetClientRect() { return ScreenRect{0, 0, GetWindowSize().cx, GetWindowSize().cy}; }
  // Distance from the cursor to the nearest region; false when there is none.
  virtual bool FindRegionAtCursorDistance(double& /*distance*/) { return false; }
  // The view's nearest-vertex pick in the current region; its result, negative for none.
  virtual int NearestVertex() { return -1; }
  // Index of the control station nearest the cursor, -1 for none.
  virtual int FindNearestStation() { return -1; }
  // Redraws one region (after its selection changed).
  virtual void RedrawRegion(CRegion&) {}
  // Tells the tile settings pane that a tile layout has finished.
  virtual void PostGridUpdated() {}
  // Shows the modeless "AUTO BACKUP" notice for the backup that is about to be written, and
  // removes it again.
  virtual void ShowBackupNotice() {}
  virtual void HideBackupNotice() {}
  // Backup ticks that fell while a capture step was in progress.
  virtual int GetDeferredBackupTicks() { return 0; }
  virtual void SetDeferredBackupTicks(int) {}
};

ViewHost* GetViewHost();
// Installs the host; returns the previous one. Null removes it.
ViewHost* SetViewHost(ViewHost* host);

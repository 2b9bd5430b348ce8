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
};

ViewHost* GetViewHost();
// Installs the host; returns the previous one. Null removes it.
ViewHost* SetViewHost(ViewHost* host);

#pragma once
// The forms of the panes that place and edit the items of a room: stairs, beams, recesses,
// height markers, texts, photos and the tile grid. Each holds its fields and makes its edits to
// the drawing without a window.

#include <array>
#include <memory>
#include <string>

#include "model/PaneForm.h"
#include "model/PrecisionPoint.h"

class CBeam;
class CCamera;
class CRegion;
class CRoom;
class CStair;
class CTextMessage;

// The stairs pane.
class StairsForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
  CStair* stairs = nullptr;  // the stairs being edited
  int editFlag = 0;
  int previewFlag = 0;
  int freehandMode = 0;
  int placedCount = 0;
  std::string pendingValue;
  virtual void AddStair();
  virtual void FocusField();
  virtual void UndoLastStair();
  // The stairs being set up stand in the plan at the end of the region's list, on the picked
  // wall: new stairs when the pick moved to another region (those left in the previous region
  // go), else the preview moves.
  void PlacePreviewOnWall(CRegion* previous, CRegion& region, int referenceVertex, int wall);
  void OnDrawingChange(const DrawingChange& change) override;
};

// One end of a beam as the beam pane holds it.
struct BeamEndChoice {
  CRegion* region = nullptr;
  int wall = -1;
  int vertex = -1;
};

// The beam pane.
class BeamForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
  ~BeamForm() override;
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
  void OnDrawingChange(const DrawingChange& change) override;
};

// The recess pane.
class RecessForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
  std::string pendingValue;
};

// The height marker pane (kinds 3 and 4).
class MarkerForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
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
  void OnDrawingChange(const DrawingChange& change) override;

 protected:
  // The view's part of an added marker (kind 3), before the room takes the height.
  virtual void ApplyMarkerToView(int /*heightKind*/) {}
};

// The text placement pane.
class AddTextForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
  std::string text;
  double height = 0.15;
  int layerIndex = 0;
  int rememberedMode = 0;
  int rememberedStep = 0;
  int editState = 0;
};

// The modify-text pane.
class ModifyTextForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
  CTextMessage* editedText = nullptr;
  std::string text;
  double height = 0.15;
  int heightInteger = 0;
  int loads = 0;
  virtual void LoadText();
  virtual void ApplyToText();
  void OnDrawingChange(const DrawingChange& change) override;
};

// The photo pane.
class PhotoForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
  int captureFlag = 0;
  bool captureTimerRunning = false;  // its timer 1
  CCamera* camera = nullptr;
  std::string photoPath;
  std::string shownPhoto;
  virtual void KillCaptureTimer() { captureTimerRunning = false; }
  virtual void SetCurrentPhoto();
  virtual void ShowPhoto(const std::string& path, int flag);
  void OnDrawingChange(const DrawingChange& change) override;
};

// The tile settings pane.
class TileSettingForm : public PaneForm {
 public:
  using PaneForm::PaneForm;
  int busy = 0;
  int editState = 0;
  int loads = 0;
  int applies = 0;
  virtual void LoadFromGrid(CRegion& region);
  virtual void ApplyToGrid(CRegion& region);
};

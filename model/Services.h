#pragma once
// What the plan model needs of the instrument, library, placed-object and exchange parts of the
// program. Those parts implement these interfaces; tests install fakes. Without an
// implementation installed the model behaves as on a machine with no instrument and no
// attribute templates.

#include <string>

class CKOVDoc;
class CRoom;

// The total station and the laser meter as the model uses them.
class InstrumentService {
 public:
  virtual ~InstrumentService() = default;
  // One point from the total station, relative to the set-up station; false when nothing
  // was measured (the service reports its own errors). Mode 0: asked from the tile grid.
  virtual bool MeasurePoint(double& x, double& y, double& z, int mode) = 0;
  // Turns the total station to a direction: a bearing and a vertical angle, in degrees
  // (90 is horizontal).
  virtual void PointInstrumentAt(double horizontal, double vertical) = 0;
};

// Room attributes: the automatic values of the attribute templates.
class AttributeService {
 public:
  virtual ~AttributeService() = default;
  // Brings every automatic attribute value of every room up to date.
  virtual void FillRoomDataFields(CKOVDoc& doc) = 0;
  // The same for one room.
  virtual void UpdateRoomDataFields(CKOVDoc& doc, CRoom& room) = 0;
};

// Photos taken with the camera tool.
class PhotoService {
 public:
  virtual ~PhotoService() = default;
  // Moves the drawing's photos into the images folder of the drawing's new path.
  virtual void MovePhotosToImages(CKOVDoc& doc, const std::string& newPath) = 0;
  // The temporary photo folder (made when missing, emptied when asked); empty when unusable.
  virtual std::string GetTempPhotoFolder(bool empty) = 0;
};

InstrumentService* GetInstrumentService();
InstrumentService* SetInstrumentService(InstrumentService* service);
AttributeService* GetAttributeService();
AttributeService* SetAttributeService(AttributeService* service);
PhotoService* GetPhotoService();
PhotoService* SetPhotoService(PhotoService* service);

// Receives the DXF TEXT entities that symbols write for their dimensions.
class DxfTextOutput {
 public:
  virtual ~DxfTextOutput() = default;
  // One TEXT entity: insertion point, rotation (degrees), horizontal code (0 left, 1 centre,
  // 2 right), vertical code (1 bottom, 2 middle, 3 top), height, text and layer.
  virtual void WriteDxfText(double x, double y, double rotation, int horizontal, int vertical, double height,
                            const std::string& text, const std::string& layer) = 0;
};

#pragma once
// A captured room: its regions (region 0 is the outline), its measured path, its name,
// notes, floor, heights, floor covering and attribute tables.

#include <functional>
#include <list>
#include <string>

#include "model/AttributeData.h"
#include "model/Region.h"

class CKOVDoc;
class CRoomArray;

class CRoom : public Persistent {
  KOV_DECLARE_SERIAL(CRoom)

 public:
  // A room of the view's document.
  CRoom();
  // A room of the given document.
  explicit CRoom(CKOVDoc* doc);
  ~CRoom() override;
  CRoom(const CRoom&) = delete;
  // Deep copy; notes, the string list, integers 1, 2 and 5, text 2, the floor covering and the
  // attribute tables are not copied.
  CRoom& operator=(const CRoom& source);

  void DeleteRegions(bool relink);
  void Clear();
  double GetArea() const;
  // Rotates the room clockwise about the centre (radians), the path too when asked.
  void Rotate(const CPrecisionPoint& centre, double angle, bool withPath);
  void Offset(const CPrecisionPoint& vector, bool withPath);
  void PlaceLabels(int flag);
  void UpdateBeams();
  void RedrawBeams();
  // True when this room, or a room reached from it through beam links, has the id in its region 0.
  bool IsLinkedByBeams(int regionId) const;
  // Draws the attribute texts and the path (as the document's settings ask), then every region
  // with drawRegion; stops and answers false when a region's drawing fails.
  bool Draw(DrawingContext& dc, const Pen& pathPen, Color textColour, double originX, double originY, double scale,
            int centreX, int centreY, const std::function<bool(CRegion&)>& drawRegion);
  // Hints that this room will soon be read, for drawing or for freeing, in stages that each
  // read only what the stage before fetched: 0 the room, 1 its regions, 2 what the regions'
  // lists hold (those drawing reads, or all). Run a room's stages in turn, each while an
  // earlier room is dealt with (see Prefetch.h).
  static constexpr int kPrefetchStages = 3;
  void Prefetch(int stage, PrefetchPurpose purpose) const;
  void DrawPath(DrawingContext& dc, const Pen& pen, double originX, double originY, double scale, int centreX,
                int centreY) const;
  void DrawAttributes(DrawingContext& dc, double originX, double originY, double scale, int centreX, int centreY,
                      Color textColour) const;

  CRegion* GetRegion(int i) const { return m_regions.GetAt(i); }
  CRegion* FirstRegion() const { return m_regions.IsEmpty() ? nullptr : m_regions.GetAt(0); }
  CKOVDoc* Document() const;
  // The room, and its regions, now belong to this document (after a drawing changed hands).
  void AttachDocument(CKOVDoc* doc);

  void Serialize(Archive& ar) override;

  std::string m_strNotes;
  std::list<std::string> m_strings;
  CPrecisionPoint m_labelPoint;
  CPrecisionPoint m_nameLabelPosition = CPrecisionPoint::Unset();
  int m_nInt1 = 0;
  int m_bExcludeFromStatistics = 0;  // integer 2 of the record
  std::string m_strName;
  std::string m_strFloorCovering;
  std::string m_strFloor;
  // Copied with the room, never stored: the region drawn with the thick pen (-1 none) and how
  // many of the room's attributes are filled in (0 none, 1 some, 2 all required).
  int m_nPickedRegion = -1;
  int m_nAttributeCompleteness = 0;
  CRoomArray* m_pRooms = nullptr;  // the document's room list
  CRegionArray m_regions;
  CPrecisionPointPlusArray m_path;
  int m_nSaved = -1;
  int m_nLinkIndex = -1;  // index of the room this one hangs on, -1 none
  int m_nInt4 = 1;
  std::string m_strText2;
  CRoomTableArray m_tables;
  int m_nInt5 = 0;
  double m_dFloorLevel = kUnsetHeight;
  double m_dCeilingHeight = kUnsetHeight;
  double m_dFalseCeilingHeight = kUnsetHeight;

 private:
  CKOVDoc* m_pDocument = nullptr;
  mutable bool m_bBusy = false;  // a move or rotation in progress (beam links may lead back here)
};

// The document's rooms, owned by the list.
class CRoomArray : public OwningArray<CRoom> {
 public:
  // The room list and then, for every room, region 0's beams and beam ends.
  void Serialize(Archive& ar, const Persistent* owner);
};

// Turns a region's outline counter-clockwise by the angle (radians) about its vertex 0, side by
// side: every side keeps its length and its direction grows by the angle. Nothing happens with
// fewer than two vertices.
void RotateRoomWalls(CRegion& region, double angle);

// Moves the room by the vector (its path too when asked). With cascade, every room hanging on it
// (its link index is the room's index in the list) moves the same way, always with its path, and
// so on down the links. Each room moves once: link indices are stored as written, and an older
// drawing may hold a cycle of links. Returns how many rooms moved.
int OffsetLinkedRooms(CRoomArray& rooms, CRoom& room, const CPrecisionPoint& vector, bool cascade, bool withPath);

#pragma once
// A region: one polygon of a room with the walls measured along it and everything placed in
// it. Region 0 of a room is the room's outline.
//
// Invariants: a closed region repeats its first vertex at the end; wall i describes the side
// from vertex i - 1 to vertex i (wall 0 describes none), so the wall list runs parallel to the
// vertex list; objects placed on sides, braces and freezes refer to vertices by index and are
// renumbered by every insertion and deletion of a vertex.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Beam.h"
#include "model/Brace.h"
#include "model/ColourScheme.h"
#include "model/GridManager.h"
#include "model/Line.h"
#include "model/PlacedSymbol.h"
#include "model/Stair.h"
#include "model/TextMessage.h"
#include "model/Wall.h"

class CKOVDoc;
class CRoom;

// What a region's selection shows (CRegion::m_nState): it decides the pens of its walls, braces
// and freezes and the marks on its vertices. The numbers are stored in undo copies.
inline constexpr int kRegionStateNone = 0;
inline constexpr int kRegionStateWall = 1;        // the wall ending at the selected vertex
inline constexpr int kRegionStateOutline = 2;     // every wall dotted, vertex marks as in 7
inline constexpr int kRegionStateVertex = 3;      // vertices marked; the selected one to pick
inline constexpr int kRegionStateBrace = 4;       // the selected brace
inline constexpr int kRegionStateFreeze = 5;      // the selected freeze
inline constexpr int kRegionStateMarked = 6;      // the whole room chosen (thick outline)
inline constexpr int kRegionStateWallSpan = 7;    // the wall from the second index to the selected vertex
inline constexpr int kRegionStateWallDotted = 8;  // the wall ending at the selected vertex, dotted
inline constexpr int kRegionStateTileGrid = 9;    // the region whose tile grid is edited

// What a drawing pass hands to a region: the view state that decides the marks, the pen and
// brush sets of the pass (normal, grey or erase), the transform and the label colours.
struct RegionDrawing {
  int promptStep = 0;
  int savedPromptStep = 0;
  const PenTable* pens = nullptr;
  const BrushTable* brushes = nullptr;
  const ColourTable* colours = nullptr;
  // Beams, symbols, stairs, cameras, labels, texts and the tile grid are drawn too.
  bool showContents = true;
  CKOVDoc* doc = nullptr;
  // Pan offset in pixels, pixels per plan unit, half the window's width and height.
  double panX = 0.0;
  double panY = 0.0;
  double scale = 10.0;
  int halfWidth = 0;
  int halfHeight = 0;
  Color stairsColour;
  Color ceilingColour;
  Color falseCeilingColour;
  Color floorLevelColour;
  // The erase pass writes every text in the background colour (entry 15); other passes let
  // texts keep their own colours.
  bool textsInBackground = false;
  // The view's symbol-pick flag: vertex marks are hidden while a symbol is picked.
  bool symbolPick = false;
  // The application's "show wall mid points" setting.
  bool showMidPoints = false;
  // The view's symbol-grip snap asks for the grips of placed symbols (grip snap on in a step
  // that picks symbol points).
  bool symbolGrips = false;

  // The screen point of a plan point, as the region drawing computes it (not truncated).
  double ScreenX(double x) const { return x * scale + (halfWidth - panX); }
  double ScreenY(double y) const { return (halfHeight - panY) - y * scale; }
};

// Lays a region out as a drawing that skipped it would have: the pick flag, the placed symbols'
// corners, the text boxes and the label anchors, with the transform of that drawing.
class RegionLayout {
 public:
  virtual ~RegionLayout() = default;
  virtual void LayOut(CRegion& region) = 0;
};

// What a room's objects are fetched ahead for: drawing reads fewer of them than freeing.
enum class PrefetchPurpose { drawing, freeing };

class CRegion : public Persistent {
  KOV_DECLARE_SERIAL(CRegion)

 public:
  CRegion();
  explicit CRegion(CRoom* owner);
  ~CRegion() override;
  CRegion(const CRegion&) = delete;
  CRegion& operator=(const CRegion&) = delete;

  // --- Lists and emptying ------------------------------------------------------------
  // Releases beams and beam ends (handing linked beams over when relink is set), then
  // empties every list and deletes the tile grid.
  void DeleteAll(bool relink);
  void ReleaseBeams(bool relink);
  void DeleteAllBraces() { m_braces.DeleteAllElements(); }
  void DeleteAllFreezes() { m_freezes.DeleteAllElements(); }
  void DeleteCeilingMarkers() { m_ceilingMarkers.DeleteAllElements(); }
  void DeleteFalseCeilingMarkers() { m_falseCeilingMarkers.DeleteAllElements(); }
  void DeleteFloorLevelMarkers() { m_floorLevelMarkers.DeleteAllElements(); }
  void DeleteFloorCoveringLabels() { m_floorCoveringLabels.DeleteAllElements(); }
  void DeleteRoomLabels() { m_roomLabels.DeleteAllElements(); }
  void DeleteTexts() { m_texts.DeleteAllElements(); }
  void DeletePlacedSymbols() { m_placedSymbols.DeleteAllElements(); }
  void DeleteCameras() { m_cameras.DeleteAllElements(); }
  void DeleteStairs() { m_stairs.DeleteAllElements(); }
  void DeletePlaneLines() { m_planeLines.DeleteAllElements(); }
  void DeleteGridLines() { m_gridLines.DeleteAllElements(); }
  void DeleteExtraLines() { m_extraLines.DeleteAllElements(); }
  void DeleteExtraPoints() { m_extraPoints.DeleteAllElements(); }
  void DeleteGrid();
  // Deletes the region from its owner room's region list. The region is gone afterwards.
  void RemoveFromRoom();
  void ClearStatus() { m_nOrientation = 0; }
  void SetEditState(int state);
  // Makes the region a deep copy of another.
  void Copy(const CRegion& source);
  // Moves every vertex to the position of the same index in the source (which holds at least as
  // many points). False, and nothing changed, when a position is not finite.
  bool CopyVertices(const CRegion& source) { return CopyVertices(source.m_vertices); }
  bool CopyVertices(const CPrecisionPointArray& source);
  void RelinkBeams(const CRoomArray& rooms);
  void RelinkBeamRooms(const CRoomArray& rooms);

  // The outline a tile room follows: its own list, or the vertex list of the source region.
  const CPrecisionPointArray& SourceOutline() const;
  // Follows the vertices of the source region from now on.
  void FollowSourceOutline(CRegion& source);
  // Takes an owned copy of the outline it followed.
  void DetachSourceOutline();

  // --- Editing and geometry ----------------------------------------------------------
  // Adding and inserting refuse a point that is not finite (false) and change nothing then.
  bool AddVertex(std::unique_ptr<CPrecisionPoint> point);
  bool AddVertex(double x, double y, double z = 0.0) { return AddVertex(std::make_unique<CPrecisionPoint>(x, y, z)); }
  bool AddVertexWithLengths(std::unique_ptr<CPrecisionPoint> point, double length, double bearing);
  bool InsertVertex(int index, std::unique_ptr<CPrecisionPoint> point);
  void DeleteVertex(int index);
  void RemoveDuplicateVertices();
  void RemoveCollinearVertices();
  // Appends the other region's outline and contents and deletes its room (nothing when flag).
  void JoinRegion(CRegion& other, int flag);
  // False when a length is lost or the result would not be finite; the region is then unchanged.
  bool RestoreOriginalLengths();
  // Closing the walk on its own first vertex (SpreadMisclosure) or on a point outside it
  // (SpreadMisclosureToPoint, model/Adjust.h): the error is spread over the walls and kept as the
  // misclosure point. False, and the region unchanged, without a side to turn by or when the
  // arithmetic does not give finite positions.
  bool SpreadMisclosure();
  bool SpreadMisclosureToPoint(const CPrecisionPoint& target, int end);
  // Every side after vertex `from` turns by the angle (radians, counter-clockwise), lengths kept.
  // False, and the region unchanged, when a position would not be finite.
  bool TurnSidesAfter(double angle, int from);
  // Sets the stored extent corners to the bounds of the vertices. Every operation of the region
  // that moves, adds or removes a vertex ends with it: the searches for the room under a point
  // trust the stored corners. Whoever moves vertices through the list itself calls it too.
  void ComputeExtents();
  // Counts the changes to any region's stored extents (m_pTopLeft, m_pBottomRight), so that
  // an index over them tells cheaply whether it still holds.
  static std::uint64_t ExtentsGeneration();
  static void ExtentsChanged();
  double GetArea() const;
  double GetPerimeter() const;
  bool ContainsPoint(const CPrecisionPoint& point) const;
  bool SharesSide(const CRegion& other) const;
  bool FindCommonSide(CPrecisionPoint& a, CPrecisionPoint& b, const CRegion& other) const;
  void MatchCeilingHeight(const CRegion& other);
  void MatchFloorLevel(const CRegion& other);
  void Offset(const CPrecisionPoint& vector);
  // Rotates a point counter-clockwise about a centre (radians).
  static void RotatePoint(CPrecisionPoint& point, const CPrecisionPoint& centre, double angle);
  bool HasVertexInRect(double originX, double originY, double scale, int centreX, int centreY);
  bool IsOffScreen(double originX, double originY, double scale, int centreX, int centreY) const;
  // Number of distinct corners of a closed region (vertex count - 1), at least 0.
  int CornerCount() const { return m_vertices.GetSize() > 0 ? m_vertices.GetSize() - 1 : 0; }

  // --- Braces, freezes and the shape solver ------------------------------------------
  bool IsVertexFrozen(int vertex, int promptStep) const;
  bool SolveFromBraces(int promptStep);
  bool Compute(CKOVDoc* doc, int promptStep);

  // --- Drawing --------------------------------------------------------------------------
  // Draws the walls, braces, freezes and vertex marks, then (when asked) everything placed in
  // the region. Never fails: items with a bad vertex index are skipped, a missing layer draws
  // with pen 11 and text colour entry 0. Returns true.
  bool Draw(DrawingContext& dc, const RegionDrawing& how);
  // Hints that what the region's lists hold will soon be read: those drawing reads, or all
  // (see Prefetch.h).
  void PrefetchLists(PrefetchPurpose purpose) const;
  void DrawSymbols(DrawingContext& dc, const RegionDrawing& how);
  void DrawStairs(DrawingContext& dc, const RegionDrawing& how);
  void DrawSecondSymbols(DrawingContext& dc, const RegionDrawing& how);
  void DrawCeilingHeightLabels(DrawingContext& dc, const RegionDrawing& how, Color colour, int pen);
  void DrawFalseCeilingLabels(DrawingContext& dc, const RegionDrawing& how, Color colour, int pen);
  void DrawFloorLevelLabels(DrawingContext& dc, const RegionDrawing& how, Color colour, int pen);
  void DrawTexts(DrawingContext& dc, const RegionDrawing& how);
  void DrawSecondTexts(DrawingContext& dc, const RegionDrawing& how);
  void DrawThirdTexts(DrawingContext& dc, const RegionDrawing& how);

  // A drawing that leaves this region out of the picture (nothing of it could be seen) hands
  // its layout over instead; whatever reads what a drawing leaves behind (the stored label
  // anchors, symbol corners and text boxes) asks for it first. Drawing the region with its
  // contents does the layout and drops the pending one.
  void DeferLayout(std::shared_ptr<RegionLayout> layout);
  bool LayoutPending() const { return m_pendingLayout != nullptr; }
  const RegionLayout* PendingLayout() const { return m_pendingLayout.get(); }
  void EnsureLaidOut() const;
  // Counts every change of any region's pending layout (handed over, done or dropped), so that
  // a drawing can tell that the regions it left out are still as it left them.
  static std::uint64_t PendingLayoutChanges();

  void Serialize(Archive& ar) override;

  // The document this region belongs to (its owner room's, else the view's).
  CKOVDoc* Document() const;
  void SetModified() const;

  // --- Members ------------------------------------------------------------------------
  int m_nId = -1;
  int m_nPick = 0;
  int m_nBeamLink = 0;
  int m_nTile = 0;
  int m_nSelected = 0;
  int m_nSideFlag = 0;
  int m_nCurrent = 0;
  std::unique_ptr<CPrecisionPoint> m_pTopLeft;
  std::unique_ptr<CPrecisionPoint> m_pBottomRight;
  int m_nSourceRegionId = -1;
  CKOVDoc* m_pDocument = nullptr;
  std::string m_strName;
  int m_nBeamRoom = 0;
  int m_nScreen1 = 0;
  int m_nScreen2 = 0;
  int m_nSelectedItem = -1;
  int m_nState = kRegionStateNone;  // kRegionState*
  int m_nSecondIndex = 0;
  CRoom* m_pOwner = nullptr;
  int m_nClosed = 0;
  int m_nOrientation = 2;
  std::vector<int> m_integers;
  int m_nGridRegion = 0;
  CBraceArray m_braces;
  CFreezeArray m_freezes;
  CPlacedSymbolArray m_placedSymbols;
  CPlacedStairsArray m_stairs;
  CPlacedSymbolArray m_cameras;
  CPrecisionPointArray m_ceilingMarkers;
  CPrecisionPointArray m_falseCeilingMarkers;
  CPrecisionPointArray m_floorLevelMarkers;
  CTextMessageArray m_texts;
  CTextMessageArray m_roomLabels;
  CTextMessageArray m_floorCoveringLabels;
  CLineArray m_planeLines;
  CLineArray m_gridLines;
  CLineArray m_extraLines;
  CPrecisionPointArray m_extraPoints;
  CPrecisionPointArray m_vertices;
  CWallArray m_walls;
  CBeamArray m_beams;
  CBeamEndArray m_beamEnds;
  std::string m_strNote;
  int m_nSpare = 0;
  CPrecisionPoint m_referencePoint;
  std::unique_ptr<CGridManager> m_pGrid;
  int m_nTime1 = 0;
  int m_nTime2 = 0;
  int m_nTime3 = 0;

 private:
  friend class SourceOutlineFixup;
  void ReadWallsRepaired(Archive& ar, int group);
  CRegion* HandOverTarget(const CBeam* beam) const;

  CPrecisionPointArray m_ownSourceOutline;
  CRegion* m_pOutlineSource = nullptr;                    // the region whose vertices the outline follows
  mutable std::shared_ptr<RegionLayout> m_pendingLayout;  // never copied: it names this region's drawing
  std::vector<CRegion*> m_outlineFollowers;               // regions following this region's vertices
};

class CRegionArray : public OwningArray<CRegion> {
 public:
  CRegionArray() = default;
  CRegionArray(CRegionArray&&) noexcept = default;
  CRegionArray& operator=(CRegionArray&&) noexcept = default;
  ~CRegionArray() override;

  // Gives the region a new id from the document's counter when it has none; appends it.
  CRegion* AddRegion(std::unique_ptr<CRegion> region);
  void Serialize(Archive& ar, const Persistent* owner) { SerializeElements(ar, owner); }

  // Hit tests at a window point over the listed regions; the result is always true, the distance stays
  // 999999999 when nothing was found.
  bool FindNearestBeam(const ScreenPoint& point, CBeam*& beam, double& distance, CRegion*& region) const;
  bool FindNearestStair(const ScreenPoint& point, CStair*& stair, double& distance, CRegion*& region) const;
  bool FindNearestCamera(const ScreenPoint& point, CCamera*& camera, double& distance, CRegion*& region) const;
  bool FindNearestPlacedSymbol(const ScreenPoint& point, CPlacedSymbol*& symbol, double& distance,
                               CRegion*& region) const;
};

// The text after the first line break, trimmed; "##LINENOTFOUND##" when there is none.
std::string TextAfterFirstLine(const std::string& text);

/*
 * Holds a stair's sizes and wall position, saves them and draws the flight; Draw also stores the
 * window corners that FindStairAtPoint tests, so hits follow the last drawing.
 */
#pragma once
// A flight of stairs placed against a wall of a region.

#include <string>

#include "model/PrecisionPoint.h"
#include "platform/core/DrawingContext.h"

class CStair : public Persistent {
  KOV_DECLARE_SERIAL(CStair)

 public:
  CStair() = default;
  CStair(const CStair& other);
  // Clears the highlight and doesn't copy the screen corners, so a copy needs its own Draw before
  // hit testing.
  CStair& operator=(const CStair& other);

  bool IsEqual(const CStair& other) const;
  void Draw(DrawingContext& dc, const PenTable& pens, const std::vector<Color>& colours, double scale, int originX,
            int originY, double angle, int highlight, Color textColour);

  void Serialize(Archive& ar) override;

  std::string m_strLabel;
  int m_nReferenceVertex = 0;
  int m_nWall = 0;
  double m_dPlacement = 0.0;
  double m_dLength = 0.0;
  double m_dWidth = 0.0;
  double m_dOffset = 0.0;
  double m_dStartLevel = 0.0;
  double m_dEndLevel = 0.0;
  ScreenPoint m_screenCorners[4];  // corners 1, 2, 3, 0 of the last drawing
  // Draw puts one line fewer than this across the run: length 3.0 with 4 treads gives 0.75, 1.5
  // and 2.25.
  int m_nTreads = 1;
  int m_bFlipText = 0;
  // The default 3 draws the arrow without a word.
  int m_nDirection = 3;  // 0 up, 1 down, 2 none
  int m_bRotate = 0;
  int m_bHighlight = 0;
};

class CPlacedStairsArray : public OwningArray<CStair> {
 public:
  void Serialize(Archive& ar, const Persistent* owner) { SerializeElements(ar, owner); }
  void AppendCopies(const CPlacedStairsArray& other);
  int FindStairAtPoint(const ScreenPoint& point, CStair*& result, double& best);
};

// Radius and angle of (x, y).
void PolarFromXY(double x, double y, double& radius, double& angle);

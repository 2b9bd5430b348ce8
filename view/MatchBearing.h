#pragma once
// The arithmetic of matching the capture bearing to a wall, apart from the view so that tables
// of cases test it.

#include "model/Line.h"

// The value rounded to n decimals, halves away from zero.
double RoundToDecimals(double value, int decimals);

// The base bearing of a wall's direction (degrees clockwise from north): brought into [0, 360),
// then turned by quarter turns into [0, 45] or (315, 360), 45 itself kept and 315 becoming 45.
double FoldBearingToNorth(double bearing);

// The bearing (degrees, in [0, 360)) of the wall from p to q as the match sees it, before the
// fold: 90 minus the direction of the wall from +x.
double WallBearingForMatch(const CPrecisionPoint& p, const CPrecisionPoint& q);

// The bearing the change-length pane receives for a picked wall: the wall's bearing, or its
// reverse when the wall runs against the match line (more than a right angle off it), rounded
// to two decimals.
double PaneBearingForWall(const CLine& wall, const CLine& matchLine);

#pragma once
// Spreading a captured walk's closing error over its vertices (the transit rule), and turning
// the sides of a walk about their starts. Plain geometry on a region's vertex list: the view
// decides when, and what else of the room moves with it.

#include "model/PrecisionPoint.h"

// True when |d| counts as no difference at all: below one hundred-thousandth. Tested on the
// double itself, so that any value, however large (or not a number), gives a defined answer.
bool IsBelowHundredThousandth(double d);

// Every side after vertex `from` keeps its length and turns by `angle` (radians, counter-clockwise
// in plan); the outline is rebuilt from vertex `from` onward, each vertex keeping its own z.
// Vertices 0..from do not move. Nothing happens with fewer than two vertices. False, and nothing
// changed, when a turned position would not be finite.
bool TurnSidesAfter(CPrecisionPointArray& vertices, double angle, int from);

// Closing on the walk's own first vertex: the gap between the last vertex and the first is spread
// over vertices 1..n in proportion to the distance walked along each axis, in a frame turned so
// that the first side runs along -x; the last vertex lands on the first. `misclosure` gets the gap
// (first minus last) in that turned frame. False, and nothing changed, with fewer than two
// vertices, or when the arithmetic does not give finite positions (a walk of lengths no building
// has): no coordinate that is not a number ever reaches the walk.
bool SpreadMisclosure(CPrecisionPointArray& vertices, CPrecisionPoint& misclosure);

// Closing on a point outside the walk. End 1: the last vertex moves onto the target, the first
// stays. End 0: the gap is spread towards the first vertex instead, the last vertex keeping its
// place relative to the first; the caller then translates the walk (with whatever moves with it)
// by target - vertex 0, which puts vertex 0 on the target and leaves the far end where it was.
// `gap` gets the gap in the frame turned so that the closing side runs along -x. False, and
// nothing changed, with fewer than two vertices (there is no closing side to turn by) or when the
// arithmetic does not give finite positions.
bool SpreadMisclosureToPoint(CPrecisionPointArray& vertices, const CPrecisionPoint& target, int end,
                             CPrecisionPoint& gap);

#pragma once
// Rooms for tests: new rooms of a drawing with regions through given points.

#include <string>
#include <utility>
#include <vector>

#include "model/KOVDoc.h"
#include "model/Region.h"
#include "model/Room.h"

// Plan points (x, y) in the order they are captured.
using Outline = std::vector<std::pair<double, double>>;

// Which way round a rectangle runs, seen with y upwards, for x0 < x1 and y0 < y1.
enum class Turn {
  counterClockwise,  // (x0,y0), (x1,y0), (x1,y1), (x0,y1), (x0,y0)
  clockwise,         // (x0,y0), (x0,y1), (x1,y1), (x1,y0), (x0,y0): the way rooms are captured
};

// A new room of the document, owned by it, on the floor and without regions.
CRoom* AddEmptyRoom(CKOVDoc& doc, const std::string& floor = "");

// A new region of the room through the points in order, each added as a captured vertex (one
// wall each); a wallLayer of 0 or more puts every wall on that layer id.
CRegion* AddRegion(CRoom& room, const Outline& outline, int wallLayer = -1);

// A new room of the document with one region through the points; the region.
CRegion* AddRoom(CKOVDoc& doc, const Outline& outline, const std::string& floor = "", int wallLayer = -1);

// A new room of the document whose one region is the closed rectangle between the corners,
// starting at (x0, y0) and running the given way round; the region.
CRegion* AddRectangularRoom(CKOVDoc& doc, double x0, double y0, double x1, double y1, Turn turn,
                            const std::string& floor = "", int wallLayer = -1);

// Checks the region's vertices against the points in order, x and y within the tolerance.
void ExpectVertices(const CRegion& region, const Outline& expected, double tolerance = 1e-9);

// Checks that the region's stored extent corners are the bounds of its vertices, as the searches
// for the room under a point take them to be.
void ExpectExtentsAreBounds(const CRegion& region);

#pragma once
// A symbol's drawing built up in tests: lines, arcs and circles in the symbol's local units.

#include <memory>

#include "model/Symbol.h"

inline void AddLine(CSymbol& s, double x1, double y1, double x2, double y2) {
  s.m_lines.Add(std::make_unique<CLine>(CPrecisionPoint(x1, y1), CPrecisionPoint(x2, y2)));
}

// An arc about (cx, cy) from the start angle down to the end angle (radians).
inline void AddArc(CSymbol& s, double cx, double cy, double start, double end, double radius) {
  auto arc = std::make_unique<CArc>();
  arc->m_points.Add(cx, cy);
  arc->m_points.Add(start, end, radius);
  s.m_arcs.Add(std::move(arc));
}

inline void AddCircle(CSymbol& s, double cx, double cy, double radius) {
  auto circle = std::make_unique<CCircle>();
  circle->m_points.Add(cx, cy);
  circle->m_dRadius = radius;
  s.m_circles.Add(std::move(circle));
}

#pragma once
// Braces (measured diagonals between two vertices of a region) and freezes (runs of vertices
// whose shape is trusted), and the brace triangles of the shape solver.

#include "model/PrecisionPoint.h"

class CBrace : public Persistent {
  KOV_DECLARE_SERIAL(CBrace)

 public:
  CBrace() = default;
  CBrace(int from, int to, double length) : m_nFrom(from), m_nTo(to), m_dLength(length) {}

  void Serialize(Archive& ar) override;

  int m_nFrom = 0;
  int m_nTo = 0;
  double m_dLength = 0.0;  // -1: take the current distance
};

class CBraceArray : public OwningArray<CBrace> {
 public:
  void Serialize(Archive& ar, const Persistent* owner) { SerializeElements(ar, owner); }
  void AppendCopies(const CBraceArray& other);
  // Index of the brace whose line between its two vertices is nearest to the point; 0 when empty.
  int FindNearestBrace(const CPrecisionPointArray& vertices, const CPrecisionPoint& point) const;
};

class CFreezeArray : public CBraceArray {
 public:
  // Index of the freeze with the side nearest to the point; runs that wrap are not considered.
  int FindNearestFreeze(const CPrecisionPointArray& vertices, const CPrecisionPoint& point) const;
};

// Three braces joining three vertices of a region; registered, never stored.
class CBraceTriangle : public Persistent {
  KOV_DECLARE_SERIAL(CBraceTriangle)

 public:
  CBraceTriangle();
  // Takes the three braces and orders each so that from <= to.
  CBraceTriangle(std::unique_ptr<CBrace> a, std::unique_ptr<CBrace> b, std::unique_ptr<CBrace> c);

  bool SameBraces(const CBraceTriangle& other) const;
  double AngleAtVertex(int vertex) const;
  int FindThird(int cornerCount, int vertex, int neighbour) const;
  bool HasEdge(int cornerCount, int vertex, int neighbour) const;

  std::unique_ptr<CBrace> m_braces[3];
};

class CBraceTriangleArray : public OwningArray<CBraceTriangle> {};

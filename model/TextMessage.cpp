/*
 * Builds, measures, moves and stores the texts placed on the plan. Draw turns the anchor, the
 * height and the string into a screen box, reusing the last measure where it can, and GetExtent
 * tests that stored box, so its answer is only as fresh as the last Draw. Serialize carries the
 * string, height, layer and both points; the box, the visibility and the measure are not stored.
 */
#include "model/TextMessage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/KOVDoc.h"
#include "platform/core/Archive.h"
#include "platform/core/Text.h"

namespace {}  // namespace

CTextMessage::CTextMessage(double x, double y, const std::string& text, double height)
    : m_strText(text), m_anchor(x, y, 0.0), m_second(x, y, 0.0), m_dHeight(height) {}

// The base is built fresh and operator= leaves it alone, so a copy does not take over the archive
// marks that would make a storing archive write it as a reference to the original.
CTextMessage::CTextMessage(const CTextMessage& other) : Persistent() {
  *this = other;
}

// The box, the visibility and the measure are not copied; the target gets them from its own Draw
// and GetExtent.
CTextMessage& CTextMessage::operator=(const CTextMessage& other) {
  if (&other == this) return *this;
  m_anchor.Copy(other.m_anchor);
  m_second.Copy(other.m_second);
  m_strText = other.m_strText;
  m_dHeight = other.m_dHeight;
  m_nLayerId = other.m_nLayerId;
  m_bMarked = other.m_bMarked;
  return *this;
}

Font CTextMessage::MakeFont(double scale) const {
  Font font;
  font.face = "Arial";
  // The default height 0.15 at scale 100 hands 19.995 to ToPixel.
  font.height = ToPixel(m_dHeight * 1.333 * scale);
  font.width = font.height / 2;
  font.weight = 100;
  font.escapement = 0;
  return font;
}

std::vector<std::string> CTextMessage::Lines() const {
  static constexpr std::string_view kBreak = "\r\n";
  std::vector<std::string> lines;
  // The added break closes the last line, so text without a trailing break needs no case of its
  // own. Empty text becomes a lone break and gives no lines.
  const std::string text = m_strText + std::string(kBreak);
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(kBreak, start);
    // A break at the very start of what is left ends the text, as does the last break.
    if (at == std::string::npos || at == start) break;
    lines.push_back(Trim(std::string_view(text).substr(start, at - start)));
    start = at + kBreak.size();
  }
  return lines;
}

void CTextMessage::Draw(DrawingContext& dc, double originX, double originY, double scale) {
  const int x = ToPixel(m_anchor.x * scale + originX);
  // Plan y grows upward and screen y downward, hence the subtraction: origin 500, y 2 and scale
  // 100 give 300.
  const int top = ToPixel(originY - m_anchor.y * scale);

  const Font previous = dc.SelectFont(MakeFont(scale));
  // Every repaint asks each text for its box: the text is measured again only when it or the
  // metrics it is measured with changed.
  const std::uint64_t key = dc.TextMetricsKey();
  // A key of 0 is not trusted to match, so the text is then measured on every call.
  if (key == 0 || key != m_measure.key || m_measure.text != m_strText) {
    long long width = 0;
    long long height = 0;
    for (const std::string& line : Lines()) {
      const ScreenSize extent = dc.GetTextExtent(line);
      width = std::max<long long>(width, extent.cx);
      height += extent.cy;
    }
    m_measure.key = key;
    m_measure.text = m_strText;
    m_measure.width = width;
    m_measure.height = height;
  }
  const long long width = m_measure.width;
  const long long height = m_measure.height;
  dc.SelectFont(previous);

  // Adding as doubles keeps a very large measure from overflowing int before ToPixel converts it.
  const int right = ToPixel(static_cast<double>(x) + static_cast<double>(width));
  const int bottom = ToPixel(static_cast<double>(top) + static_cast<double>(height));
  m_box[0] = ScreenPoint{x, top};
  m_box[1] = ScreenPoint{right, top};
  m_box[2] = ScreenPoint{x, bottom};
  m_box[3] = ScreenPoint{right, bottom};
}

bool CTextMessage::GetExtent(double, double, double, int w, int h) {
  const long long right = 2LL * w;
  const long long bottom = 2LL * h;
  // Touching an edge counts as visible: with w 400 the limit is 800, so a box starting at x 800
  // passes and one at 801 does not.
  const bool visible = m_box[1].x >= 0 && m_box[0].x <= right && m_box[2].y >= 0 && m_box[0].y <= bottom;
  m_bVisible = visible ? 1 : 0;
  return visible;
}

void CTextMessage::Serialize(Archive& ar) {
  ar.Exchange(m_strText);
  ar.Exchange(m_dHeight);
  ar.Exchange(m_nLayerId);
  m_anchor.Serialize(ar);
  if (ar.IsStoring()) {
    m_second.Serialize(ar);
    return;
  }
  // Drawings before 5.40 have no second point; it keeps its constructed value.
  const FileVersion version = ArchiveVersion(ar);
  // Storing writes the second point in every case, so a newer version has to join this list, or
  // its point would be left unread and shift what follows.
  if (version == FileVersion::v540 || version == FileVersion::v541 || version == FileVersion::v542)
    m_second.Serialize(ar);
}

void CTextMessageArray::AppendCopies(const CTextMessageArray& other) {
  // Counted first, so that appending a list to itself copies each text once.
  const int n = other.GetSize();
  for (int i = 0; i < n; ++i) Add(std::make_unique<CTextMessage>(*other.GetAt(i)));
}

void CTextMessageArray::Translate(const CPrecisionPoint& vector) {
  for (CTextMessage* text : *this) {
    // The cached measure outlives a move, since it does not depend on position; the screen box
    // waits for the next Draw.
    text->m_anchor.Offset(vector);
    text->m_second.Offset(vector);
  }
}

void CTextMessageArray::Rotate(const CPrecisionPoint& centre, double angle) {
  for (CTextMessage* text : *this) {
    // Only the points turn. MakeFont keeps escapement 0, so the text itself stays level.
    text->m_anchor.RotateAbout(centre, angle);
    text->m_second.RotateAbout(centre, angle);
  }
}

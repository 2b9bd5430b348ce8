/*
 * Turns drawing calls into lines of text that a test can compare, without painting anything.
 * Drawing, selecting and clipping calls append to one shared list, so their order is kept across
 * all kinds of call. The selecting calls also keep the current pen, brush, font, background mode
 * and text colour and hand back the previous one, and the selected font in turn drives the text
 * measure.
 */
#include "RecordingDrawingContext.h"

#include <algorithm>
#include <utility>

namespace {

std::string Str(const Color& c) {
  return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Every point brings its own leading blank, so callers add the call's name without one: (1,2) and
// (3,4) after "Polygon" give "Polygon 1,2 3,4". An empty list leaves the bare name.
std::string Str(const std::vector<ScreenPoint>& points) {
  std::string s;
  for (const ScreenPoint& p : points) s += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  return s;
}

}  // namespace

Pen RecordingDrawingContext::SelectPen(const Pen& p) {
  // The style is written as its enum number, so expected lines depend on the order of the enum's
  // values.
  calls.push_back("SelectPen " + std::to_string(static_cast<int>(p.style)) + " " + std::to_string(p.width) + " " +
                  Str(p.color));
  // The old pen is returned as the new one is stored, which lets drawing code put it back
  // afterwards; that restoring call is recorded as well.
  return std::exchange(pen, p);
}

Brush RecordingDrawingContext::SelectBrush(const Brush& b) {
  calls.push_back("SelectBrush " + std::to_string(static_cast<int>(b.style)) + " " + Str(b.color));
  return std::exchange(brush, b);
}

Font RecordingDrawingContext::SelectFont(const Font& f) {
  calls.push_back("SelectFont " + f.face + " " + std::to_string(f.height) + " " + std::to_string(f.width) + " " +
                  std::to_string(f.weight));
  return std::exchange(font, f);
}

BackgroundMode RecordingDrawingContext::SetBackgroundMode(BackgroundMode mode) {
  calls.push_back(mode == BackgroundMode::transparent ? "Background transparent" : "Background opaque");
  return std::exchange(background, mode);
}

Color RecordingDrawingContext::SetTextColor(Color color) {
  calls.push_back("TextColor " + Str(color));
  return std::exchange(textColour, color);
}

void RecordingDrawingContext::MoveTo(int x, int y) {
  calls.push_back("MoveTo " + std::to_string(x) + " " + std::to_string(y));
}

void RecordingDrawingContext::LineTo(int x, int y) {
  calls.push_back("LineTo " + std::to_string(x) + " " + std::to_string(y));
}

void RecordingDrawingContext::Polyline(const std::vector<ScreenPoint>& points) {
  calls.push_back("Polyline" + Str(points));
}

void RecordingDrawingContext::Polygon(const std::vector<ScreenPoint>& points) {
  calls.push_back("Polygon" + Str(points));
}

void RecordingDrawingContext::Ellipse(int l, int t, int r, int b) {
  calls.push_back("Ellipse " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " +
                  std::to_string(b));
}

void RecordingDrawingContext::Rectangle(int l, int t, int r, int b) {
  calls.push_back("Rectangle " + std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " +
                  std::to_string(b));
}

void RecordingDrawingContext::SetPixel(int x, int y, Color color) {
  calls.push_back("SetPixel " + std::to_string(x) + " " + std::to_string(y) + " " + Str(color));
}

void RecordingDrawingContext::TextOut(int x, int y, std::string_view text) {
  calls.push_back("TextOut " + std::to_string(x) + " " + std::to_string(y) + " " + std::string(text));
}

// The clip rectangle is left out of the line, so a test cannot tell from the calls which one was
// passed.
void RecordingDrawingContext::TextOutClipped(int x, int y, const ScreenRect&, std::string_view text) {
  calls.push_back("TextOutClipped " + std::to_string(x) + " " + std::to_string(y) + " " + std::string(text));
}

ScreenSize RecordingDrawingContext::GetTextExtent(std::string_view text) {
  // With a font height of 12, "Room" measures 4 * 6 = 24 wide and 12 high. A height of 1 halves to
  // 0 and is raised to 1, so text keeps some width. Measuring adds no line to the calls.
  const int charWidth = std::max(1, font.height / 2);
  return ScreenSize{static_cast<int>(text.size()) * charWidth, font.height};
}

// Clipping is only noted: later drawing is recorded in full, even where it falls outside the
// polygon.
void RecordingDrawingContext::SetClipPolygon(const std::vector<ScreenPoint>& points) {
  calls.push_back("Clip" + Str(points));
}

void RecordingDrawingContext::ClearClip() {
  calls.push_back("ClearClip");
}

std::vector<std::string> RecordingDrawingContext::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  // Searching backwards from position 0 can match only at the start of the line. The prefix
  // "TextOut" also picks up "TextOutClipped" lines; "TextOut " with its blank does not.
  for (const std::string& c : calls)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

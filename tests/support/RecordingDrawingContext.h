#pragma once
// A drawing context that records every call as a line of text, with a simple text metric:
// each character is half the font height wide (at least 1), a line is the font height high.

#include <string>
#include <vector>

#include "platform/core/DrawingContext.h"

class RecordingDrawingContext : public DrawingContext {
 public:
  Pen SelectPen(const Pen& pen) override;
  Brush SelectBrush(const Brush& brush) override;
  Font SelectFont(const Font& font) override;
  BackgroundMode SetBackgroundMode(BackgroundMode mode) override;
  Color SetTextColor(Color color) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(const std::vector<ScreenPoint>& points) override;
  void Polygon(const std::vector<ScreenPoint>& points) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void SetPixel(int x, int y, Color color) override;
  void TextOut(int x, int y, std::string_view text) override;
  void TextOutClipped(int x, int y, const ScreenRect& clip, std::string_view text) override;
  ScreenSize GetTextExtent(std::string_view text) override;
  void SetClipPolygon(const std::vector<ScreenPoint>& points) override;
  void ClearClip() override;

  // The calls whose text starts with the prefix.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

  std::vector<std::string> calls;
  Pen pen;
  Brush brush;
  Font font;
  BackgroundMode background = BackgroundMode::opaque;
  Color textColour;
};

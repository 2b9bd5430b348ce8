#pragma once
// A text placed on the plan: one or more lines at an anchor, a height in plan units, a layer.

#include <cstdint>
#include <string>

#include "model/PrecisionPoint.h"
#include "platform/core/DrawingContext.h"

class CTextMessage : public Persistent {
  KOV_DECLARE_SERIAL(CTextMessage)

 public:
  CTextMessage() = default;
  CTextMessage(double x, double y, const std::string& text, double height);
  CTextMessage(const CTextMessage& other);
  CTextMessage& operator=(const CTextMessage& other);

  // Computes the screen box of the text at the view's origin and scale; draws nothing.
  void Draw(DrawingContext& dc, double originX, double originY, double scale);
  // Visible when the screen box overlaps the rectangle from (0, 0) to (2w, 2h).
  bool GetExtent(double originX, double originY, double scale, int w, int h);
  // The font the text is drawn with at a scale.
  Font MakeFont(double scale) const;
  // The text's lines as drawn: split at CR LF, each trimmed.
  std::vector<std::string> Lines() const;

  void Serialize(Archive& ar) override;

  int m_bVisible = 0;
  ScreenPoint m_box[4];  // (left, top), (right, top), (left, bottom), (right, bottom)
  int m_nScreenX = 0;
  int m_nScreenY = 0;
  std::string m_strText;  // lines separated by CR LF
  CPrecisionPoint m_anchor;
  CPrecisionPoint m_second;
  double m_dHeight = 0.15;
  int m_bMarked = 0;
  int m_nLayerId = 0;

 private:
  // The last measure of the whole text (the widest line, the lines' heights added) and what it
  // was taken of, kept while the context's metrics key and the text stay the same.
  struct Measure {
    std::uint64_t key = 0;
    std::string text;
    long long width = 0, height = 0;
  };
  Measure m_measure;
};

class CTextMessageArray : public OwningArray<CTextMessage> {
 public:
  void Serialize(Archive& ar, const Persistent* owner) { SerializeElements(ar, owner); }
  void AppendCopies(const CTextMessageArray& other);
  void Translate(const CPrecisionPoint& vector);
  void Rotate(const CPrecisionPoint& centre, double angle);
};

/*
 * Converts a style's lengths from design units to window pixels at one display scale, on a copy.
 * Outline widths go through the scale's Line, radii and glow or shadow softness through Length,
 * and sides, offsets and margins through Pixels.
 */
#include "Styles.h"
#include "Scale.h"

namespace scene {
namespace {

void ScaleShape(Shape& shape, const DisplayScale& scale) {
  shape.OutlineWidth = static_cast<float>(scale.Line(shape.OutlineWidth));
  shape.Radius = scale.Length(shape.Radius);
}

void ScaleMargins(Margins& m, const DisplayScale& scale) {
  for (float* side : {&m.Left, &m.Top, &m.Right, &m.Bottom}) *side = static_cast<float>(scale.Pixels(*side));
}

}  // namespace

Style ScaledStyle(const Style& style, const DisplayScale& scale) {
  // The caller's style keeps its design units, so one book serves every DPI.
  Style s = style;
  auto whole = [&scale](float& length) { length = static_cast<float>(scale.Pixels(length)); };
  for (Shape* shape : {&s.Box, &s.Indicator, &s.Highlight}) ScaleShape(*shape, scale);
  whole(s.BoxSize);
  whole(s.MarkSize);
  whole(s.BoxShadow.OffsetX);
  whole(s.BoxShadow.OffsetY);
  // Rim and Softness are not snapped to whole pixels.
  s.BoxShadow.Rim = scale.Length(s.BoxShadow.Rim);
  s.PressedGlow.Softness = scale.Length(s.PressedGlow.Softness);
  ScaleMargins(s.Content, scale);
  ScaleMargins(s.IndicatorMargin, scale);
  whole(s.HighlightWidth);
  whole(s.HighlightInset);
  return s;
}

}  // namespace scene

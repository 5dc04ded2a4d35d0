/*
 * GDI+ helpers that the scene's painters call. ShapePath builds the outline of a rectangle,
 * rounded rectangle or ellipse as a path. DrawShape fills that path with the brush from MakeBrush
 * and paints the outline as a Ring band. DrawShadow and DrawInnerGlow paint with the same paths
 * and rings. Every opacity reaches the drawing through Faded, which scales only the colour's
 * alpha. A GdiplusSession must exist before any of these run. LockedPixels gives row access to a
 * bitmap's pixels in 32bpp premultiplied ARGB.
 */
#include "Drawing.h"
#include <cmath>
#include <stdexcept>
#include <vector>

using namespace Gdiplus;

namespace scene {
namespace {

// The band of the given width along the inside of a shape's edge. Filled rather than stroked: a fill
// covers the same pixels as the shape's own fill on every GDI+ (Wine's strokes round half-pixel
// lines differently from its fills).
std::unique_ptr<GraphicsPath> Ring(const Gdiplus::RectF& r, float radius, bool round, float width) {
  // With the alternate fill mode, the inner figure nested in the outer one stays unpainted, so
  // only the band between them is filled.
  auto ring = std::make_unique<GraphicsPath>(FillModeAlternate);
  ring->AddPath(ShapePath(r, radius, round).get(), FALSE);
  // The inner radius shrinks by the band's width so the band keeps an even thickness round the
  // corners. It is clamped at 0, so a band wider than the radius gives square inner corners.
  ring->AddPath(ShapePath(Inset(r, width), std::max(0.f, radius - width), round).get(), FALSE);
  return ring;
}

// A GDI+ brush painting a style's fill over r; null when there is nothing to paint.
std::unique_ptr<Gdiplus::Brush> MakeBrush(const Brush& fill, const Gdiplus::RectF& r, float opacity) {
  const std::vector<GradientStop>& stops = fill.Stops;
  // With no stops or an empty rectangle there is no brush, and DrawShape then skips the fill.
  if (stops.empty() || r.Width <= 0 || r.Height <= 0) return nullptr;
  if (stops.size() == 1) return std::make_unique<SolidBrush>(ToGdip(Faded(stops[0].Argb, opacity)));
  std::vector<Gdiplus::Color> colors;
  std::vector<REAL> positions;
  // GDI+ wants the stops to span 0 to 1: the end colours reach the ends.
  if (stops.front().Offset > 0) {
    colors.push_back(ToGdip(Faded(stops.front().Argb, opacity)));
    positions.push_back(0);
  }
  for (const GradientStop& stop : stops) {
    colors.push_back(ToGdip(Faded(stop.Argb, opacity)));
    // Offsets outside 0 to 1 are clamped into that range.
    positions.push_back(std::clamp(stop.Offset, 0.f, 1.f));
  }
  if (stops.back().Offset < 1) {
    colors.push_back(colors.back());
    positions.push_back(1);
  }
  auto brush = std::make_unique<LinearGradientBrush>(
      r, colors.front(), colors.back(), fill.Horizontal ? LinearGradientModeHorizontal : LinearGradientModeVertical);
  brush->SetInterpolationColors(colors.data(), positions.data(), static_cast<INT>(colors.size()));
  // Mirrored past its ends, so that no line of the far end's colour shows along the shape's edge.
  brush->SetWrapMode(WrapModeTileFlipXY);
  return brush;
}

}  // namespace

GdiplusSession::GdiplusSession() {
  GdiplusStartupInput input;
  // Throws if startup fails, so a session object never exists without GDI+.
  if (GdiplusStartup(&token_, &input, nullptr) != Ok) throw std::runtime_error("GDI+ is not available");
}

GdiplusSession::~GdiplusSession() { GdiplusShutdown(token_); }

Gdiplus::Color ToGdip(Color c) { return Gdiplus::Color(static_cast<ARGB>(c)); }

StringAlignment ToGdip(TextAlign a) {
  switch (a) {
    case TextAlign::Leading: return StringAlignmentNear;
    case TextAlign::Trailing: return StringAlignmentFar;
    // Center falls through to the same answer as any unlisted value.
    case TextAlign::Center: break;
  }
  return StringAlignmentCenter;
}

Color Faded(Color c, float opacity) {
  // Opacity is clamped to 0..1 first. For example, 0x80FF0000 at opacity 0.5 has alpha 128 × 0.5 =
  // 64, giving 0x40FF0000.
  const auto alpha = static_cast<Color>(std::lround(((c >> 24) & 0xFF) * std::clamp(opacity, 0.f, 1.f)));
  return (alpha << 24) | (c & 0x00FFFFFF);
}

// A negative amount grows the rectangle; DrawShadow uses this for its rim.
Gdiplus::RectF Inset(const Gdiplus::RectF& r, float by) {
  return Gdiplus::RectF(r.X + by, r.Y + by, r.Width - 2 * by, r.Height - 2 * by);
}

Gdiplus::RectF Inside(const Gdiplus::RectF& r, const Margins& m) {
  return Gdiplus::RectF(r.X + m.Left, r.Y + m.Top, r.Width - m.Left - m.Right, r.Height - m.Top - m.Bottom);
}

// The comparisons are strict, so rectangles that only touch along an edge do not overlap, and an
// empty rectangle overlaps nothing.
bool Overlaps(const Gdiplus::RectF& a, const Gdiplus::RectF& b) {
  return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

std::unique_ptr<GraphicsPath> ShapePath(const Gdiplus::RectF& r, float radius, bool round) {
  auto path = std::make_unique<GraphicsPath>();
  if (round) {
    path->AddEllipse(r);
    return path;
  }
  if (radius <= 0) {
    path->AddRectangle(r);
    return path;
  }
  // The corner diameter is limited by the shorter side. Radius 10 in a 30×12 rectangle gives d =
  // 12, so the short sides become full half-circles. The arcs run clockwise from the top-left
  // corner.
  const float d = std::min({radius * 2, r.Width, r.Height});
  path->AddArc(r.X, r.Y, d, d, 180, 90);
  path->AddArc(r.X + r.Width - d, r.Y, d, d, 270, 90);
  path->AddArc(r.X + r.Width - d, r.Y + r.Height - d, d, d, 0, 90);
  path->AddArc(r.X, r.Y + r.Height - d, d, d, 90, 90);
  path->CloseFigure();
  return path;
}

void DrawShape(Graphics& g, const Shape& shape, const Gdiplus::RectF& r, bool round, float opacity) {
  // An empty rectangle draws neither the fill nor the outline.
  if (r.Width <= 0 || r.Height <= 0) return;
  if (auto brush = MakeBrush(shape.Fill, r, opacity)) {
    auto path = ShapePath(r, shape.Radius, round);
    g.FillPath(brush.get(), path.get());
  }
  // An outline colour of 0 means no outline. Otherwise it is a band OutlineWidth wide inside r, so
  // the shape never grows past r.
  if (shape.Outline) {
    SolidBrush ink(ToGdip(Faded(shape.Outline, opacity)));
    auto ring = Ring(r, shape.Radius, round, shape.OutlineWidth);
    g.FillPath(&ink, ring.get());
  }
}

void DrawShadow(Graphics& g, const Shadow& shadow, const Gdiplus::RectF& r, float radius, bool round,
                float opacity) {
  // A shadow colour of 0 turns the shadow off.
  if (!shadow.Argb) return;
  const Gdiplus::RectF at(r.X + shadow.OffsetX, r.Y + shadow.OffsetY, r.Width, r.Height);
  auto core = ShapePath(at, radius, round);
  SolidBrush coreBrush(ToGdip(Faded(shadow.Argb, opacity)));
  g.FillPath(&coreBrush, core.get());
  // The rim is a band Rim wide, built from r grown by Rim on every side. Its corner radius grows
  // to match, so the band sits just outside the core. It is painted at half the core's opacity.
  auto rim = Ring(Inset(at, -shadow.Rim), radius + shadow.Rim, round, shadow.Rim);
  SolidBrush rimBrush(ToGdip(Faded(shadow.Argb, opacity / 2)));
  g.FillPath(&rimBrush, rim.get());
}

void DrawInnerGlow(Graphics& g, const Glow& glow, const Gdiplus::RectF& r, float radius) {
  if (!glow.Argb) return;
  // At least one ring. For example, Softness 0.5 gives 5 rings, each inset one pixel further, with
  // alpha scaled by Opacity × (1 − i/5)²: 1, 0.64, 0.36, 0.16 and 0.04.
  const int depth = std::max(1, static_cast<int>(std::lround(glow.Softness * 10)));
  for (int i = 0; i < depth; ++i) {
    const float falloff = 1 - static_cast<float>(i) / depth;
    SolidBrush ink(ToGdip(Faded(glow.Argb, glow.Opacity * falloff * falloff)));
    // round is false here, so the glow always follows a rounded rectangle, never an ellipse.
    auto ring = Ring(Inset(r, static_cast<float>(i)), std::max(0.f, radius - i), false, 1);
    g.FillPath(&ink, ring.get());
  }
}

void DrawTick(Graphics& g, const Gdiplus::RectF& box, Color ink) {
  // The tick is laid out on a 13-unit grid scaled from the box's width alone, and the width also
  // serves for the vertical axis.
  const float unit = box.Width / 13;
  Pen pen(ToGdip(ink), 1.75f * unit);
  pen.SetLineJoin(LineJoinRound);
  pen.SetStartCap(LineCapRound);
  pen.SetEndCap(LineCapRound);
  const PointF tick[] = {{box.X + 3.5f * unit, box.Y + 6.5f * unit},
                         {box.X + 5.5f * unit, box.Y + 9 * unit},
                         {box.X + 9.5f * unit, box.Y + 3.5f * unit}};
  g.DrawLines(&pen, tick, 3);
}

void SetTypographic(StringFormat& format) {
  format.SetFormatFlags(StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces |
                        StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip);
  format.SetTrimming(StringTrimmingNone);
}

void SetQuality(Graphics& g) {
  g.SetCompositingMode(CompositingModeSourceOver);
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  g.SetTextRenderingHint(TextRenderingHintAntiAlias);
  g.SetPixelOffsetMode(PixelOffsetModeHalf);
}

LockedPixels::LockedPixels(Bitmap& bitmap, ImageLockMode mode) : bitmap_(bitmap) {
  Gdiplus::Rect all(0, 0, static_cast<INT>(bitmap.GetWidth()), static_cast<INT>(bitmap.GetHeight()));
  // locked_ is true only if LockBits succeeded. The destructor unlocks only then, and callers
  // should test the object before using Row.
  locked_ = bitmap.LockBits(&all, mode, PixelFormat32bppPARGB, &data_) == Ok;
}

LockedPixels::~LockedPixels() {
  if (locked_) bitmap_.UnlockBits(&data_);
}

}  // namespace scene

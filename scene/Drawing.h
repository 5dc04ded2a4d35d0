#pragma once
// GDI+ drawing primitives for the scene's painters: the session, colour and rectangle conversions,
// the style book's shapes, shadows and glows, offscreen pictures and locked pixels.
#include <windows.h>
#include <objidl.h>  // PROPID and IStream, left out by WIN32_LEAN_AND_MEAN
#include <gdiplus.h>
#include <algorithm>
#include <memory>
#include "Styles.h"

namespace scene {

// GDI+ for the lifetime of its owner; every GDI+ object must be gone before it ends.
class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;

 private:
  ULONG_PTR token_ = 0;
};

Gdiplus::Color ToGdip(Color c);
Gdiplus::StringAlignment ToGdip(TextAlign a);
inline Gdiplus::RectF ToGdip(const RectF& r) { return Gdiplus::RectF(r.X, r.Y, r.Width, r.Height); }

// value, or fallback where value is 0 (a colour the style leaves unset).
inline Color Pick(Color value, Color fallback) { return value ? value : fallback; }
// The colour with its alpha scaled by opacity.
Color Faded(Color c, float opacity);

Gdiplus::RectF Inset(const Gdiplus::RectF& r, float by);
// r less the margins on each side.
Gdiplus::RectF Inside(const Gdiplus::RectF& r, const Margins& m);
bool Overlaps(const Gdiplus::RectF& a, const Gdiplus::RectF& b);

// A rounded rectangle (radius 0: square corners) or, with round, the ellipse within r.
std::unique_ptr<Gdiplus::GraphicsPath> ShapePath(const Gdiplus::RectF& r, float radius, bool round);
// Fills a shape over r and draws its outline just inside r.
void DrawShape(Gdiplus::Graphics& g, const Shape& shape, const Gdiplus::RectF& r, bool round, float opacity);
// A soft shadow: the shape at its offset, with a fainter rim around it.
void DrawShadow(Gdiplus::Graphics& g, const Shadow& shadow, const Gdiplus::RectF& r, float radius, bool round,
                float opacity);
// A glow along the inside of a rounded rectangle's edge, fading out towards its middle in rings of
// one pixel.
void DrawInnerGlow(Gdiplus::Graphics& g, const Glow& glow, const Gdiplus::RectF& r, float radius);
// The check box's tick, drawn for a box of any side.
void DrawTick(Gdiplus::Graphics& g, const Gdiplus::RectF& box, Color ink);

// Exact glyph advances, no padding: caret and selection positions line up with the drawn text.
void SetTypographic(Gdiplus::StringFormat& format);
// Anti-aliased shapes and text, pixel centres at half pixels, drawn over what is there.
void SetQuality(Gdiplus::Graphics& g);

// A transparent picture of the given size with what `paint` draws on it.
template <typename Paint>
std::unique_ptr<Gdiplus::Bitmap> Offscreen(int width, int height, Paint&& paint) {
  auto image = std::make_unique<Gdiplus::Bitmap>(std::max(width, 1), std::max(height, 1), PixelFormat32bppPARGB);
  {
    Gdiplus::Graphics g(image.get());
    SetQuality(g);
    g.Clear(Gdiplus::Color(0, 0, 0, 0));
    paint(g);
  }
  return image;
}

// A bitmap's premultiplied pixels, locked for as long as this lives.
class LockedPixels {
 public:
  LockedPixels(Gdiplus::Bitmap& bitmap, Gdiplus::ImageLockMode mode);
  ~LockedPixels();
  LockedPixels(const LockedPixels&) = delete;
  LockedPixels& operator=(const LockedPixels&) = delete;
  explicit operator bool() const { return locked_; }
  DWORD* Row(int y) const {
    return reinterpret_cast<DWORD*>(static_cast<BYTE*>(data_.Scan0) + static_cast<ptrdiff_t>(y) * data_.Stride);
  }

 private:
  Gdiplus::Bitmap& bitmap_;
  Gdiplus::BitmapData data_{};
  bool locked_ = false;
};

}  // namespace scene

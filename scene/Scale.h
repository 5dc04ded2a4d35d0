#pragma once
// The display scale: the scene lays out in the design's units (pixels at 96 DPI) and turns them into
// window pixels only here, when it draws and hit-tests, at its window's DPI.
#include <windows.h>
#include <algorithm>
#include "Dpi.h"
#include "Objects.h"

namespace scene {

class DisplayScale {
 public:
  explicit DisplayScale(UINT dpi = appkit::kDesignDpi) : dpi_(dpi ? dpi : appkit::kDesignDpi) {}
  UINT Dpi() const { return dpi_; }
  // Window pixels per design unit.
  float Factor() const { return static_cast<float>(dpi_) / appkit::kDesignDpi; }
  // A length that may fall between pixels: a radius, a font size.
  float Length(float design) const { return design * Factor(); }
  // A length or coordinate in whole pixels.
  int Pixels(float design) const { return appkit::ToDpi(design, dpi_); }
  // A line's width in whole pixels, never thinner than one.
  int Line(float design) const { return std::max(1, Pixels(design)); }
  // The window pixels a rectangle covers. Each edge is rounded on its own, so rectangles that meet
  // in the design still meet, and drawing and hit-testing agree on every pixel.
  RECT Pixels(const RectF& design) const {
    return RECT{Pixels(design.X), Pixels(design.Y), Pixels(design.X + design.Width), Pixels(design.Y + design.Height)};
  }

 private:
  UINT dpi_;
};

}  // namespace scene

#pragma once
// The layered window's pixels: a 32-bit premultiplied top-down DIB that GDI+ draws into, pushed to
// the window with per-pixel alpha. Pixels nothing is drawn on stay fully transparent.
#include <windows.h>
#include <objidl.h>  // PROPID and IStream, left out by WIN32_LEAN_AND_MEAN
#include <gdiplus.h>
#include <memory>
#include <utility>
#include <vector>
#include "Owned.h"

namespace scene {

// Needs a running GDI+ session for its whole life.
class LayeredSurface {
 public:
  LayeredSurface(HWND window, int width, int height);
  ~LayeredSurface();
  LayeredSurface(const LayeredSurface&) = delete;
  LayeredSurface& operator=(const LayeredSurface&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The pixels as a GDI+ bitmap to draw on.
  Gdiplus::Bitmap& Target() { return *target_; }
  // One row of the same pixels, premultiplied 0xAARRGGBB, to write directly (after GDI+ has flushed).
  DWORD* Row(int y) { return bits_ + static_cast<size_t>(y) * width_; }

  // Makes `pixels` (within the window) transparent to be drawn anew; the rest keeps the last frame.
  // A partial drawing keeps their old values aside, so that Show pushes only what really changed.
  void Clear(const RECT& pixels, bool partial);
  // Shows the drawing begun by Clear: the whole window, or for a partial drawing the pixels that
  // differ from before.
  void Show(const RECT& pixels, bool partial);

  // The drawn pixel at a client point: premultiplied 0xAARRGGBB, 0 outside the window.
  DWORD PixelAt(int x, int y) const;

 private:
  // Pixel runs [left, right) of one row where something is painted.
  using Runs = std::vector<std::pair<int, int>>;

  // The bounds of the pixels in `area` that differ from the old ones kept by Clear; empty when none does.
  RECT ChangedWithin(const RECT& area) const;
  void UpdateWindowShape(int top, int bottom);

  HWND window_;
  int width_, height_;
  appkit::GdiObject dib_;
  appkit::MemoryDC dc_;
  DWORD* bits_ = nullptr;
  std::unique_ptr<Gdiplus::Bitmap> target_;
  std::vector<DWORD> before_;  // the old pixels of a partial drawing, row by row
  std::vector<Runs> shape_;    // the painted pixels by row, as last given to the window region
  bool shapeSet_ = false;
};

}  // namespace scene

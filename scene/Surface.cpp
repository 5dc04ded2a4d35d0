#include "Surface.h"
#include <algorithm>
#include <stdexcept>

namespace scene {

LayeredSurface::LayeredSurface(HWND window, int width, int height)
    : window_(window), width_(width), height_(height) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dib_.reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  dc_.reset(CreateCompatibleDC(nullptr));
  if (!dib_ || !dc_) throw std::runtime_error("cannot create the window's drawing surface");
  bits_ = static_cast<DWORD*>(bits);
  SelectObject(dc_.get(), dib_.get());
  target_ = std::make_unique<Gdiplus::Bitmap>(width, height, width * 4, PixelFormat32bppPARGB,
                                              static_cast<BYTE*>(bits));
}

LayeredSurface::~LayeredSurface() = default;

void LayeredSurface::Clear(const RECT& pixels, bool partial) {
  GdiFlush();
  before_.clear();
  for (int y = pixels.top; y < pixels.bottom; ++y) {
    DWORD* row = bits_ + static_cast<size_t>(y) * width_;
    if (partial) before_.insert(before_.end(), row + pixels.left, row + pixels.right);
    std::fill(row + pixels.left, row + pixels.right, 0);
  }
}

void LayeredSurface::Show(const RECT& drawn, bool partial) {
  RECT pixels = drawn;
  if (partial) {
    pixels = ChangedWithin(drawn);
    if (IsRectEmpty(&pixels)) return;
  }
  POINT source{0, 0};
  SIZE size{width_, height_};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Only the changed rectangle travels to the screen.
  const UPDATELAYEREDWINDOWINFO info{sizeof info, nullptr, nullptr, &size, dc_.get(), &source, 0,
                                     &blend, ULW_ALPHA, partial ? &pixels : nullptr};
  UpdateLayeredWindowIndirect(window_, &info);
  UpdateWindowShape(pixels.top, pixels.bottom);
}

RECT LayeredSurface::ChangedWithin(const RECT& area) const {
  RECT changed{area.right, area.bottom, area.left, area.top};
  const int width = area.right - area.left;
  for (int y = area.top; y < area.bottom; ++y) {
    const DWORD* now = bits_ + static_cast<size_t>(y) * width_ + area.left;
    const DWORD* was = before_.data() + static_cast<size_t>(y - area.top) * width;
    for (int x = 0; x < width; ++x) {
      if (now[x] == was[x]) continue;
      changed.left = std::min(changed.left, static_cast<LONG>(area.left + x));
      changed.right = std::max(changed.right, static_cast<LONG>(area.left + x + 1));
      changed.top = std::min(changed.top, static_cast<LONG>(y));
      changed.bottom = std::max(changed.bottom, static_cast<LONG>(y + 1));
    }
  }
  return changed;
}

// Windows lets the mouse through a layered window wherever its alpha is 0, but Wine hit-tests such a
// window by its rectangle. A window region of exactly the painted pixels gives the same result on
// both; on Windows it removes nothing that was visible or clickable. Only the rows drawn anew are
// looked at, and the region is replaced only when they changed.
void LayeredSurface::UpdateWindowShape(int top, int bottom) {
  bool changed = !shapeSet_;
  if (!shapeSet_) {
    shape_.assign(static_cast<size_t>(height_), {});
    top = 0;
    bottom = height_;
  }
  for (int y = top; y < bottom; ++y) {
    const DWORD* row = bits_ + static_cast<size_t>(y) * width_;
    Runs runs;
    for (int x = 0; x < width_;) {
      if (!(row[x] >> 24)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width_ && (row[x] >> 24)) ++x;
      runs.emplace_back(start, x);
    }
    if (runs != shape_[static_cast<size_t>(y)]) {
      shape_[static_cast<size_t>(y)] = std::move(runs);
      changed = true;
    }
  }
  if (!changed) return;
  std::vector<RECT> rects;
  for (int y = 0; y < height_; ++y)
    for (const auto& [left, right] : shape_[static_cast<size_t>(y)]) rects.push_back(RECT{left, y, right, y + 1});
  std::vector<BYTE> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
  rgn->rdh = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()),
                           static_cast<DWORD>(rects.size() * sizeof(RECT)), RECT{0, 0, width_, height_}};
  std::copy(rects.begin(), rects.end(), reinterpret_cast<RECT*>(rgn->Buffer));
  appkit::GdiObject region(ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), rgn));
  // On success the window owns the region; otherwise every row is looked at again next time.
  shapeSet_ = region && SetWindowRgn(window_, static_cast<HRGN>(region.get()), TRUE);
  if (shapeSet_) region.release();
}

DWORD LayeredSurface::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return bits_[static_cast<size_t>(y) * width_ + x];
}

}  // namespace scene

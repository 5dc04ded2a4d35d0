#pragma once
// Draws a scene with GDI+ into a 32-bit premultiplied top-down DIB and pushes it to the layered
// window with per-pixel alpha. Untouched pixels stay fully transparent.
#include <windows.h>
#include <objidl.h>  // PROPID and IStream, left out by WIN32_LEAN_AND_MEAN
#include <gdiplus.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "Owned.h"
#include "Scene.h"

namespace scene {

// GDI+ for the renderer's lifetime.
class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;

 private:
  ULONG_PTR token_ = 0;
};

class Renderer {
 public:
  Renderer(HWND window, int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the scene as it is at `now` (the scene's clock) and shows it: everything, or only `area`
  // (window pixels), where the rest of the window keeps what it shows.
  void Paint(const TvxScene& scene, const RECT* area, double now);
  BYTE AlphaAt(int x, int y) const;
  // The drawn pixel at a client point: premultiplied 0xAARRGGBB, 0 outside the window.
  DWORD PixelAt(int x, int y) const;
  // The caret position nearest to x, in the box's own coordinates.
  int CaretIndexAt(const TvxTextBox& box, float x);

 private:
  // Pixel runs [left, right) of one row where something is painted.
  using Runs = std::vector<std::pair<int, int>>;

  // The bounds of the pixels in `area` that differ from `before` (its old pixels, row by row); empty
  // when none does.
  RECT ChangedWithin(const RECT& area, const std::vector<DWORD>& before) const;
  void UpdateWindowShape(int top, int bottom);
  void Draw(Gdiplus::Graphics& g, const TvxScene& scene, const TvxObject& o, float originX, float originY);
  void DrawCaption(Gdiplus::Graphics& g, const TvxTextControl& t, const Gdiplus::RectF& r, Color color);
  void DrawButton(Gdiplus::Graphics& g, const TvxScene& scene, const TvxButton& b, const Gdiplus::RectF& r);
  void DrawCheck(Gdiplus::Graphics& g, const TvxScene& scene, const TvxTextControl& c, bool checked,
                 const Gdiplus::RectF& r);
  void DrawTextBox(Gdiplus::Graphics& g, const TvxScene& scene, const TvxTextBox& box, const Gdiplus::RectF& r);
  void DrawProgressBar(Gdiplus::Graphics& g, const TvxScene& scene, const TvxProgressBar& bar,
                       const Gdiplus::RectF& r);
  void DrawPicture(Gdiplus::Graphics& g, const std::string& name, WrapMode wrap, const Gdiplus::RectF& r);

  // A picture from the program's RCDATA resources by name; null when there is none.
  Gdiplus::Bitmap* Picture(const std::string& name);
  // The picture repeated at its own size over width x height, made once.
  Gdiplus::Bitmap* Tiled(const std::string& name, Gdiplus::Bitmap& picture, int width, int height);
  Gdiplus::Font* FontFor(const FontSpec& spec);
  // Width of the first `count` characters of the box's text.
  float TextWidth(const TvxTextBox& box, int count);

  GdiplusSession session_;
  HWND window_;
  int width_, height_;
  appkit::GdiObject dib_;
  appkit::MemoryDC dc_;
  DWORD* bits_ = nullptr;
  std::unique_ptr<Gdiplus::Bitmap> target_;
  std::map<std::string, std::unique_ptr<Gdiplus::Bitmap>> pictures_;
  std::map<std::string, std::unique_ptr<Gdiplus::Bitmap>> tiled_;
  // A progress bar's track and indicator as last drawn, and its highlight band.
  struct BarImage {
    float Share;
    int Width, Height;
    std::unique_ptr<Gdiplus::Bitmap> Image;
  };
  std::map<const TvxProgressBar*, BarImage> bars_, bands_;
  std::map<std::string, std::unique_ptr<Gdiplus::FontFamily>> families_;
  std::map<std::string, std::unique_ptr<Gdiplus::Font>> fonts_;
  std::map<const TvxTextBox*, float> scroll_;  // horizontal scroll keeping the caret in view
  // The painting in progress: what is drawn anew, and the scene's clock.
  Gdiplus::RectF area_;
  double now_ = 0;
  std::vector<Runs> shape_;  // the painted pixels by row, as last given to the window region
  bool shapeSet_ = false;
};

}  // namespace scene

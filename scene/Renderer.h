#pragma once
// Draws a scene into its layered window at a display scale: every visible object that reaches the
// area being drawn paints itself over its bounds in window pixels, parents before children, onto the
// window's surface, which then shows what changed.
#include <windows.h>
#include <string>
#include "Assets.h"
#include "Drawing.h"
#include "Scale.h"
#include "Scene.h"
#include "Surface.h"

namespace scene {

class Renderer {
 public:
  // width x height window pixels.
  Renderer(HWND window, int width, int height, const DisplayScale& scale);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the scene as it is at `now` (the scene's clock) and shows it: everything, or only `area`
  // (window pixels), where the rest of the window keeps what it shows.
  void Paint(TvxScene& scene, const RECT* area, double now);
  BYTE AlphaAt(int x, int y) const { return static_cast<BYTE>(PixelAt(x, y) >> 24); }
  // The drawn pixel at a client point: premultiplied 0xAARRGGBB, 0 outside the window.
  DWORD PixelAt(int x, int y) const { return surface_.PixelAt(x, y); }
  // Width of the first `count` characters of text in font, as drawn, in window pixels.
  float TextWidth(const FontSpec& font, const std::wstring& text, int count) {
    return assets_.TextWidth(font, text, count);
  }

 private:
  // origin: where the parent lies, in design units.
  void Draw(Canvas& canvas, TvxObject& o, float originX, float originY);

  const DisplayScale scale_;
  // Declared in the order they must start; they end the other way round, GDI+ last.
  GdiplusSession session_;
  LayeredSurface surface_;
  Assets assets_;
};

}  // namespace scene

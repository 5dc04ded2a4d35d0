#pragma once
// Draws a scene into its layered window: every visible object that reaches the area being drawn
// paints itself, parents before children, onto the window's surface, which then shows what changed.
#include <windows.h>
#include <string>
#include "Assets.h"
#include "Drawing.h"
#include "Scene.h"
#include "Surface.h"

namespace scene {

class Renderer {
 public:
  Renderer(HWND window, int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the scene as it is at `now` (the scene's clock) and shows it: everything, or only `area`
  // (window pixels), where the rest of the window keeps what it shows.
  void Paint(TvxScene& scene, const RECT* area, double now);
  BYTE AlphaAt(int x, int y) const { return static_cast<BYTE>(PixelAt(x, y) >> 24); }
  // The drawn pixel at a client point: premultiplied 0xAARRGGBB, 0 outside the window.
  DWORD PixelAt(int x, int y) const { return surface_.PixelAt(x, y); }
  // Width of the first `count` characters of text in font, as drawn.
  float TextWidth(const FontSpec& font, const std::wstring& text, int count) {
    return assets_.TextWidth(font, text, count);
  }

 private:
  void Draw(Canvas& canvas, TvxObject& o, float originX, float originY);

  // Declared in the order they must start; they end the other way round, GDI+ last.
  GdiplusSession session_;
  LayeredSurface surface_;
  Assets assets_;
};

}  // namespace scene

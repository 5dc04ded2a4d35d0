#pragma once
// What an object paints itself with (TvxObject::Paint): GDI+ clipped to the area drawn anew, the
// scene's style book and interaction state, the display scale, the clock, and the asset caches.
// Painters work in window pixels: the rectangle they get is already scaled, and so are the styles,
// fonts and pictures they get here; their own design lengths they scale with Scale.
#include "Assets.h"
#include "Drawing.h"
#include "Scale.h"
#include "Scene.h"
#include "Surface.h"

namespace scene {

struct Canvas {
  Gdiplus::Graphics& G;
  const TvxScene& Scene;
  Assets& Cache;
  LayeredSurface& Pixels;  // what G draws on
  DisplayScale Scale;
  Gdiplus::RectF Area;  // what is drawn anew, in window pixels
  double Now;           // the scene's clock for this frame

  // The object's style from the scene's style book, or the plain look where it has none, at the
  // display scale.
  Style StyleFor(const TvxObject& o) const;
  // A resource picture at the display scale fitted into r (centred, aspect kept) or tiled over it; a
  // missing picture draws nothing. G's clip must be Area, as the renderer sets it.
  void DrawPicture(const std::string& name, WrapMode wrap, const Gdiplus::RectF& r);
  // A control's caption on one line, aligned in r as the control says.
  void DrawCaption(const TvxTextControl& t, const Gdiplus::RectF& r, Color color);

 private:
  void CopyTiles(Gdiplus::Bitmap& picture, const Gdiplus::RectF& r, const Gdiplus::RectF& part);
};

}  // namespace scene

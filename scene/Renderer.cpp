#include "Renderer.h"
#include "Canvas.h"

namespace scene {
namespace {

constexpr float kTextBleed = 4;  // how far a line of text may reach above or below its box

// Whether what an object draws of its own can reach the area being drawn (both in window pixels). A
// line of text is never broken or cut and may run past its box sideways, so for text only the rows
// count.
bool Reaches(const TvxObject& o, const Gdiplus::RectF& r, const Canvas& canvas) {
  const Gdiplus::RectF& area = canvas.Area;
  if (dynamic_cast<const TvxTextControl*>(&o)) {
    const float bleed = canvas.Scale.Length(kTextBleed);
    return r.Y - bleed < area.Y + area.Height && area.Y < r.Y + r.Height + bleed;
  }
  return Overlaps(r, area);
}

}  // namespace

Renderer::Renderer(HWND window, int width, int height, const DisplayScale& scale)
    : scale_(scale), surface_(window, width, height), assets_(surface_.Target(), scale) {}

Renderer::~Renderer() = default;

void Renderer::Paint(TvxScene& scene, const RECT* area, double now) {
  RECT pixels{0, 0, surface_.Width(), surface_.Height()};
  if (area) IntersectRect(&pixels, &pixels, area);
  if (IsRectEmpty(&pixels)) return;
  const bool partial = area != nullptr;
  surface_.Clear(pixels, partial);
  {
    Gdiplus::Graphics g(&surface_.Target());
    SetQuality(g);
    Canvas canvas{g, scene, assets_, scale_,
                  Gdiplus::RectF(static_cast<Gdiplus::REAL>(pixels.left), static_cast<Gdiplus::REAL>(pixels.top),
                                 static_cast<Gdiplus::REAL>(pixels.right - pixels.left),
                                 static_cast<Gdiplus::REAL>(pixels.bottom - pixels.top)),
                  now};
    g.SetClip(canvas.Area);
    for (int i = 0; i < scene.RootCount(); ++i) Draw(canvas, *scene.Root(i), 0, 0);
  }
  surface_.Show(pixels, partial);
}

void Renderer::Draw(Canvas& canvas, TvxObject& o, float originX, float originY) {
  if (!o.Visible()) return;
  const RectF design{originX + o.Bounds().X, originY + o.Bounds().Y, o.Bounds().Width, o.Bounds().Height};
  const RECT px = scale_.Pixels(design);
  const RectF r{static_cast<float>(px.left), static_cast<float>(px.top), static_cast<float>(px.right - px.left),
                static_cast<float>(px.bottom - px.top)};
  if (Reaches(o, ToGdip(r), canvas)) o.Paint(canvas, r);
  for (int i = 0; i < o.ChildrenCount(); ++i) Draw(canvas, *o.Children(i), design.X, design.Y);
}

}  // namespace scene

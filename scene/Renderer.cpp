#include "Renderer.h"
#include "Canvas.h"

namespace scene {
namespace {

constexpr float kTextBleed = 4;  // how far a line of text may reach above or below its box

// Whether what an object draws of its own can reach the area being drawn. A line of text is never
// broken or cut and may run past its box sideways, so for text only the rows count.
bool Reaches(const TvxObject& o, const Gdiplus::RectF& r, const Gdiplus::RectF& area) {
  if (dynamic_cast<const TvxTextControl*>(&o))
    return r.Y - kTextBleed < area.Y + area.Height && area.Y < r.Y + r.Height + kTextBleed;
  return Overlaps(r, area);
}

}  // namespace

Renderer::Renderer(HWND window, int width, int height)
    : surface_(window, width, height), assets_(surface_.Target()) {}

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
    Canvas canvas{g, scene, assets_,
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
  const RectF r{originX + o.Bounds().X, originY + o.Bounds().Y, o.Bounds().Width, o.Bounds().Height};
  if (Reaches(o, ToGdip(r), canvas.Area)) o.Paint(canvas, r);
  for (int i = 0; i < o.ChildrenCount(); ++i) Draw(canvas, *o.Children(i), r.X, r.Y);
}

}  // namespace scene

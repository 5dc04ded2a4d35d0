#include "Renderer.h"
#include <cmath>
#include <vector>
#include "Canvas.h"

namespace scene {
namespace {

constexpr float kTextBleed = 4;  // how far a line of text may reach above or below its box
constexpr Color kFocusCue = 0xFF202020;

// Whether what an object draws of its own can reach the area being drawn. A line of text is never
// broken or cut and may run past its box sideways, so for text only the rows count.
bool Reaches(const TvxObject& o, const Gdiplus::RectF& r, const Gdiplus::RectF& area) {
  if (dynamic_cast<const TvxTextControl*>(&o))
    return r.Y - kTextBleed < area.Y + area.Height && area.Y < r.Y + r.Height + kTextBleed;
  return Overlaps(r, area);
}

// The focus cue: a dotted outline inside the bounds of the object that holds the keyboard, once the
// keyboard has been used. The text box shows its caret instead.
void DrawFocusCue(Canvas& c) {
  const Interaction& st = c.Scene.State();
  const TvxObject* focused = st.Focused;
  if (!st.FocusCues || !focused || !focused->CanFocus() || focused->ObjectKind() == Kind::TextBox) return;
  const float inset = focused->ObjectKind() == Kind::Button ? 3 : focused->ObjectKind() == Kind::BitmapStateButton ? 2 : 0;
  const RectF b = focused->AbsoluteRect();
  // Every other pixel round the edge, each dot filled as a whole pixel, as fills fall.
  const int left = static_cast<int>(std::lround(b.X + inset)), top = static_cast<int>(std::lround(b.Y + inset));
  const int right = static_cast<int>(std::lround(b.X + b.Width - inset)) - 1;
  const int bottom = static_cast<int>(std::lround(b.Y + b.Height - inset)) - 1;
  if (right <= left || bottom <= top) return;
  std::vector<Gdiplus::RectF> dots;
  auto dot = [&dots](int x, int y) { dots.emplace_back(static_cast<float>(x), static_cast<float>(y), 1.f, 1.f); };
  for (int x = left; x <= right; x += 2) {
    dot(x, top);
    dot(x, bottom);
  }
  for (int y = top + 2; y < bottom; y += 2) {
    dot(left, y);
    dot(right, y);
  }
  Gdiplus::SolidBrush ink(ToGdip(kFocusCue));
  c.G.FillRectangles(&ink, dots.data(), static_cast<INT>(dots.size()));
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
    DrawFocusCue(canvas);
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

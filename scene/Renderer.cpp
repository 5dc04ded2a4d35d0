#include "Renderer.h"
#include <vector>
#include "Canvas.h"

namespace scene {
namespace {

constexpr float kTextBleed = 4;  // how far a line of text may reach above or below its box
constexpr Color kFocusCue = 0xFF202020;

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

// The focus cue: a dotted outline inside the bounds of the object that holds the keyboard, once the
// keyboard has been used. The text box shows its caret instead.
void DrawFocusCue(Canvas& c) {
  const Interaction& st = c.Scene.State();
  const TvxObject* focused = st.Focused;
  if (!st.FocusCues || !focused || !focused->CanFocus() || focused->ObjectKind() == Kind::TextBox) return;
  const float inset = focused->ObjectKind() == Kind::Button ? 3 : focused->ObjectKind() == Kind::BitmapStateButton ? 2 : 0;
  const RectF b = focused->AbsoluteRect();
  const RECT box = c.Scene.ToDevice(RectF{b.X + inset, b.Y + inset, b.Width - 2 * inset, b.Height - 2 * inset});
  // Every other dot round the edge, each dot a square of whole pixels (one at 96 DPI), as fills fall.
  const int size = c.Scale.Line(1);
  const int left = box.left, top = box.top, right = box.right - size, bottom = box.bottom - size;
  if (right <= left || bottom <= top) return;
  std::vector<Gdiplus::RectF> dots;
  auto dot = [&dots, size](int x, int y) {
    dots.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(size), static_cast<float>(size));
  };
  for (int x = left; x <= right; x += 2 * size) {
    dot(x, top);
    dot(x, bottom);
  }
  for (int y = top + 2 * size; y < bottom; y += 2 * size) {
    dot(left, y);
    dot(right, y);
  }
  Gdiplus::SolidBrush ink(ToGdip(kFocusCue));
  c.G.FillRectangles(&ink, dots.data(), static_cast<INT>(dots.size()));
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
    Canvas canvas{g, scene, assets_, surface_, scale_,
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
  const RectF design{originX + o.Bounds().X, originY + o.Bounds().Y, o.Bounds().Width, o.Bounds().Height};
  const RECT px = scale_.Pixels(design);
  const RectF r{static_cast<float>(px.left), static_cast<float>(px.top), static_cast<float>(px.right - px.left),
                static_cast<float>(px.bottom - px.top)};
  if (Reaches(o, ToGdip(r), canvas)) o.Paint(canvas, r);
  for (int i = 0; i < o.ChildrenCount(); ++i) Draw(canvas, *o.Children(i), design.X, design.Y);
}

}  // namespace scene

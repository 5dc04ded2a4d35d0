#include "Canvas.h"
#include <algorithm>
#include <cmath>
#include "Ansi.h"

using namespace Gdiplus;

namespace scene {
namespace {

// The look of controls in a scene without a style book.
const Style& PlainStyle() {
  static const Style plain = [] {
    Style s;
    s.Box = {.Fill = {{{0xFFE1E1E1, 0}}}, .Outline = 0xFF525252};
    s.BoxSize = 13;
    s.Mark = 0xFF111111;
    s.MarkSize = 5;
    s.Indicator = {.Fill = {{{0xFFA0A7B1, 0}}}};
    s.IndicatorMargin = {1, 1, 1, 1};
    return s;
  }();
  return plain;
}

}  // namespace

Style Canvas::StyleFor(const TvxObject& o) const {
  const Style* style = Scene.StyleOf(o);
  return ScaledStyle(style ? *style : PlainStyle(), Scale);
}

// An opaque tiling hides whatever lies beneath, so its pixels go straight into the window's: cheaper
// under Wine than any GDI+ drawing of a large area (35-45 ms a frame for the body's fill), and no
// tiled copy of the window's size is kept. r and part (within r and Area) lie on whole pixels.
void Canvas::CopyTiles(Bitmap& picture, const Gdiplus::RectF& r, const Gdiplus::RectF& part) {
  const int pw = static_cast<int>(picture.GetWidth()), ph = static_cast<int>(picture.GetHeight());
  const LockedPixels from(picture, ImageLockModeRead);
  if (!from || pw <= 0 || ph <= 0) return;
  auto whole = [](float v) { return static_cast<int>(std::lround(v)); };
  const int originX = whole(r.X), originY = whole(r.Y);
  const int left = std::max(whole(part.X), 0), right = std::min(whole(part.X + part.Width), Pixels.Width());
  const int top = std::max(whole(part.Y), 0), bottom = std::min(whole(part.Y + part.Height), Pixels.Height());
  G.Flush(FlushIntentionSync);
  for (int y = top; y < bottom; ++y) {
    const DWORD* src = from.Row((y - originY) % ph);
    DWORD* dst = Pixels.Row(y);
    for (int x = left; x < right; ++x) dst[x] = src[(x - originX) % pw];
  }
}

void Canvas::DrawPicture(const std::string& name, WrapMode wrap, const Gdiplus::RectF& r) {
  Bitmap* picture = name.empty() ? nullptr : Cache.Picture(name);
  if (!picture) return;
  const float pw = static_cast<float>(picture->GetWidth()), ph = static_cast<float>(picture->GetHeight());
  if (wrap == WrapMode::Tile) {
    // Only the part within the area being drawn is copied, from the tiling made once.
    Gdiplus::RectF part;
    if (!Gdiplus::RectF::Intersect(part, r, Area)) return;
    if (Cache.Opaque(name)) {
      CopyTiles(*picture, r, part);
      return;
    }
    if (Bitmap* tiled =
            Cache.Tiled(name, *picture, static_cast<int>(std::ceil(r.Width)), static_cast<int>(std::ceil(r.Height))))
      G.DrawImage(tiled, part, part.X - r.X, part.Y - r.Y, part.Width, part.Height, UnitPixel);
    return;
  }
  // A picture that fits its box at its own size, filling it one way, is drawn at that size, pixel for
  // pixel at whole pixels. A picture made for the scale and its box, both rounded to whole pixels on
  // their own, may differ by a pixel: it is neither stretched nor shrunk for that, so it stays sharp,
  // and a pixel more than its box is cut off, so it stays within it.
  if (pw <= r.Width + 1 && ph <= r.Height + 1 && (pw >= r.Width - 1 || ph >= r.Height - 1)) {
    auto at = [](float start, float room, float size) {
      return static_cast<INT>(std::floor(start + (room - size) / 2 + 0.5f));
    };
    const Gdiplus::Rect to(at(r.X, r.Width, pw), at(r.Y, r.Height, ph), static_cast<INT>(pw), static_cast<INT>(ph));
    if (pw <= r.Width && ph <= r.Height) {
      G.DrawImage(picture, to);
      return;
    }
    const GraphicsState saved = G.Save();
    G.SetClip(r, CombineModeIntersect);
    G.DrawImage(picture, to);
    G.Restore(saved);
    return;
  }
  const float fit = std::min(r.Width / pw, r.Height / ph);
  const float w = pw * fit, h = ph * fit;
  G.DrawImage(picture, Gdiplus::RectF(r.X + (r.Width - w) / 2, r.Y + (r.Height - h) / 2, w, h));
}

void Canvas::DrawCaption(const TvxTextControl& t, const Gdiplus::RectF& r, Color color) {
  if (t.Text().empty()) return;
  const std::wstring text = appkit::AnsiToWide(t.Text());
  StringFormat format;
  format.SetAlignment(ToGdip(t.HorzAlign));
  format.SetLineAlignment(ToGdip(t.VertAlign));
  format.SetFormatFlags(StringFormatFlagsNoWrap | StringFormatFlagsNoClip);
  format.SetTrimming(StringTrimmingNone);
  SolidBrush brush(ToGdip(color));
  // One line, shown whole even when wider than its box. The box is widened on the side the text
  // grows to, because Wine's GDI+ cuts a line at the box's edge despite NoWrap and NoClip, and lays
  // out simulated bold (宋体 has no bold face) about 4 pixels wider per character than GDI does.
  constexpr float kSpare = 4000;
  Gdiplus::RectF line = r;
  line.Width += kSpare;
  if (t.HorzAlign == TextAlign::Center) line.X -= kSpare / 2;
  if (t.HorzAlign == TextAlign::Trailing) line.X -= kSpare;
  G.DrawString(text.c_str(), static_cast<INT>(text.size()), Cache.FontFor(t.Font), line, &format, &brush);
}

}  // namespace scene

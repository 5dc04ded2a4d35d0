#include "Canvas.h"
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

void Canvas::DrawPicture(const std::string& name, WrapMode wrap, const Gdiplus::RectF& r) {
  Bitmap* picture = name.empty() ? nullptr : Cache.Picture(name);
  if (!picture) return;
  const float pw = static_cast<float>(picture->GetWidth()), ph = static_cast<float>(picture->GetHeight());
  if (wrap == WrapMode::Tile) {
    // Only the part within the area being drawn is copied, from the tiling made once.
    Gdiplus::RectF part;
    if (!Gdiplus::RectF::Intersect(part, r, Area)) return;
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

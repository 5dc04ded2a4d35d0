// Each kind's look: what it paints of its own over its bounds, before its children.
#include <cmath>
#include "Canvas.h"

using namespace Gdiplus;

namespace scene {
namespace {

// The stock controls' looks where the style book says nothing else.
constexpr float kDisabledOpacity = 0.5f;
constexpr Color kDisabledText = 0xFF8D8D8D;
constexpr Color kHotSheen = 0x48FFFFFF;  // over the face of a button under the mouse, inside its outline
constexpr float kCaptionGap = 4;         // between a check box's box and its caption
constexpr float kCaretWidth = 1;

// A check box or a radio button: the box at the left, its mark, and the caption after it.
void PaintCheck(Canvas& c, const TvxTextControl& control, bool checked, const Gdiplus::RectF& r) {
  const Style s = c.StyleFor(control);
  const bool enabled = control.AbsoluteEnabled();
  const float opacity = enabled ? 1 : kDisabledOpacity;
  const float side = s.BoxSize > 0 ? s.BoxSize : std::min(r.Width, r.Height);
  const Gdiplus::RectF box(r.X, r.Y + std::floor((r.Height - side) / 2), side, side);
  DrawShadow(c.G, s.BoxShadow, box, s.Box.Radius, s.Round, opacity);
  DrawShape(c.G, s.Box, box, s.Round, opacity);
  // The mark fades in and out by the style's animations; without them it follows the state at once.
  const float mark = control.AnimatedValue("Mark.Opacity", c.Now, checked ? 1.f : 0.f) * opacity;
  if (s.Mark && mark > 0) {
    const Color ink = Faded(s.Mark, mark);
    if (s.Round) {
      SolidBrush dot(ToGdip(ink));
      const float at = (side - s.MarkSize) / 2;
      c.G.FillEllipse(&dot, Gdiplus::RectF(box.X + at, box.Y + at, s.MarkSize, s.MarkSize));
    } else {
      DrawTick(c.G, box, ink);
    }
  }
  const float gap = static_cast<float>(c.Scale.Pixels(kCaptionGap));
  const Gdiplus::RectF caption(box.X + side + gap, r.Y, std::max(0.f, r.Width - side - gap), r.Height);
  c.DrawCaption(control, caption, enabled ? Pick(s.Text, control.TextColor) : kDisabledText);
}

}  // namespace

void TvxBackground::Paint(Canvas& c, const RectF& at) {
  if (Fill) DrawShape(c.G, Shape{.Fill = {{{Fill, 0}}}}, ToGdip(at), false, 1);
}

void TvxRectangle::Paint(Canvas& c, const RectF& at) {
  const Gdiplus::RectF r = ToGdip(at);
  if (!FillPicture.empty() && c.Cache.Picture(FillPicture))
    c.DrawPicture(FillPicture, FillWrap, r);
  else if (Fill)
    DrawShape(c.G, Shape{.Fill = {{{Fill, 0}}}}, r, false, 1);
  if (Stroke) DrawShape(c.G, Shape{.Outline = Stroke}, r, false, 1);
}

void TvxImage::Paint(Canvas& c, const RectF& at) { c.DrawPicture(Picture, Wrap, ToGdip(at)); }

void TvxText::Paint(Canvas& c, const RectF& at) { c.DrawCaption(*this, ToGdip(at), TextColor); }

void TvxButton::Paint(Canvas& c, const RectF& at) {
  const Gdiplus::RectF r = ToGdip(at);
  const Style s = c.StyleFor(*this);
  const Interaction& st = c.Scene.State();
  const bool enabled = AbsoluteEnabled();
  const bool pressed = enabled && st.Pressed == this && st.PressedInside;
  const bool hot = enabled && st.Hot == this && !st.Pressed;
  DrawShape(c.G, s.Box, r, false, enabled ? 1 : kDisabledOpacity);
  if (hot) {
    SolidBrush sheen(ToGdip(kHotSheen));
    const float outline = s.Box.OutlineWidth;
    auto face = ShapePath(Inset(r, outline), std::max(0.f, s.Box.Radius - outline), false);
    c.G.FillPath(&sheen, face.get());
  }
  if (pressed) DrawInnerGlow(c.G, s.PressedGlow, r, s.Box.Radius);
  c.DrawCaption(*this, Inside(r, s.Content), enabled ? Pick(s.Text, TextColor) : kDisabledText);
}

void TvxBitmapStateButton::Paint(Canvas& c, const RectF& at) {
  const Interaction& st = c.Scene.State();
  const std::string& picture = (st.Pressed == this && st.PressedInside) ? PressedPicture
                               : st.Hot == this                         ? HotPicture
                                                                        : NormalPicture;
  c.DrawPicture(picture.empty() ? NormalPicture : picture, WrapMode::Fit, ToGdip(at));
}

void TvxCheckBox::Paint(Canvas& c, const RectF& at) { PaintCheck(c, *this, IsChecked(), ToGdip(at)); }

void TvxRadioButton::Paint(Canvas& c, const RectF& at) { PaintCheck(c, *this, IsChecked(), ToGdip(at)); }

void TvxTextBox::Paint(Canvas& c, const RectF& at) {
  const Gdiplus::RectF r = ToGdip(at);
  const Style s = c.StyleFor(*this);
  DrawShape(c.G, s.Box, r, false, 1);
  const Gdiplus::RectF inner = Inside(r, s.Content);
  auto widthOf = [&](int count) { return c.Cache.TextWidth(Font, Text(), count); };
  // The text starts at the style's inset, scrolled just far enough to show the caret.
  textLeft_ = s.Content.Left;
  const float caretX = widthOf(CaretPosition());
  if (caretX - scroll_ > inner.Width - 1) scroll_ = caretX - inner.Width + 1;
  if (caretX < scroll_) scroll_ = caretX;

  const GraphicsState saved = c.G.Save();
  c.G.SetClip(inner, CombineModeIntersect);
  const float x0 = inner.X - scroll_;
  const bool focused = c.Scene.State().Focused == this;
  const Color ink = Pick(s.Text, 0xFF000000);
  if (focused && SelLength() > 0) {
    const float a = widthOf(SelStart()), b = widthOf(SelStart() + SelLength());
    SolidBrush sel(ToGdip(Pick(s.Selection, 0x80879BB1)));
    c.G.FillRectangle(&sel, Gdiplus::RectF(x0 + a, inner.Y, b - a, inner.Height));
  }
  if (!Text().empty()) {
    StringFormat format;
    SetTypographic(format);
    format.SetLineAlignment(StringAlignmentCenter);
    SolidBrush brush(ToGdip(ink));
    c.G.DrawString(Text().c_str(), static_cast<INT>(Text().size()), c.Cache.FontFor(Font),
                   Gdiplus::RectF(x0, inner.Y, 100000.f, inner.Height), &format, &brush);
  }
  if (focused) {
    const float width = static_cast<float>(c.Scale.Line(kCaretWidth)), x = x0 + caretX + width / 2;
    Pen caret(ToGdip(ink), width);
    c.G.DrawLine(&caret, PointF(x, inner.Y), PointF(x, inner.Y + inner.Height));
  }
  c.G.Restore(saved);
}

void TvxProgressBar::Paint(Canvas& c, const RectF& at) {
  const Gdiplus::RectF r = ToGdip(at);
  const Style s = c.StyleFor(*this);
  const float share = Max > Min ? std::clamp((Value() - Min) / (Max - Min), 0.f, 1.f) : 0;
  const bool horizontal = Direction == Orientation::Horizontal;
  auto indicatorIn = [&](const Gdiplus::RectF& box) {
    const Gdiplus::RectF track = Inside(box, s.IndicatorMargin);
    return horizontal ? Gdiplus::RectF(track.X, track.Y, track.Width * share, track.Height)
                      : Gdiplus::RectF(track.X, track.Y + track.Height * (1 - share), track.Width, track.Height * share);
  };
  // The track and the indicator change only with the value and are drawn once for each; the frames
  // of the sweep copy them.
  const int width = static_cast<int>(std::ceil(r.Width)), height = static_cast<int>(std::ceil(r.Height));
  Bitmap& bar = c.Cache.Drawn(*this, "bar", share, width, height, [&](Graphics& og) {
    const Gdiplus::RectF box(0, 0, r.Width, r.Height);
    DrawShape(og, s.Box, box, false, 1);
    if (share > 0) DrawShape(og, s.Indicator, indicatorIn(box), false, 1);
  });
  c.G.DrawImage(&bar, Gdiplus::RectF(r.X, r.Y, static_cast<REAL>(width), static_cast<REAL>(height)));
  if (share <= 0 || !horizontal || s.HighlightWidth <= 0) return;

  // The band moves along the indicator in whole pixels, shown only within the indicator less the
  // inset at both ends. Its animated position is in design units.
  const Gdiplus::RectF indicator = indicatorIn(r);
  const float waiting = -s.HighlightWidth / c.Scale.Factor();  // left of the indicator, until it starts
  const float x = std::round(c.Scale.Length(AnimatedValue("Highlight.Position.X", c.Now, waiting)));
  const Gdiplus::RectF band(indicator.X + x, indicator.Y, s.HighlightWidth, indicator.Height);
  const Gdiplus::RectF window(indicator.X + s.HighlightInset, indicator.Y, indicator.Width - 2 * s.HighlightInset,
                              indicator.Height);
  if (window.Width <= 0 || !Overlaps(band, window)) return;
  const int bandWidth = static_cast<int>(std::ceil(band.Width)), bandHeight = static_cast<int>(std::ceil(band.Height));
  Bitmap& drawnBand = c.Cache.Drawn(*this, "band", 1, bandWidth, bandHeight, [&](Graphics& og) {
    DrawShape(og, s.Highlight, Gdiplus::RectF(0, 0, band.Width, band.Height), false, 1);
  });
  const GraphicsState saved = c.G.Save();
  c.G.SetClip(window, CombineModeIntersect);
  c.G.DrawImage(&drawnBand,
                Gdiplus::RectF(band.X, band.Y, static_cast<REAL>(bandWidth), static_cast<REAL>(bandHeight)));
  c.G.Restore(saved);
}

}  // namespace scene

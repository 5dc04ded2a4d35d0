#include "Renderer.h"
#include <shlwapi.h>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include "Ansi.h"

using namespace Gdiplus;

namespace scene {
namespace {

// The stock controls' looks where the style book says nothing else.
constexpr float kDisabledOpacity = 0.5f;
constexpr Color kDisabledText = 0xFF8D8D8D;
constexpr Color kHotSheen = 0x48FFFFFF;  // over the face of a button under the mouse
constexpr float kCaptionGap = 4;         // between a check box's box and its caption
constexpr float kTextBleed = 4;          // how far a line of text may reach above or below its box

Gdiplus::Color ToGdip(Color c) { return Gdiplus::Color(static_cast<ARGB>(c)); }

StringAlignment ToGdip(TextAlign a) {
  switch (a) {
    case TextAlign::Leading: return StringAlignmentNear;
    case TextAlign::Trailing: return StringAlignmentFar;
    case TextAlign::Center: break;
  }
  return StringAlignmentCenter;
}

Color Pick(Color value, Color fallback) { return value ? value : fallback; }

// The colour with its alpha scaled by opacity.
Color Faded(Color c, float opacity) {
  const auto alpha = static_cast<Color>(std::lround(((c >> 24) & 0xFF) * std::clamp(opacity, 0.f, 1.f)));
  return (alpha << 24) | (c & 0x00FFFFFF);
}

Gdiplus::RectF Inset(const Gdiplus::RectF& r, float by) {
  return Gdiplus::RectF(r.X + by, r.Y + by, r.Width - 2 * by, r.Height - 2 * by);
}

bool Overlaps(const Gdiplus::RectF& a, const Gdiplus::RectF& b) {
  return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

// Whether what an object draws of its own can reach the area being drawn. A line of text is never
// broken or cut and may run past its box sideways, so for text only the rows count.
bool Reaches(const TvxObject& o, const Gdiplus::RectF& r, const Gdiplus::RectF& area) {
  if (dynamic_cast<const TvxTextControl*>(&o))
    return r.Y - kTextBleed < area.Y + area.Height && area.Y < r.Y + r.Height + kTextBleed;
  return Overlaps(r, area);
}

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

const Style& StyleFor(const TvxScene& scene, const TvxObject& o) {
  const Style* style = scene.StyleOf(o);
  return style ? *style : PlainStyle();
}

// The family of a face, also where GDI+ does not know the face name itself but the system's font
// mapping does (a localised name such as 宋体, or a substitute).
std::unique_ptr<FontFamily> ResolveFamily(const std::wstring& face) {
  auto family = std::make_unique<FontFamily>(face.c_str());
  if (family->GetLastStatus() == Ok) return family;
  appkit::MemoryDC dc(CreateCompatibleDC(nullptr));
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfCharSet = DEFAULT_CHARSET;
  face.copy(lf.lfFaceName, LF_FACESIZE - 1);
  appkit::GdiObject font(CreateFontIndirectW(&lf));
  const HGDIOBJ old = SelectObject(dc.get(), font.get());
  std::wstring real;
  if (const UINT size = GetOutlineTextMetricsW(dc.get(), 0, nullptr)) {
    std::vector<BYTE> buffer(size);
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    if (GetOutlineTextMetricsW(dc.get(), size, otm))
      real = reinterpret_cast<const wchar_t*>(buffer.data() + reinterpret_cast<UINT_PTR>(otm->otmpFamilyName));
  }
  SelectObject(dc.get(), old);
  if (!real.empty()) {
    family = std::make_unique<FontFamily>(real.c_str());
    if (family->GetLastStatus() == Ok) return family;
  }
  return std::make_unique<FontFamily>(L"Tahoma");
}

// Exact glyph advances, no padding: caret and selection positions line up with the drawn text.
void SetTypographic(StringFormat& format) {
  format.SetFormatFlags(StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces |
                        StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip);
  format.SetTrimming(StringTrimmingNone);
}

std::unique_ptr<GraphicsPath> ShapePath(const Gdiplus::RectF& r, float radius, bool round) {
  auto path = std::make_unique<GraphicsPath>();
  if (round) {
    path->AddEllipse(r);
    return path;
  }
  if (radius <= 0) {
    path->AddRectangle(r);
    return path;
  }
  const float d = std::min({radius * 2, r.Width, r.Height});
  path->AddArc(r.X, r.Y, d, d, 180, 90);
  path->AddArc(r.X + r.Width - d, r.Y, d, d, 270, 90);
  path->AddArc(r.X + r.Width - d, r.Y + r.Height - d, d, d, 0, 90);
  path->AddArc(r.X, r.Y + r.Height - d, d, d, 90, 90);
  path->CloseFigure();
  return path;
}

// The band of the given width along the inside of a shape's edge. Filled rather than stroked: a fill
// covers the same pixels as the shape's own fill on every GDI+ (Wine's strokes round half-pixel
// lines differently from its fills).
std::unique_ptr<GraphicsPath> Ring(const Gdiplus::RectF& r, float radius, bool round, float width) {
  auto ring = std::make_unique<GraphicsPath>(FillModeAlternate);
  ring->AddPath(ShapePath(r, radius, round).get(), FALSE);
  ring->AddPath(ShapePath(Inset(r, width), std::max(0.f, radius - width), round).get(), FALSE);
  return ring;
}

// A GDI+ brush painting a style's fill over r; null when there is nothing to paint.
std::unique_ptr<Gdiplus::Brush> MakeBrush(const Brush& fill, const Gdiplus::RectF& r, float opacity) {
  const std::vector<GradientStop>& stops = fill.Stops;
  if (stops.empty() || r.Width <= 0 || r.Height <= 0) return nullptr;
  if (stops.size() == 1) return std::make_unique<SolidBrush>(ToGdip(Faded(stops[0].Argb, opacity)));
  std::vector<Gdiplus::Color> colors;
  std::vector<REAL> positions;
  // GDI+ wants the stops to span 0 to 1: the end colours reach the ends.
  if (stops.front().Offset > 0) {
    colors.push_back(ToGdip(Faded(stops.front().Argb, opacity)));
    positions.push_back(0);
  }
  for (const GradientStop& stop : stops) {
    colors.push_back(ToGdip(Faded(stop.Argb, opacity)));
    positions.push_back(std::clamp(stop.Offset, 0.f, 1.f));
  }
  if (stops.back().Offset < 1) {
    colors.push_back(colors.back());
    positions.push_back(1);
  }
  auto brush = std::make_unique<LinearGradientBrush>(
      r, colors.front(), colors.back(), fill.Horizontal ? LinearGradientModeHorizontal : LinearGradientModeVertical);
  brush->SetInterpolationColors(colors.data(), positions.data(), static_cast<INT>(colors.size()));
  // Mirrored past its ends, so that no line of the far end's colour shows along the shape's edge.
  brush->SetWrapMode(WrapModeTileFlipXY);
  return brush;
}

// Fills a shape over r and draws its outline just inside r.
void DrawShape(Graphics& g, const Shape& shape, const Gdiplus::RectF& r, bool round, float opacity) {
  if (r.Width <= 0 || r.Height <= 0) return;
  if (auto brush = MakeBrush(shape.Fill, r, opacity)) {
    auto path = ShapePath(r, shape.Radius, round);
    g.FillPath(brush.get(), path.get());
  }
  if (shape.Outline) {
    SolidBrush ink(ToGdip(Faded(shape.Outline, opacity)));
    auto ring = Ring(r, shape.Radius, round, 1);
    g.FillPath(&ink, ring.get());
  }
}

// A soft shadow: the shape at its offset, with a faint rim half a pixel around it.
void DrawShadow(Graphics& g, const Shadow& shadow, const Gdiplus::RectF& r, float radius, bool round,
                float opacity) {
  if (!shadow.Argb) return;
  const Gdiplus::RectF at(r.X + shadow.OffsetX, r.Y + shadow.OffsetY, r.Width, r.Height);
  auto core = ShapePath(at, radius, round);
  SolidBrush coreBrush(ToGdip(Faded(shadow.Argb, opacity)));
  g.FillPath(&coreBrush, core.get());
  auto rim = Ring(Inset(at, -0.5f), radius + 0.5f, round, 0.5f);
  SolidBrush rimBrush(ToGdip(Faded(shadow.Argb, opacity / 2)));
  g.FillPath(&rimBrush, rim.get());
}

// A glow along the inside of a rounded rectangle's edge, fading out towards its middle.
void DrawInnerGlow(Graphics& g, const Glow& glow, const Gdiplus::RectF& r, float radius) {
  if (!glow.Argb) return;
  const int depth = std::max(1, static_cast<int>(std::lround(glow.Softness * 10)));
  for (int i = 0; i < depth; ++i) {
    const float falloff = 1 - static_cast<float>(i) / depth;
    SolidBrush ink(ToGdip(Faded(glow.Argb, glow.Opacity * falloff * falloff)));
    auto ring = Ring(Inset(r, static_cast<float>(i)), std::max(0.f, radius - i), false, 1);
    g.FillPath(&ink, ring.get());
  }
}

// A bitmap's premultiplied pixels, locked for as long as this lives.
class LockedPixels {
 public:
  LockedPixels(Bitmap& bitmap, ImageLockMode mode) : bitmap_(bitmap) {
    Gdiplus::Rect all(0, 0, static_cast<INT>(bitmap.GetWidth()), static_cast<INT>(bitmap.GetHeight()));
    locked_ = bitmap.LockBits(&all, mode, PixelFormat32bppPARGB, &data_) == Ok;
  }
  ~LockedPixels() {
    if (locked_) bitmap_.UnlockBits(&data_);
  }
  LockedPixels(const LockedPixels&) = delete;
  LockedPixels& operator=(const LockedPixels&) = delete;
  explicit operator bool() const { return locked_; }
  DWORD* Row(int y) const {
    return reinterpret_cast<DWORD*>(static_cast<BYTE*>(data_.Scan0) + static_cast<ptrdiff_t>(y) * data_.Stride);
  }

 private:
  Bitmap& bitmap_;
  BitmapData data_{};
  bool locked_ = false;
};

void SetQuality(Graphics& g) {
  g.SetCompositingMode(CompositingModeSourceOver);
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  g.SetTextRenderingHint(TextRenderingHintAntiAlias);
  g.SetPixelOffsetMode(PixelOffsetModeHalf);
}

// A transparent picture of the given size with what `paint` draws on it.
template <typename Paint>
std::unique_ptr<Bitmap> Offscreen(int width, int height, Paint&& paint) {
  auto image = std::make_unique<Bitmap>(std::max(width, 1), std::max(height, 1), PixelFormat32bppPARGB);
  {
    Graphics g(image.get());
    SetQuality(g);
    g.Clear(Gdiplus::Color(0, 0, 0, 0));
    paint(g);
  }
  return image;
}

// The check box's tick, drawn for a box of any side.
void DrawTick(Graphics& g, const Gdiplus::RectF& box, Color ink) {
  const float unit = box.Width / 13;
  Pen pen(ToGdip(ink), 1.75f * unit);
  pen.SetLineJoin(LineJoinRound);
  pen.SetStartCap(LineCapRound);
  pen.SetEndCap(LineCapRound);
  const PointF tick[] = {{box.X + 3.5f * unit, box.Y + 6.5f * unit},
                         {box.X + 5.5f * unit, box.Y + 9 * unit},
                         {box.X + 9.5f * unit, box.Y + 3.5f * unit}};
  g.DrawLines(&pen, tick, 3);
}

}  // namespace

GdiplusSession::GdiplusSession() {
  GdiplusStartupInput input;
  if (GdiplusStartup(&token_, &input, nullptr) != Ok) throw std::runtime_error("GDI+ is not available");
}

GdiplusSession::~GdiplusSession() { GdiplusShutdown(token_); }

Renderer::Renderer(HWND window, int width, int height) : window_(window), width_(width), height_(height) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dib_.reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  dc_.reset(CreateCompatibleDC(nullptr));
  if (!dib_ || !dc_) throw std::runtime_error("cannot create the window's drawing surface");
  bits_ = static_cast<DWORD*>(bits);
  SelectObject(dc_.get(), dib_.get());
  target_ = std::make_unique<Bitmap>(width, height, width * 4, PixelFormat32bppPARGB, static_cast<BYTE*>(bits));
}

Renderer::~Renderer() = default;

void Renderer::Paint(const TvxScene& scene, const RECT* area, double now) {
  RECT pixels{0, 0, width_, height_};
  if (area) IntersectRect(&pixels, &pixels, area);
  if (IsRectEmpty(&pixels)) return;
  GdiFlush();
  // What is drawn anew starts transparent; the rest keeps the last frame. A part keeps its old
  // pixels aside, so that only what really changed goes to the screen.
  std::vector<DWORD> before;
  for (int y = pixels.top; y < pixels.bottom; ++y) {
    DWORD* row = bits_ + static_cast<size_t>(y) * width_;
    if (area) before.insert(before.end(), row + pixels.left, row + pixels.right);
    std::fill(row + pixels.left, row + pixels.right, 0);
  }
  area_ = Gdiplus::RectF(static_cast<REAL>(pixels.left), static_cast<REAL>(pixels.top),
                         static_cast<REAL>(pixels.right - pixels.left), static_cast<REAL>(pixels.bottom - pixels.top));
  now_ = now;
  {
    Graphics g(target_.get());
    SetQuality(g);
    g.SetClip(area_);
    for (int i = 0; i < scene.RootCount(); ++i) Draw(g, scene, *scene.Root(i), 0, 0);
  }
  if (area) {
    pixels = ChangedWithin(pixels, before);
    if (IsRectEmpty(&pixels)) return;
  }
  POINT source{0, 0};
  SIZE size{width_, height_};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Only the changed rectangle travels to the screen.
  const UPDATELAYEREDWINDOWINFO info{sizeof info, nullptr, nullptr, &size, dc_.get(), &source, 0,
                                     &blend, ULW_ALPHA, area ? &pixels : nullptr};
  UpdateLayeredWindowIndirect(window_, &info);
  UpdateWindowShape(pixels.top, pixels.bottom);
}

RECT Renderer::ChangedWithin(const RECT& area, const std::vector<DWORD>& before) const {
  RECT changed{area.right, area.bottom, area.left, area.top};
  const int width = area.right - area.left;
  for (int y = area.top; y < area.bottom; ++y) {
    const DWORD* now = bits_ + static_cast<size_t>(y) * width_ + area.left;
    const DWORD* was = before.data() + static_cast<size_t>(y - area.top) * width;
    for (int x = 0; x < width; ++x) {
      if (now[x] == was[x]) continue;
      changed.left = std::min(changed.left, static_cast<LONG>(area.left + x));
      changed.right = std::max(changed.right, static_cast<LONG>(area.left + x + 1));
      changed.top = std::min(changed.top, static_cast<LONG>(y));
      changed.bottom = std::max(changed.bottom, static_cast<LONG>(y + 1));
    }
  }
  return changed;
}

// Windows lets the mouse through a layered window wherever its alpha is 0, but Wine hit-tests such a
// window by its rectangle. A window region of exactly the painted pixels gives the same result on
// both; on Windows it removes nothing that was visible or clickable. Only the rows drawn anew are
// looked at, and the region is replaced only when they changed.
void Renderer::UpdateWindowShape(int top, int bottom) {
  bool changed = !shapeSet_;
  if (!shapeSet_) {
    shape_.assign(static_cast<size_t>(height_), {});
    top = 0;
    bottom = height_;
  }
  for (int y = top; y < bottom; ++y) {
    const DWORD* row = bits_ + static_cast<size_t>(y) * width_;
    Runs runs;
    for (int x = 0; x < width_;) {
      if (!(row[x] >> 24)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width_ && (row[x] >> 24)) ++x;
      runs.emplace_back(start, x);
    }
    if (runs != shape_[static_cast<size_t>(y)]) {
      shape_[static_cast<size_t>(y)] = std::move(runs);
      changed = true;
    }
  }
  if (!changed) return;
  std::vector<RECT> rects;
  for (int y = 0; y < height_; ++y)
    for (const auto& [left, right] : shape_[static_cast<size_t>(y)]) rects.push_back(RECT{left, y, right, y + 1});
  std::vector<BYTE> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
  rgn->rdh = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()),
                           static_cast<DWORD>(rects.size() * sizeof(RECT)), RECT{0, 0, width_, height_}};
  std::copy(rects.begin(), rects.end(), reinterpret_cast<RECT*>(rgn->Buffer));
  appkit::GdiObject region(ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), rgn));
  // On success the window owns the region; otherwise every row is looked at again next time.
  shapeSet_ = region && SetWindowRgn(window_, static_cast<HRGN>(region.get()), TRUE);
  if (shapeSet_) region.release();
}

BYTE Renderer::AlphaAt(int x, int y) const { return static_cast<BYTE>(PixelAt(x, y) >> 24); }

DWORD Renderer::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return bits_[static_cast<size_t>(y) * width_ + x];
}

void Renderer::Draw(Graphics& g, const TvxScene& scene, const TvxObject& o, float originX, float originY) {
  if (!o.Visible()) return;
  const Gdiplus::RectF r(originX + o.Bounds().X, originY + o.Bounds().Y, o.Bounds().Width, o.Bounds().Height);
  if (Reaches(o, r, area_)) {
    switch (o.ObjectKind()) {
      case Kind::Background: {
        auto& b = static_cast<const TvxBackground&>(o);
        if (b.Fill) DrawShape(g, Shape{.Fill = {{{b.Fill, 0}}}}, r, false, 1);
        break;
      }
      case Kind::Rectangle: {
        auto& rect = static_cast<const TvxRectangle&>(o);
        if (!rect.FillPicture.empty() && Picture(rect.FillPicture))
          DrawPicture(g, rect.FillPicture, rect.FillWrap, r);
        else if (rect.Fill)
          DrawShape(g, Shape{.Fill = {{{rect.Fill, 0}}}}, r, false, 1);
        if (rect.Stroke) DrawShape(g, Shape{.Outline = rect.Stroke}, r, false, 1);
        break;
      }
      case Kind::Image: {
        auto& image = static_cast<const TvxImage&>(o);
        DrawPicture(g, image.Picture, image.Wrap, r);
        break;
      }
      case Kind::Text: {
        auto& text = static_cast<const TvxText&>(o);
        DrawCaption(g, text, r, text.TextColor);
        break;
      }
      case Kind::Button:
        DrawButton(g, scene, static_cast<const TvxButton&>(o), r);
        break;
      case Kind::BitmapStateButton: {
        auto& b = static_cast<const TvxBitmapStateButton&>(o);
        const Interaction& st = scene.State();
        const std::string& picture = (st.Pressed == &o && st.PressedInside) ? b.PressedPicture
                                     : st.Hot == &o                         ? b.HotPicture
                                                                            : b.NormalPicture;
        DrawPicture(g, picture.empty() ? b.NormalPicture : picture, WrapMode::Fit, r);
        break;
      }
      case Kind::CheckBox: {
        auto& c = static_cast<const TvxCheckBox&>(o);
        DrawCheck(g, scene, c, c.IsChecked(), r);
        break;
      }
      case Kind::RadioButton: {
        auto& c = static_cast<const TvxRadioButton&>(o);
        DrawCheck(g, scene, c, c.IsChecked(), r);
        break;
      }
      case Kind::TextBox:
        DrawTextBox(g, scene, static_cast<const TvxTextBox&>(o), r);
        break;
      case Kind::ProgressBar:
        DrawProgressBar(g, scene, static_cast<const TvxProgressBar&>(o), r);
        break;
      case Kind::Layout:
      case Kind::FloatAnimation:
        break;
    }
  }
  for (int i = 0; i < o.ChildrenCount(); ++i) Draw(g, scene, *o.Children(i), r.X, r.Y);
}

void Renderer::DrawCaption(Graphics& g, const TvxTextControl& t, const Gdiplus::RectF& r, Color color) {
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
  g.DrawString(text.c_str(), static_cast<INT>(text.size()), FontFor(t.Font), line, &format, &brush);
}

void Renderer::DrawButton(Graphics& g, const TvxScene& scene, const TvxButton& b, const Gdiplus::RectF& r) {
  const Style& s = StyleFor(scene, b);
  const Interaction& st = scene.State();
  const bool enabled = b.AbsoluteEnabled();
  const bool pressed = enabled && st.Pressed == &b && st.PressedInside;
  const bool hot = enabled && st.Hot == &b && !st.Pressed;
  DrawShape(g, s.Box, r, false, enabled ? 1 : kDisabledOpacity);
  if (hot) {
    SolidBrush sheen(ToGdip(kHotSheen));
    auto face = ShapePath(Inset(r, 1), std::max(0.f, s.Box.Radius - 1), false);
    g.FillPath(&sheen, face.get());
  }
  if (pressed) DrawInnerGlow(g, s.PressedGlow, r, s.Box.Radius);
  const Margins& m = s.Content;
  const Gdiplus::RectF inner(r.X + m.Left, r.Y + m.Top, r.Width - m.Left - m.Right, r.Height - m.Top - m.Bottom);
  DrawCaption(g, b, inner, enabled ? Pick(s.Text, b.TextColor) : kDisabledText);
}

void Renderer::DrawCheck(Graphics& g, const TvxScene& scene, const TvxTextControl& c, bool checked,
                         const Gdiplus::RectF& r) {
  const Style& s = StyleFor(scene, c);
  const bool enabled = c.AbsoluteEnabled();
  const float opacity = enabled ? 1 : kDisabledOpacity;
  const float side = s.BoxSize > 0 ? s.BoxSize : std::min(r.Width, r.Height);
  const Gdiplus::RectF box(r.X, r.Y + std::floor((r.Height - side) / 2), side, side);
  DrawShadow(g, s.BoxShadow, box, s.Box.Radius, s.Round, opacity);
  DrawShape(g, s.Box, box, s.Round, opacity);
  // The mark fades in and out by the style's animations; without them it follows the state at once.
  const float mark = c.AnimatedValue("Mark.Opacity", now_, checked ? 1.f : 0.f) * opacity;
  if (s.Mark && mark > 0) {
    const Color ink = Faded(s.Mark, mark);
    if (s.Round) {
      SolidBrush dot(ToGdip(ink));
      const float at = (side - s.MarkSize) / 2;
      g.FillEllipse(&dot, Gdiplus::RectF(box.X + at, box.Y + at, s.MarkSize, s.MarkSize));
    } else {
      DrawTick(g, box, ink);
    }
  }
  const Gdiplus::RectF caption(box.X + side + kCaptionGap, r.Y, std::max(0.f, r.Width - side - kCaptionGap), r.Height);
  DrawCaption(g, c, caption, enabled ? Pick(s.Text, c.TextColor) : kDisabledText);
}

void Renderer::DrawTextBox(Graphics& g, const TvxScene& scene, const TvxTextBox& box, const Gdiplus::RectF& r) {
  const Style& s = StyleFor(scene, box);
  DrawShape(g, s.Box, r, false, 1);
  const Margins& m = s.Content;
  const Gdiplus::RectF inner(r.X + m.Left, r.Y + m.Top, r.Width - m.Left - m.Right, r.Height - m.Top - m.Bottom);
  const float caretX = TextWidth(box, box.CaretPosition());
  float& scroll = scroll_[&box];
  if (caretX - scroll > inner.Width - 1) scroll = caretX - inner.Width + 1;
  if (caretX < scroll) scroll = caretX;

  const GraphicsState saved = g.Save();
  g.SetClip(inner, CombineModeIntersect);
  const float x0 = inner.X - scroll;
  const bool focused = scene.State().Focused == &box;
  const Color ink = Pick(s.Text, 0xFF000000);
  if (focused && box.SelLength() > 0) {
    const float a = TextWidth(box, box.SelStart()), b = TextWidth(box, box.SelStart() + box.SelLength());
    SolidBrush sel(ToGdip(Pick(s.Selection, 0x80879BB1)));
    g.FillRectangle(&sel, Gdiplus::RectF(x0 + a, inner.Y, b - a, inner.Height));
  }
  if (!box.Text().empty()) {
    StringFormat format;
    SetTypographic(format);
    format.SetLineAlignment(StringAlignmentCenter);
    SolidBrush brush(ToGdip(ink));
    g.DrawString(box.Text().c_str(), static_cast<INT>(box.Text().size()), FontFor(box.Font),
                 Gdiplus::RectF(x0, inner.Y, 100000.f, inner.Height), &format, &brush);
  }
  if (focused) {
    Pen caret(ToGdip(ink), 1);
    g.DrawLine(&caret, PointF(x0 + caretX + 0.5f, inner.Y), PointF(x0 + caretX + 0.5f, inner.Y + inner.Height));
  }
  g.Restore(saved);
}

void Renderer::DrawProgressBar(Graphics& g, const TvxScene& scene, const TvxProgressBar& bar,
                               const Gdiplus::RectF& r) {
  const Style& s = StyleFor(scene, bar);
  const float share = bar.Max > bar.Min ? std::clamp((bar.Value() - bar.Min) / (bar.Max - bar.Min), 0.f, 1.f) : 0;
  const bool horizontal = bar.Direction == Orientation::Horizontal;
  auto indicatorIn = [&](const Gdiplus::RectF& box) {
    const Margins& m = s.IndicatorMargin;
    const Gdiplus::RectF track(box.X + m.Left, box.Y + m.Top, box.Width - m.Left - m.Right,
                               box.Height - m.Top - m.Bottom);
    return horizontal ? Gdiplus::RectF(track.X, track.Y, track.Width * share, track.Height)
                      : Gdiplus::RectF(track.X, track.Y + track.Height * (1 - share), track.Width, track.Height * share);
  };
  // The track and the indicator change only with the value and are drawn once for each; the frames
  // of the sweep copy them.
  const int width = static_cast<int>(std::ceil(r.Width)), height = static_cast<int>(std::ceil(r.Height));
  BarImage& cached = bars_[&bar];
  if (!cached.Image || cached.Share != share || cached.Width != width || cached.Height != height) {
    cached = {share, width, height, Offscreen(width, height, [&](Graphics& og) {
                const Gdiplus::RectF box(0, 0, r.Width, r.Height);
                DrawShape(og, s.Box, box, false, 1);
                if (share > 0) DrawShape(og, s.Indicator, indicatorIn(box), false, 1);
              })};
  }
  g.DrawImage(cached.Image.get(), Gdiplus::RectF(r.X, r.Y, static_cast<REAL>(width), static_cast<REAL>(height)));
  if (share <= 0 || !horizontal || s.HighlightWidth <= 0) return;

  // The band moves along the indicator in whole pixels, shown only within the indicator less the
  // inset at both ends.
  const Gdiplus::RectF indicator = indicatorIn(r);
  const float x = std::round(bar.AnimatedValue("Highlight.Position.X", now_, -s.HighlightWidth));
  const Gdiplus::RectF band(indicator.X + x, indicator.Y, s.HighlightWidth, indicator.Height);
  const Gdiplus::RectF window(indicator.X + s.HighlightInset, indicator.Y, indicator.Width - 2 * s.HighlightInset,
                              indicator.Height);
  if (window.Width <= 0 || !Overlaps(band, window)) return;
  const int bandWidth = static_cast<int>(std::ceil(band.Width)), bandHeight = static_cast<int>(std::ceil(band.Height));
  BarImage& drawnBand = bands_[&bar];
  if (!drawnBand.Image || drawnBand.Width != bandWidth || drawnBand.Height != bandHeight) {
    drawnBand = {1, bandWidth, bandHeight, Offscreen(bandWidth, bandHeight, [&](Graphics& og) {
                   DrawShape(og, s.Highlight, Gdiplus::RectF(0, 0, band.Width, band.Height), false, 1);
                 })};
  }
  const GraphicsState saved = g.Save();
  g.SetClip(window, CombineModeIntersect);
  g.DrawImage(drawnBand.Image.get(),
              Gdiplus::RectF(band.X, band.Y, static_cast<REAL>(bandWidth), static_cast<REAL>(bandHeight)));
  g.Restore(saved);
}

void Renderer::DrawPicture(Graphics& g, const std::string& name, WrapMode wrap, const Gdiplus::RectF& r) {
  Bitmap* picture = name.empty() ? nullptr : Picture(name);
  if (!picture) return;
  const float pw = static_cast<float>(picture->GetWidth()), ph = static_cast<float>(picture->GetHeight());
  if (wrap == WrapMode::Tile) {
    // Only the part within the area being drawn is copied, from the tiling made once.
    Gdiplus::RectF part;
    if (!Gdiplus::RectF::Intersect(part, r, area_)) return;
    if (Bitmap* tiled = Tiled(name, *picture, static_cast<int>(std::ceil(r.Width)), static_cast<int>(std::ceil(r.Height))))
      g.DrawImage(tiled, part, part.X - r.X, part.Y - r.Y, part.Width, part.Height, UnitPixel);
    return;
  }
  const float scale = std::min(r.Width / pw, r.Height / ph);
  const float w = pw * scale, h = ph * scale;
  g.DrawImage(picture, Gdiplus::RectF(r.X + (r.Width - w) / 2, r.Y + (r.Height - h) / 2, w, h));
}

// Tiling by copying rows is exact and cheap everywhere; a texture brush costs Wine's GDI+ as much
// for a small part of a large area as for all of it.
Bitmap* Renderer::Tiled(const std::string& name, Bitmap& picture, int width, int height) {
  auto [it, added] = tiled_.try_emplace(name + "@" + std::to_string(width) + "x" + std::to_string(height));
  if (!added) return it->second.get();
  const int pw = static_cast<int>(picture.GetWidth()), ph = static_cast<int>(picture.GetHeight());
  if (width <= 0 || height <= 0 || pw <= 0 || ph <= 0) return nullptr;
  auto tiled = std::make_unique<Bitmap>(width, height, PixelFormat32bppPARGB);
  {
    const LockedPixels from(picture, ImageLockModeRead), to(*tiled, ImageLockModeWrite);
    if (!from || !to) return nullptr;
    for (int y = 0; y < height; ++y) {
      const DWORD* src = from.Row(y % ph);
      DWORD* dst = to.Row(y);
      for (int x = 0; x < width; ++x) dst[x] = src[x % pw];
    }
  }
  it->second = std::move(tiled);
  return it->second.get();
}

Bitmap* Renderer::Picture(const std::string& name) {
  auto [it, added] = pictures_.try_emplace(name);
  if (!added) return it->second.get();
  const HMODULE module = GetModuleHandleW(nullptr);
  HRSRC info = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  HGLOBAL data = info ? LoadResource(module, info) : nullptr;
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return nullptr;
  appkit::ComPtr<IStream> stream;
  *reinterpret_cast<IStream**>(stream.put_void()) =
      SHCreateMemStream(static_cast<const BYTE*>(bytes), SizeofResource(module, info));
  if (!stream) return nullptr;
  // Decoded once into a premultiplied copy, so nothing refers to the stream afterwards.
  Bitmap decoded(stream.get());
  if (decoded.GetLastStatus() != Ok) return nullptr;
  auto copy = std::make_unique<Bitmap>(decoded.GetWidth(), decoded.GetHeight(), PixelFormat32bppPARGB);
  {
    Graphics g(copy.get());
    g.Clear(Gdiplus::Color(0, 0, 0, 0));
    g.DrawImage(&decoded, 0, 0, decoded.GetWidth(), decoded.GetHeight());
  }
  it->second = std::move(copy);
  return it->second.get();
}

Font* Renderer::FontFor(const FontSpec& spec) {
  const std::string key = spec.Family + "|" + std::to_string(spec.Size) + (spec.Bold ? "|b" : "");
  auto& font = fonts_[key];
  if (!font) {
    auto& family = families_[spec.Family];
    if (!family) family = ResolveFamily(appkit::AnsiToWide(spec.Family));
    font = std::make_unique<Font>(family.get(), spec.Size, spec.Bold ? FontStyleBold : FontStyleRegular, UnitPixel);
  }
  return font.get();
}

float Renderer::TextWidth(const TvxTextBox& box, int count) {
  if (count <= 0) return 0;
  Graphics g(target_.get());
  g.SetTextRenderingHint(TextRenderingHintAntiAlias);
  StringFormat format;
  SetTypographic(format);
  Gdiplus::RectF bounds;
  g.MeasureString(box.Text().c_str(), count, FontFor(box.Font), PointF(0, 0), &format, &bounds);
  return bounds.Width;
}

int Renderer::CaretIndexAt(const TvxTextBox& box, float x) {
  const float target = x - 4 + scroll_[&box];
  const int n = static_cast<int>(box.Text().size());
  int best = 0;
  float bestDistance = std::abs(target);
  for (int i = 1; i <= n; ++i) {
    const float d = std::abs(TextWidth(box, i) - target);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

}  // namespace scene

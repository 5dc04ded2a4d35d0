#include "Renderer.h"
#include <shlwapi.h>
#include <algorithm>
#include <stdexcept>
#include "Ansi.h"

using namespace Gdiplus;

namespace scene {
namespace {

constexpr Color kDefaultFace = 0xFFE1E1E1;
constexpr Color kDefaultOutline = 0xFF525252;
constexpr Color kDisabledText = 0xFF8D8D8D;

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

// Darker by the given share, for pressed faces.
Color Shade(Color c, float share) {
  auto ch = [&](int shift) { return static_cast<Color>(((c >> shift) & 0xFF) * (1 - share)) << shift; };
  return (c & 0xFF000000) | ch(16) | ch(8) | ch(0);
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

std::unique_ptr<GraphicsPath> RoundRect(const Gdiplus::RectF& r, float radius) {
  auto path = std::make_unique<GraphicsPath>();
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

void FillBox(Graphics& g, const Gdiplus::RectF& r, Color fill, Color outline, float radius) {
  auto path = RoundRect(r, radius);
  if (fill) {
    SolidBrush brush(ToGdip(fill));
    g.FillPath(&brush, path.get());
  }
  if (outline) {
    // Inside the bounds: the outline is centred on a line half a pixel in.
    Gdiplus::RectF inner(r.X + 0.5f, r.Y + 0.5f, r.Width - 1, r.Height - 1);
    auto innerPath = RoundRect(inner, radius);
    Pen pen(ToGdip(outline), 1);
    g.DrawPath(&pen, innerPath.get());
  }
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

void Renderer::Paint(const TvxScene& scene) {
  GdiFlush();
  {
    Graphics g(target_.get());
    g.SetCompositingMode(CompositingModeSourceOver);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.SetTextRenderingHint(TextRenderingHintAntiAlias);
    g.SetPixelOffsetMode(PixelOffsetModeHalf);
    g.Clear(Gdiplus::Color(0, 0, 0, 0));
    for (int i = 0; i < scene.RootCount(); ++i) Draw(g, scene, *scene.Root(i), 0, 0);
  }
  POINT source{0, 0};
  SIZE size{width_, height_};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(window_, nullptr, nullptr, &size, dc_.get(), &source, 0, &blend, ULW_ALPHA);
  ClipWindowToPaintedArea();
}

// Windows lets the mouse through a layered window wherever its alpha is 0, but Wine hit-tests such a
// window by its rectangle. A window region of exactly the painted pixels gives the same result on
// both; on Windows it removes nothing that was visible or clickable.
void Renderer::ClipWindowToPaintedArea() {
  std::vector<RECT> runs;
  for (int y = 0; y < height_; ++y) {
    const DWORD* row = bits_ + static_cast<size_t>(y) * width_;
    for (int x = 0; x < width_;) {
      if (!(row[x] >> 24)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width_ && (row[x] >> 24)) ++x;
      runs.push_back(RECT{start, y, x, y + 1});
    }
  }
  auto same = [](const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  if (shapeSet_ && std::equal(runs.begin(), runs.end(), shape_.begin(), shape_.end(), same)) return;
  std::vector<BYTE> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
  auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
  rgn->rdh = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(runs.size()),
                           static_cast<DWORD>(runs.size() * sizeof(RECT)), RECT{0, 0, width_, height_}};
  std::copy(runs.begin(), runs.end(), reinterpret_cast<RECT*>(rgn->Buffer));
  appkit::GdiObject region(ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), rgn));
  if (!region) return;
  // On success the window owns the region.
  if (SetWindowRgn(window_, static_cast<HRGN>(region.get()), TRUE)) region.release();
  shape_ = std::move(runs);
  shapeSet_ = true;
}

BYTE Renderer::AlphaAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return static_cast<BYTE>(bits_[static_cast<size_t>(y) * width_ + x] >> 24);
}

void Renderer::Draw(Graphics& g, const TvxScene& scene, const TvxObject& o, float originX, float originY) {
  if (!o.Visible()) return;
  const Gdiplus::RectF r(originX + o.Bounds().X, originY + o.Bounds().Y, o.Bounds().Width, o.Bounds().Height);
  switch (o.ObjectKind()) {
    case Kind::Background: {
      auto& b = static_cast<const TvxBackground&>(o);
      if (b.Fill) FillBox(g, r, b.Fill, 0, 0);
      break;
    }
    case Kind::Rectangle: {
      auto& rect = static_cast<const TvxRectangle&>(o);
      if (!rect.FillPicture.empty() && Picture(rect.FillPicture))
        DrawPicture(g, rect.FillPicture, rect.FillWrap, r);
      else if (rect.Fill)
        FillBox(g, r, rect.Fill, 0, 0);
      if (rect.Stroke) FillBox(g, r, 0, rect.Stroke, 0);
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
      DrawPicture(g, picture, WrapMode::Fit, r);
      break;
    }
    case Kind::CheckBox: {
      auto& c = static_cast<const TvxCheckBox&>(o);
      DrawCheck(g, scene, c, c.IsChecked(), false, r);
      break;
    }
    case Kind::RadioButton: {
      auto& c = static_cast<const TvxRadioButton&>(o);
      DrawCheck(g, scene, c, c.IsChecked(), true, r);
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
  // grows to, because some GDI+ versions break an overlong line despite NoWrap.
  constexpr float kSpare = 4000;
  Gdiplus::RectF line = r;
  line.Width += kSpare;
  if (t.HorzAlign == TextAlign::Center) line.X -= kSpare / 2;
  if (t.HorzAlign == TextAlign::Trailing) line.X -= kSpare;
  g.DrawString(text.c_str(), static_cast<INT>(text.size()), FontFor(t.Font), line, &format, &brush);
}

void Renderer::DrawButton(Graphics& g, const TvxScene& scene, const TvxButton& b, const Gdiplus::RectF& r) {
  const Style* style = scene.StyleOf(b);
  const Interaction& st = scene.State();
  const bool enabled = b.AbsoluteEnabled();
  Color face = Pick(style ? style->Fill : 0, kDefaultFace);
  if (enabled && st.Pressed == &b && st.PressedInside) face = Shade(face, 0.2f);
  if (!enabled) face = (face & 0x00FFFFFF) | 0x80000000;
  FillBox(g, r, face, Pick(style ? style->Outline : 0, kDefaultOutline), style ? style->Radius : 0);
  // Caption inside the style's margins 5, 2, 5, 2.
  const Gdiplus::RectF inner(r.X + 5, r.Y + 2, r.Width - 10, r.Height - 4);
  DrawCaption(g, b, inner, enabled ? Pick(style ? style->Text : 0, b.TextColor) : kDisabledText);
}

void Renderer::DrawCheck(Graphics& g, const TvxScene& scene, const TvxTextControl& c, bool checked, bool round,
                         const Gdiplus::RectF& r) {
  const Style* style = scene.StyleOf(c);
  const float box = 13;
  const Gdiplus::RectF mark(r.X, r.Y + std::floor((r.Height - box) / 2), box, box);
  const Color fill = Pick(style ? style->Fill : 0, 0xFFF4F4F4), outline = Pick(style ? style->Outline : 0, 0xFF6E7FAB);
  const Color ink = Pick(style ? style->Mark : 0, 0xFF111111);
  if (round) {
    SolidBrush brush(ToGdip(fill));
    Pen pen(ToGdip(outline), 1);
    g.FillEllipse(&brush, mark);
    g.DrawEllipse(&pen, Gdiplus::RectF(mark.X + 0.5f, mark.Y + 0.5f, box - 1, box - 1));
    if (checked) {
      SolidBrush dot(ToGdip(ink));
      g.FillEllipse(&dot, Gdiplus::RectF(mark.X + 4, mark.Y + 4, 5, 5));
    }
  } else {
    FillBox(g, mark, fill, outline, style ? style->Radius : 0);
    if (checked) {
      Pen pen(ToGdip(ink), 1.6f);
      const PointF tick[] = {{mark.X + 3, mark.Y + 6.5f}, {mark.X + 5.5f, mark.Y + 9.5f}, {mark.X + 10, mark.Y + 3.5f}};
      g.DrawLines(&pen, tick, 3);
    }
  }
  const Gdiplus::RectF caption(r.X + box + 4, r.Y, std::max(0.f, r.Width - box - 4), r.Height);
  const Color text = c.AbsoluteEnabled() ? Pick(style ? style->Text : 0, c.TextColor) : kDisabledText;
  DrawCaption(g, c, caption, text);
}

void Renderer::DrawTextBox(Graphics& g, const TvxScene& scene, const TvxTextBox& box, const Gdiplus::RectF& r) {
  const Style* style = scene.StyleOf(box);
  FillBox(g, r, Pick(style ? style->Fill : 0, 0xFFFFFFFF), Pick(style ? style->Outline : 0, 0xFFC1C1C1), 0);
  const Gdiplus::RectF inner(r.X + 4, r.Y + 4, r.Width - 8, r.Height - 8);
  const float caretX = TextWidth(box, box.CaretPosition());
  float& scroll = scroll_[&box];
  if (caretX - scroll > inner.Width - 1) scroll = caretX - inner.Width + 1;
  if (caretX < scroll) scroll = caretX;

  const GraphicsState saved = g.Save();
  g.SetClip(inner);
  const float x0 = inner.X - scroll;
  const bool focused = scene.State().Focused == &box;
  if (focused && box.SelLength() > 0) {
    const float a = TextWidth(box, box.SelStart()), b = TextWidth(box, box.SelStart() + box.SelLength());
    SolidBrush sel(ToGdip(Pick(style ? style->Selection : 0, 0x80879BB1)));
    g.FillRectangle(&sel, Gdiplus::RectF(x0 + a, inner.Y, b - a, inner.Height));
  }
  if (!box.Text().empty()) {
    StringFormat format;
    SetTypographic(format);
    format.SetLineAlignment(StringAlignmentCenter);
    SolidBrush brush(ToGdip(Pick(style ? style->Text : 0, 0xFF373737)));
    g.DrawString(box.Text().c_str(), static_cast<INT>(box.Text().size()), FontFor(box.Font),
                 Gdiplus::RectF(x0, inner.Y, 100000.f, inner.Height), &format, &brush);
  }
  if (focused) {
    Pen caret(ToGdip(Pick(style ? style->Text : 0, 0xFF373737)), 1);
    g.DrawLine(&caret, PointF(x0 + caretX + 0.5f, inner.Y), PointF(x0 + caretX + 0.5f, inner.Y + inner.Height));
  }
  g.Restore(saved);
}

void Renderer::DrawProgressBar(Graphics& g, const TvxScene& scene, const TvxProgressBar& bar, const Gdiplus::RectF& r) {
  const Style* style = scene.StyleOf(bar);
  const float radius = style ? style->Radius : 0;
  FillBox(g, r, Pick(style ? style->Fill : 0, 0xFFF0F0F0), Pick(style ? style->Outline : 0, 0xFFA2A2A2), radius);
  const float share = bar.Max > bar.Min ? (bar.Value() - bar.Min) / (bar.Max - bar.Min) : 0;
  if (share <= 0) return;
  const Gdiplus::RectF track(r.X + 1, r.Y + 1, r.Width - 2, r.Height - 2);
  const Gdiplus::RectF indicator = bar.Direction == Orientation::Horizontal
                              ? Gdiplus::RectF(track.X, track.Y, track.Width * share, track.Height)
                              : Gdiplus::RectF(track.X, track.Y + track.Height * (1 - share), track.Width, track.Height * share);
  FillBox(g, indicator, Pick(style ? style->Mark : 0, 0xFFA0A7B1), 0, std::max(0.f, radius - 1));
}

void Renderer::DrawPicture(Graphics& g, const std::string& name, WrapMode wrap, const Gdiplus::RectF& r) {
  Bitmap* picture = name.empty() ? nullptr : Picture(name);
  if (!picture) return;
  const float pw = static_cast<float>(picture->GetWidth()), ph = static_cast<float>(picture->GetHeight());
  if (wrap == WrapMode::Tile) {
    TextureBrush brush(picture, WrapModeTile);
    brush.TranslateTransform(r.X, r.Y);
    g.FillRectangle(&brush, r);
    return;
  }
  const float scale = std::min(r.Width / pw, r.Height / ph);
  const float w = pw * scale, h = ph * scale;
  g.DrawImage(picture, Gdiplus::RectF(r.X + (r.Width - w) / 2, r.Y + (r.Height - h) / 2, w, h));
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

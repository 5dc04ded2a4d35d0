#include "Assets.h"
#include <shlwapi.h>
#include <algorithm>
#include <cstdlib>
#include <vector>
#include "Ansi.h"
#include "Codecs.h"
#include "Drawing.h"
#include "Owned.h"

using namespace Gdiplus;

namespace scene {
namespace {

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

// The program's pictures are RCDATA resources; NAME-125 is NAME rendered at 125 % display scale.
const LPCSTR kPictureType = MAKEINTRESOURCEA(10);  // RT_RCDATA
constexpr char kScaleMark = '-';
constexpr int kDesignPercent = 100;

// The decoded pixels in a bitmap of their own.
std::unique_ptr<Bitmap> ToBitmap(const DecodedPicture& decoded) {
  auto bitmap = std::make_unique<Bitmap>(decoded.Width, decoded.Height, PixelFormat32bppPARGB);
  const LockedPixels to(*bitmap, ImageLockModeWrite);
  if (!to) return nullptr;
  for (int y = 0; y < decoded.Height; ++y)
    std::copy_n(decoded.Pixels.data() + static_cast<size_t>(y) * decoded.Width, decoded.Width, to.Row(y));
  return bitmap;
}

// A picture resource decoded once into a premultiplied copy, so that nothing refers to the resource
// afterwards: by the program's own decoders, or by GDI+ for a form they do not read; null when it is
// missing or not a picture.
std::unique_ptr<Bitmap> LoadPicture(const std::string& resource) {
  const HMODULE module = GetModuleHandleW(nullptr);
  HRSRC info = FindResourceA(module, resource.c_str(), kPictureType);
  HGLOBAL data = info ? LoadResource(module, info) : nullptr;
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return nullptr;
  const DWORD size = SizeofResource(module, info);
  if (const auto decoded = DecodePicture(static_cast<const uint8_t*>(bytes), size)) return ToBitmap(*decoded);
  appkit::ComPtr<IStream> stream;
  *reinterpret_cast<IStream**>(stream.put_void()) = SHCreateMemStream(static_cast<const BYTE*>(bytes), size);
  if (!stream) return nullptr;
  Bitmap decoded(stream.get());
  if (decoded.GetLastStatus() != Ok) return nullptr;
  auto copy = std::make_unique<Bitmap>(decoded.GetWidth(), decoded.GetHeight(), PixelFormat32bppPARGB);
  {
    Graphics g(copy.get());
    g.Clear(Gdiplus::Color(0, 0, 0, 0));
    g.DrawImage(&decoded, 0, 0, decoded.GetWidth(), decoded.GetHeight());
  }
  return copy;
}

// The picture drawn anew at width x height with high-quality filtering. Its edge pixels are filtered
// with mirrored neighbours, not with the transparent outside, so that they keep their colour and a
// tile still meets its neighbour seamlessly.
std::unique_ptr<Bitmap> Resampled(Bitmap& picture, int width, int height) {
  auto out = std::make_unique<Bitmap>(std::max(width, 1), std::max(height, 1), PixelFormat32bppPARGB);
  Graphics g(out.get());
  g.Clear(Gdiplus::Color(0, 0, 0, 0));
  g.SetInterpolationMode(InterpolationModeHighQualityBicubic);
  g.SetPixelOffsetMode(PixelOffsetModeHalf);
  ImageAttributes edges;
  edges.SetWrapMode(WrapModeTileFlipXY);
  g.DrawImage(&picture, Gdiplus::Rect(0, 0, std::max(width, 1), std::max(height, 1)), 0, 0,
              static_cast<INT>(picture.GetWidth()), static_cast<INT>(picture.GetHeight()), UnitPixel, &edges);
  return out;
}

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names) {
  if (!IS_INTRESOURCE(name)) reinterpret_cast<std::vector<std::string>*>(names)->push_back(name);
  return TRUE;
}

}  // namespace

bool Assets::NameOrder::operator()(const std::string& a, const std::string& b) const {
  return lstrcmpiA(a.c_str(), b.c_str()) < 0;
}

const Assets::RenderTable& Assets::Renders() {
  if (!renders_.empty()) return renders_;
  std::vector<std::string> names;
  EnumResourceNamesA(GetModuleHandleW(nullptr), kPictureType, CollectName, reinterpret_cast<LONG_PTR>(&names));
  for (const std::string& name : names) {
    const size_t mark = name.find(kScaleMark);
    if (mark == std::string::npos)
      renders_[name].push_back(kDesignPercent);
    else if (const int percent = std::atoi(name.c_str() + mark + 1); percent > 0)
      renders_[name.substr(0, mark)].push_back(percent);
  }
  return renders_;
}

Bitmap* Assets::Picture(const std::string& name) {
  auto [it, added] = pictures_.try_emplace(name);
  if (!added) return it->second.get();
  const auto renders = Renders().find(name);
  if (renders == Renders().end()) return nullptr;
  // The render for this scale, else the nearest larger one, else the largest.
  const UINT dpi = scale_.Dpi();
  auto atLeast = [dpi](int percent) { return static_cast<UINT>(percent) * appkit::kDesignDpi >= dpi * kDesignPercent; };
  int source = 0;
  for (const int percent : renders->second)
    if (atLeast(percent) && (!source || percent < source)) source = percent;
  if (!source) source = *std::max_element(renders->second.begin(), renders->second.end());
  auto picture = LoadPicture(source == kDesignPercent ? name : name + kScaleMark + std::to_string(source));
  if (picture && static_cast<UINT>(source) * appkit::kDesignDpi != dpi * kDesignPercent) {
    // Its size at this scale: its design size (its size at 100 %) scaled.
    auto side = [&](UINT pixels) { return scale_.Pixels(static_cast<float>(pixels) * kDesignPercent / source); };
    picture = Resampled(*picture, side(picture->GetWidth()), side(picture->GetHeight()));
  }
  it->second = std::move(picture);
  return it->second.get();
}

bool Assets::Opaque(const std::string& name) {
  auto [it, added] = opaque_.try_emplace(name, false);
  if (!added) return it->second;
  Bitmap* picture = Picture(name);
  if (!picture) return false;
  const LockedPixels pixels(*picture, ImageLockModeRead);
  if (!pixels) return false;
  const int width = static_cast<int>(picture->GetWidth()), height = static_cast<int>(picture->GetHeight());
  bool opaque = true;
  for (int y = 0; y < height && opaque; ++y)
    opaque = std::all_of(pixels.Row(y), pixels.Row(y) + width, [](DWORD p) { return (p >> 24) == 0xFF; });
  it->second = opaque;
  return opaque;
}

// Tiling by copying rows is exact and cheap everywhere; a texture brush costs Wine's GDI+ as much
// for a small part of a large area as for all of it.
Bitmap* Assets::Tiled(const std::string& name, Bitmap& picture, int width, int height) {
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

Font* Assets::FontFor(const FontSpec& spec) {
  const std::string key = spec.Family + "|" + std::to_string(spec.Size) + (spec.Bold ? "|b" : "");
  auto& font = fonts_[key];
  if (!font) {
    auto& family = families_[spec.Family];
    if (!family) family = ResolveFamily(appkit::AnsiToWide(spec.Family));
    font = std::make_unique<Font>(family.get(), scale_.Length(spec.Size), spec.Bold ? FontStyleBold : FontStyleRegular,
                                  UnitPixel);
  }
  return font.get();
}

float Assets::TextWidth(const FontSpec& font, const std::wstring& text, int count) {
  if (count <= 0) return 0;
  Graphics g(&surface_);
  g.SetTextRenderingHint(TextRenderingHintAntiAlias);
  StringFormat format;
  SetTypographic(format);
  Gdiplus::RectF bounds;
  g.MeasureString(text.c_str(), count, FontFor(font), PointF(0, 0), &format, &bounds);
  return bounds.Width;
}

Bitmap& Assets::Drawn(const TvxObject& owner, const char* part, float version, int width, int height,
                      const std::function<void(Graphics&)>& paint) {
  DrawnImage& drawn = drawn_[{&owner, part}];
  if (!drawn.Image || drawn.Version != version || drawn.Width != width || drawn.Height != height)
    drawn = {version, width, height, Offscreen(width, height, paint)};
  return *drawn.Image;
}

}  // namespace scene

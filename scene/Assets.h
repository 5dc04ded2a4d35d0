#pragma once
// What painting reuses from one frame to the next: pictures from the program's resources, their
// tilings, fonts, and pictures a painter draws once and copies while they stay the same; all at one
// display scale.
#include <windows.h>
#include <objidl.h>  // PROPID and IStream, left out by WIN32_LEAN_AND_MEAN
#include <gdiplus.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "Objects.h"
#include "Scale.h"

namespace scene {

// Needs a running GDI+ session for its whole life.
class Assets {
 public:
  // Text is measured as it is drawn on `surface`.
  Assets(Gdiplus::Bitmap& surface, const DisplayScale& scale) : surface_(surface), scale_(scale) {}
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  // A picture from the program's RCDATA resources by name, at the display scale: the render made for
  // that scale (NAME-PERCENT, NAME itself at 100 %), or else the nearest larger render scaled down
  // with high-quality filtering (the largest scaled up, above them all). Null when there is none.
  Gdiplus::Bitmap* Picture(const std::string& name);
  // Whether the picture (as Picture gives it) has no pixel that is not fully opaque; false when there is
  // no such picture. Found once.
  bool Opaque(const std::string& name);
  // The picture repeated at its own size over width x height, made once.
  Gdiplus::Bitmap* Tiled(const std::string& name, Gdiplus::Bitmap& picture, int width, int height);
  // The font at the display scale (its size is given in design units).
  Gdiplus::Font* FontFor(const FontSpec& spec);
  // Width of the first `count` characters of text in font, as drawn, in window pixels.
  float TextWidth(const FontSpec& font, const std::wstring& text, int count);

  // The picture that `paint` draws on a transparent width x height, kept as `part` of `owner`; drawn
  // again only when its size or `version` changes.
  Gdiplus::Bitmap& Drawn(const TvxObject& owner, const char* part, float version, int width, int height,
                         const std::function<void(Gdiplus::Graphics&)>& paint);

 private:
  struct DrawnImage {
    float Version;
    int Width, Height;
    std::unique_ptr<Gdiplus::Bitmap> Image;
  };

  // Resource names, like the system's, regardless of case.
  struct NameOrder {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  // The percentages each picture is rendered at, by picture name.
  using RenderTable = std::map<std::string, std::vector<int>, NameOrder>;
  // Read from the program's resources once.
  const RenderTable& Renders();

  Gdiplus::Bitmap& surface_;
  const DisplayScale scale_;
  RenderTable renders_;
  std::map<std::string, std::unique_ptr<Gdiplus::Bitmap>> pictures_;
  std::map<std::string, bool> opaque_;
  std::map<std::string, std::unique_ptr<Gdiplus::Bitmap>> tiled_;
  std::map<std::string, std::unique_ptr<Gdiplus::FontFamily>> families_;
  std::map<std::string, std::unique_ptr<Gdiplus::Font>> fonts_;
  std::map<std::pair<const TvxObject*, std::string>, DrawnImage> drawn_;
};

}  // namespace scene

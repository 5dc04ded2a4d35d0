// The real form drawn at other display scales, reached the way a move to a monitor of another DPI
// reaches them (WM_DPICHANGED): the window takes the suggested rectangle, which fits the design's size
// at the new DPI; pictures are the renders made for the scale, pixel for pixel, or between renders the
// nearest larger one scaled down; text and outlines grow with the scale, outlines on whole pixels; and
// back at 96 DPI every pixel is as before. Pixels are read back from the window's bitmap.
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include "Pictures.h"
#include "Renderer.h"
#include "UnitMain.h"

using testsupport::Distance;
using testsupport::LoadPicture;

namespace {

// WM_GETDPISCALEDSIZE: the size a window wants at another DPI (Windows 10 1703 and later).
constexpr UINT kGetDpiScaledSize = 0x02E4;

// A design length or coordinate in pixels at dpi, rounded half up.
int AtDpi(double design, UINT dpi) { return static_cast<int>(std::floor(design * dpi / 96 + 0.5)); }

int Brightest(DWORD p) {
  return std::max({static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)});
}

// The real main form, drawn by a clock the test sets, at the DPI of the test's parameter.
class Form : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TFormMain>();
    FormMain = form_.get();
    Scene().SetClock([] { return 0.0; });
    Scene().Render();
  }
  void TearDown() override {
    FormMain = nullptr;
    form_.reset();
  }

  scene::TvxScene& Scene() { return *form_->vxScene1; }
  // What Windows does when the window moves to a monitor of dpi: asks the size it wants there and
  // suggests a rectangle of that size. Returns the suggestion.
  RECT MoveTo(UINT dpi) {
    SIZE size{};
    SendMessageW(form_->Handle(), kGetDpiScaledSize, dpi, reinterpret_cast<LPARAM>(&size));
    const RECT to{40, 30, 40 + size.cx, 30 + size.cy};
    SendMessageW(form_->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&to));
    dpi_ = dpi;
    Scene().Render();
    return to;
  }
  void Show(scene::TvxLayout* page) {
    form_->ShowPage(*page, *form_->Rectangle1);
    Scene().Render();
  }
  DWORD Pixel(int x, int y) { return Scene().GetRenderer()->PixelAt(x, y); }
  // Where an object lies at the DPI, by the test's own arithmetic.
  RECT Where(const scene::TvxObject& o) const {
    const scene::RectF r = o.AbsoluteRect();
    return RECT{AtDpi(r.X, dpi_), AtDpi(r.Y, dpi_), AtDpi(r.X + r.Width, dpi_), AtDpi(r.Y + r.Height, dpi_)};
  }
  // The height of the ink of a text in its colour, in and around its box.
  int InkHeight(const scene::TvxTextControl& text) {
    const RECT r = Where(text);
    const int bleed = AtDpi(4, dpi_);
    int top = r.bottom + bleed, bottom = r.top - bleed;
    for (int y = r.top - bleed; y < r.bottom + bleed; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (Distance(Pixel(x, y), text.TextColor) <= 80) top = std::min(top, y), bottom = std::max(bottom, y + 1);
    return bottom - top;
  }
  // How the picture's opaque pixels compare with those drawn with its top-left at (x, y): the largest
  // and the mean distance.
  struct Mismatch {
    int worst = 255;
    double mean = 255;
  };
  Mismatch CompareAt(Gdiplus::Bitmap& picture, int x, int y) {
    Mismatch m{0, 0};
    long sum = 0, count = 0;
    for (UINT py = 0; py < picture.GetHeight(); ++py) {
      for (UINT px = 0; px < picture.GetWidth(); ++px) {
        Gdiplus::Color c;
        picture.GetPixel(static_cast<INT>(px), static_cast<INT>(py), &c);
        if (c.GetA() != 255) continue;
        const int d = Distance(Pixel(x + static_cast<int>(px), y + static_cast<int>(py)), c.GetValue());
        m.worst = std::max(m.worst, d);
        sum += d;
        ++count;
      }
    }
    m.mean = count ? static_cast<double>(sum) / count : 255;
    return m;
  }
  // The best match of the picture centred in the box, give or take a pixel of rounding.
  Mismatch CompareCentredIn(Gdiplus::Bitmap& picture, const RECT& box) {
    const int x = box.left + (box.right - box.left - static_cast<int>(picture.GetWidth())) / 2;
    const int y = box.top + (box.bottom - box.top - static_cast<int>(picture.GetHeight())) / 2;
    Mismatch best;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const Mismatch m = CompareAt(picture, x + dx, y + dy);
        if (m.mean < best.mean) best = m;
      }
    }
    return best;
  }
  std::vector<DWORD> AllPixels() {
    std::vector<DWORD> pixels;
    for (int y = 0; y < AtDpi(602, dpi_); ++y)
      for (int x = 0; x < AtDpi(854, dpi_); ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }

  UINT dpi_ = 96;
  std::unique_ptr<TFormMain> form_;
};

class FormAtDpi : public Form, public ::testing::WithParamInterface<UINT> {};
// The scales the pictures are rendered for.
class FormAtRenderedDpi : public FormAtDpi {};

std::string DpiName(const ::testing::TestParamInfo<UINT>& info) { return std::to_string(info.param); }

// A picture drawn anew at width x height with high-quality filtering.
std::unique_ptr<Gdiplus::Bitmap> Resampled(Gdiplus::Bitmap& picture, int width, int height) {
  auto out = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
  Gdiplus::Graphics g(out.get());
  g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  g.DrawImage(&picture, Gdiplus::Rect(0, 0, width, height));
  return out;
}

}  // namespace

TEST_P(FormAtDpi, WindowTakesTheSuggestedRectangleOfTheDesignSize) {
  const UINT dpi = GetParam();
  const RECT to = MoveTo(dpi);
  EXPECT_EQ(to.right - to.left, AtDpi(854, dpi));
  EXPECT_EQ(to.bottom - to.top, AtDpi(602, dpi));
  RECT window;
  GetWindowRect(form_->Handle(), &window);
  EXPECT_EQ(window.left, to.left);
  EXPECT_EQ(window.top, to.top);
  EXPECT_EQ(window.right, to.right);
  EXPECT_EQ(window.bottom, to.bottom);
  // The body is painted exactly over its scaled rectangle.
  const RECT body = Where(*form_->LayoutBody);
  const int midX = (body.left + body.right) / 2, midY = (body.top + body.bottom) / 2;
  for (const POINT inside : {POINT{body.left, midY}, POINT{body.right - 1, midY}, POINT{midX, body.top},
                             POINT{midX, body.bottom - 1}})
    EXPECT_NE(Pixel(inside.x, inside.y) >> 24, 0u) << inside.x << "," << inside.y;
  for (const POINT outside : {POINT{body.left - 1, midY}, POINT{body.right, midY}, POINT{midX, body.top - 1},
                              POINT{midX, body.bottom}, POINT{AtDpi(854, dpi) - 1, AtDpi(602, dpi) - 1}})
    EXPECT_EQ(Pixel(outside.x, outside.y) >> 24, 0u) << outside.x << "," << outside.y;
}

// At 100, 125, 150 and 200 % each picture is its render for that scale, pixel for pixel: sharp, not a
// smaller render stretched.
TEST_P(FormAtRenderedDpi, PicturesAreTheRendersMadeForTheScale) {
  const UINT dpi = GetParam();
  scene::GdiplusSession gdiplus;
  MoveTo(dpi);
  const struct {
    const char* name;
    scene::TvxObject* object;
    scene::TvxLayout* page;
  } rows[] = {
      {"CLOSE_NORMAL", form_->BitmapStateButton2, form_->Layout1},
      {"MASCOT", form_->Image1, form_->Layout1},
      {"TRAVELLER", form_->Image4, form_->Layout1},
      {"SERVICE_TRAIN", form_->BitmapStateButton7, form_->Layout3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Show(row.page);
    // NAME at 100 %, NAME-125 and so on at the other scales.
    std::string name = row.name;
    if (dpi != 96) name += '-' + std::to_string(dpi * 100 / 96);
    auto render = LoadPicture(name.c_str());
    ASSERT_TRUE(render);
    EXPECT_LE(CompareCentredIn(*render, Where(*row.object)).worst, 3);
  }
}

// Text is set at the scaled size: its ink grows with the scale from what it is at 96 DPI.
TEST_P(FormAtDpi, TextGrowsWithTheScale) {
  const UINT dpi = GetParam();
  form_->Text2->SetVisible(false);  // its line lies close under Text1's
  for (const scene::TvxTextControl* text : {static_cast<scene::TvxTextControl*>(form_->Text1),
                                             static_cast<scene::TvxTextControl*>(form_->btnZDY)}) {
    SCOPED_TRACE(text->Name);
    MoveTo(96);
    const int atDesign = InkHeight(*text);
    ASSERT_GE(atDesign, 8);
    MoveTo(dpi);
    EXPECT_NEAR(InkHeight(*text), atDesign * dpi / 96.0, 2);
  }
}

// The buttons' outline is as wide as the scale makes one design pixel, in whole pixels, so it stays
// crisp: every pixel across it is the outline's colour and the face begins right after it.
TEST_P(FormAtDpi, OutlinesLieOnWholePixels) {
  const UINT dpi = GetParam();
  MoveTo(dpi);
  const RECT r = Where(*form_->btnKSAZ);
  const int width = std::max(1, AtDpi(1, dpi)), midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
  for (int i = 0; i < width; ++i) {
    for (const POINT edge : {POINT{r.left + i, midY}, POINT{r.right - 1 - i, midY}, POINT{midX, r.top + i},
                             POINT{midX, r.bottom - 1 - i}})
      EXPECT_LE(Distance(Pixel(edge.x, edge.y), 0xFF525252), 4) << "outline at " << edge.x << "," << edge.y;
  }
  for (const POINT face : {POINT{r.left + width, midY}, POINT{r.right - 1 - width, midY}, POINT{midX, r.top + width}})
    EXPECT_GT(Brightest(Pixel(face.x, face.y)), 0xB0) << "face at " << face.x << "," << face.y;
}

INSTANTIATE_TEST_SUITE_P(Dpi, FormAtDpi, ::testing::Values(96u, 120u, 144u, 168u, 192u), DpiName);
INSTANTIATE_TEST_SUITE_P(Dpi, FormAtRenderedDpi, ::testing::Values(96u, 120u, 144u, 192u), DpiName);

// At 175 % no render is made: each picture is the nearest larger render, 200 %, scaled down, which
// matches far better than the 150 % render scaled up.
TEST_F(Form, BetweenRendersTheNearestLargerOneIsScaledDown) {
  scene::GdiplusSession gdiplus;
  MoveTo(168);
  const struct {
    const char* name;
    scene::TvxObject* object;
  } rows[] = {{"TRAVELLER", form_->Image4}, {"MASCOT", form_->Image1}, {"CLOSE_NORMAL", form_->BitmapStateButton2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto design = LoadPicture(row.name);
    auto larger = LoadPicture((std::string(row.name) + "-200").c_str());
    auto smaller = LoadPicture((std::string(row.name) + "-150").c_str());
    ASSERT_TRUE(design && larger && smaller);
    const int w = AtDpi(design->GetWidth(), 168), h = AtDpi(design->GetHeight(), 168);
    const RECT box = Where(*row.object);
    const Mismatch fromLarger = CompareCentredIn(*Resampled(*larger, w, h), box);
    const Mismatch fromSmaller = CompareCentredIn(*Resampled(*smaller, w, h), box);
    EXPECT_LE(fromLarger.mean, 1.5);
    EXPECT_LT(fromLarger.mean * 2, fromSmaller.mean);
  }
}

// From 96 DPI to 150 % and back: the window and every pixel are as they were.
TEST_F(Form, BackAtTheDesignDpiEveryPixelIsAsBefore) {
  RECT before;
  GetWindowRect(form_->Handle(), &before);
  const std::vector<DWORD> pixels = AllPixels();
  MoveTo(144);
  EXPECT_NE(AllPixels().size(), pixels.size());
  const RECT back = MoveTo(96);
  RECT after;
  GetWindowRect(form_->Handle(), &after);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
  EXPECT_EQ(after.left, back.left);
  EXPECT_TRUE(AllPixels() == pixels);
}

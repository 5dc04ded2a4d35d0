// The window's look as the real form draws it: the pixels of its layered window's bitmap, read back
// from the renderer, with the scene's animation clock driven by the test.
#include <gtest/gtest.h>
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <shlwapi.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "Codecs.h"
#include "Owned.h"
#include "Renderer.h"
#include "UnitMain.h"
#include "Pictures.h"
#include "SetupDriver.h"
#include "TestSupport.h"

using testsupport::Distance;
using testsupport::LoadPicture;

namespace {

using testsupport::Pump;

struct Rgb {
  int r, g, b, a;
};

Rgb Channels(DWORD p) {
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF),
          static_cast<int>(p >> 24)};
}

int Brightest(DWORD p) {
  const Rgb c = Channels(p);
  return std::max({c.r, c.g, c.b});
}

// Real mouse input at a screen point.
void Mouse(POINT screen, DWORD flags) {
  testsupport::MouseAt(screen, flags);
  Pump(300);
}

// GDI+'s image format ids (ImageFormatPNG, ImageFormatJPEG), which mingw's libraries leave out.
constexpr GUID kPng{0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
constexpr GUID kJpeg{0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

class Gdiplus_ {
 public:
  Gdiplus_() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
  }
  ~Gdiplus_() { Gdiplus::GdiplusShutdown(token_); }

 private:
  ULONG_PTR token_ = 0;
};

// The bytes of an RCDATA resource of this program.
std::vector<uint8_t> ResourceBytes(const std::string& name) {
  const HMODULE module = GetModuleHandleW(nullptr);
  HRSRC info = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  const auto* bytes = info ? static_cast<const uint8_t*>(LockResource(LoadResource(module, info))) : nullptr;
  return bytes ? std::vector<uint8_t>(bytes, bytes + SizeofResource(module, info)) : std::vector<uint8_t>{};
}

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names) {
  if (!IS_INTRESOURCE(name)) reinterpret_cast<std::vector<std::string>*>(names)->push_back(name);
  return TRUE;
}

// The real main form, drawn by a clock the test sets.
class Look : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TFormMain>();
    FormMain = form_.get();
    Scene().SetClock([this] { return now_; });
    Scene().Render();
  }
  void TearDown() override {
    FormMain = nullptr;
    form_.reset();
  }

  scene::TvxScene& Scene() { return *form_->vxScene1; }
  void Show(scene::TvxLayout* page) { form_->ShowPage(*page, *form_->Rectangle1); }
  // Draws the whole window as the scene is at `t` seconds.
  void RenderAt(double t) {
    now_ = t;
    Scene().Render();
  }
  DWORD Pixel(int x, int y) { return Scene().GetRenderer()->PixelAt(x, y); }
  static RECT Where(const scene::TvxObject& o) {
    const scene::RectF r = o.AbsoluteRect();
    return RECT{static_cast<LONG>(r.X), static_cast<LONG>(r.Y), static_cast<LONG>(r.X + r.Width),
                static_cast<LONG>(r.Y + r.Height)};
  }
  std::vector<DWORD> Snapshot(const RECT& r) {
    std::vector<DWORD> pixels;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }
  // The lowest brightest channel within a rectangle: low where something dark is drawn.
  int DarkestIn(RECT r) {
    int darkest = 255;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) darkest = std::min(darkest, Brightest(Pixel(x, y)));
    return darkest;
  }

  double now_ = 0;
  std::unique_ptr<TFormMain> form_;
};

}  // namespace

// Every picture is stored at its size and format; the program icon has its images for each display
// scale and is the icon of the form's and the taskbar window's classes.
TEST(Pictures, StoredSizesFormatsAndTheProgramIcon) {
  Gdiplus_ gdiplus;
  struct Row {
    const char* name;
    UINT width, height;
  };
  const Row rows[] = {
      {"BORDER_LEFT", 6, 400},    {"BORDER_RIGHT", 6, 400},     {"BODY_FILL", 1, 400},
      {"MASCOT", 89, 83},         {"TRAVELLER", 130, 87},       {"SLOGAN", 308, 97},
      {"PANEL", 92, 240},         {"HAND_SLOGAN", 200, 27},     {"FOLDER", 32, 26},
      {"MIN_NORMAL", 28, 23},     {"MIN_HOT", 28, 23},          {"MIN_PRESSED", 28, 23},
      {"CLOSE_NORMAL", 28, 23},   {"CLOSE_HOT", 28, 23},        {"CLOSE_PRESSED", 28, 23},
      {"SERVICE_FLIGHT", 74, 74}, {"SERVICE_HOTEL", 74, 74},    {"SERVICE_GUIDE", 74, 74},
      {"SERVICE_TRAIN", 74, 74},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto picture = LoadPicture(row.name);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), row.width);
    EXPECT_EQ(picture->GetHeight(), row.height);
    GUID format{};
    picture->GetRawFormat(&format);
    const bool jpeg = std::string(row.name) == "BODY_FILL";
    EXPECT_TRUE(IsEqualGUID(format, jpeg ? kJpeg : kPng));
    if (!jpeg) {
      EXPECT_TRUE(Gdiplus::IsAlphaPixelFormat(picture->GetPixelFormat()));
    }
  }

  const HMODULE module = GetModuleHandleW(nullptr);
  HRSRC group = FindResourceA(module, "MAINICON", MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */);
  ASSERT_TRUE(group);
  const auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
  const WORD count = *reinterpret_cast<const WORD*>(dir + 4);
  std::multiset<std::pair<int, int>> images;  // side, bits per pixel
  for (WORD i = 0; i < count; ++i) {
    const BYTE* entry = dir + 6 + 14 * i;  // GRPICONDIRENTRY
    images.insert({entry[0] ? entry[0] : 256, *reinterpret_cast<const WORD*>(entry + 6)});
  }
  // 16 to 32: the small icon at 100 to 200 % display scale; 32 to 64: the large one.
  EXPECT_EQ(images, (std::multiset<std::pair<int, int>>{{48, 8}, {48, 32}, {32, 24}, {32, 32}, {16, 24}, {16, 32},
                                                        {64, 32}, {40, 32}, {24, 32}, {20, 32}}));

  const auto icon = reinterpret_cast<ULONG_PTR>(LoadIconA(module, "MAINICON"));
  ASSERT_NE(icon, 0u);
  TFormMain form;
  EXPECT_EQ(GetClassLongPtrW(form.Handle(), GCLP_HICON), icon);
  appkit::Application.Initialize();
  EXPECT_EQ(GetClassLongPtrW(appkit::Application.Handle(), GCLP_HICON), icon);
}

// Every picture the program carries, at every scale, is read by its own decoders (so drawing needs no
// image codec library) into exactly the pixels GDI+ gives when it draws the picture onto premultiplied
// pixels, as the renderer did before it had its own.
TEST(Pictures, OwnDecodersGiveGdiplusPixelsForEveryRender) {
  Gdiplus_ gdiplus;
  std::vector<std::string> names;
  EnumResourceNamesA(GetModuleHandleW(nullptr), MAKEINTRESOURCEA(10), CollectName, reinterpret_cast<LONG_PTR>(&names));
  ASSERT_GE(names.size(), 19u * 4);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = ResourceBytes(name);
    const auto own = scene::DecodePicture(bytes.data(), bytes.size());
    ASSERT_TRUE(own);
    auto decoded = LoadPicture(name.c_str());
    ASSERT_TRUE(decoded);
    const int width = static_cast<int>(decoded->GetWidth()), height = static_cast<int>(decoded->GetHeight());
    ASSERT_EQ(own->Width, width);
    ASSERT_EQ(own->Height, height);
    Gdiplus::Bitmap reference(width, height, PixelFormat32bppPARGB);
    {
      Gdiplus::Graphics g(&reference);
      g.Clear(Gdiplus::Color(0, 0, 0, 0));
      g.DrawImage(decoded.get(), 0, 0, width, height);
    }
    Gdiplus::BitmapData data{};
    Gdiplus::Rect all(0, 0, width, height);
    ASSERT_EQ(reference.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data), Gdiplus::Ok);
    int differing = 0;
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(data.Scan0) + y * data.Stride);
      for (int x = 0; x < width; ++x) differing += row[x] != own->Pixels[static_cast<size_t>(y) * width + x];
    }
    reference.UnlockBits(&data);
    EXPECT_EQ(differing, 0);
  }
}

// Damaged pictures and forms the decoders do not read give nothing, for GDI+ to try; they never read
// past the bytes.
TEST(Pictures, OwnDecodersRefuseWhatTheyCannotRead) {
  const std::vector<uint8_t> png = ResourceBytes("MASCOT"), jpeg = ResourceBytes("BODY_FILL");
  ASSERT_GT(png.size(), 100u);
  ASSERT_GT(jpeg.size(), 100u);
  auto changed = [](std::vector<uint8_t> bytes, size_t at, uint8_t value) {
    bytes.at(at) = value;
    return bytes;
  };
  auto cut = [](const std::vector<uint8_t>& bytes, size_t size) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(size));
  };
  // In the PNG header: byte 24 is the bit depth, 25 the colour type, 28 the interlace method.
  size_t sof = 2;
  while (sof + 1 < jpeg.size() && !(jpeg[sof] == 0xFF && jpeg[sof + 1] == 0xC0)) ++sof;
  ASSERT_LT(sof + 1, jpeg.size());
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"PNG signature only", cut(png, 8)},
      {"PNG cut in its data", cut(png, png.size() / 2)},
      {"PNG data changed", changed(png, png.size() - 20, static_cast<uint8_t>(png[png.size() - 20] ^ 0x55))},
      {"PNG of 16 bits a sample", changed(png, 24, 16)},
      {"PNG with a palette", changed(png, 25, 3)},
      {"PNG interlaced", changed(png, 28, 1)},
      {"JPEG cut in its header", cut(jpeg, sof + 4)},
      {"JPEG progressive", changed(jpeg, sof + 1, 0xC2)},
      {"neither", changed(png, 0, 'G')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(scene::DecodePicture(c.bytes.data(), c.bytes.size()));
  }
}

TEST_F(Look, TransparentAroundTheBodyShadedBlueToWhiteWithin) {
  for (const POINT p : {POINT{0, 0}, POINT{853, 601}, POINT{134, 300}, POINT{685, 300}, POINT{400, 117},
                        POINT{400, 518}}) {
    EXPECT_EQ(Pixel(p.x, p.y) >> 24, 0u) << p.x << "," << p.y;
  }
  // A column of the body where nothing lies over the fill strip at its top and bottom.
  const Rgb top = Channels(Pixel(441, 121)), bottom = Channels(Pixel(441, 514));
  EXPECT_EQ(top.a, 255);
  EXPECT_GT(top.b, top.r + 60);  // blue
  EXPECT_EQ(bottom.a, 255);
  EXPECT_GE(std::min({bottom.r, bottom.g, bottom.b}), 235);  // white
}

// "buttonstyle": a vertical gradient from #FCFCFC to #B8B8B8 inside the outline #525252, with
// rounded corners.
TEST_F(Look, ButtonsShadeDownwardsInsideTheirOutline) {
  form_->btnOver->SetEnabled(true);  // its disabled look is another test's
  const std::pair<scene::TvxButton*, scene::TvxLayout*> rows[] = {
      {form_->btnKSAZ, form_->Layout1}, {form_->Button2, form_->Layout4}, {form_->Button3, form_->Layout4},
      {form_->Button4, form_->Layout2}, {form_->Button5, form_->Layout2}, {form_->Button6, form_->Layout2},
      {form_->btnOver, form_->Layout3},
  };
  for (const auto& [button, page] : rows) {
    SCOPED_TRACE(button->Name);
    Show(page);
    RenderAt(0);
    const RECT r = Where(*button);
    const int midY = (r.top + r.bottom) / 2;
    for (const POINT edge : {POINT{r.left, midY}, POINT{r.right - 1, midY}, POINT{r.left + 4, r.top},
                             POINT{r.left + 4, r.bottom - 1}}) {
      EXPECT_LE(Distance(Pixel(edge.x, edge.y), 0xFF525252), 4) << "outline at " << edge.x << "," << edge.y;
    }
    EXPECT_GT(Brightest(Pixel(r.left, r.top)), 0x90) << "the corner is rounded off";
    const DWORD high = Pixel(r.left + 3, r.top + 2), low = Pixel(r.left + 3, r.bottom - 3);
    EXPECT_LE(Distance(high, 0xFFF6F6F6), 6);
    EXPECT_LE(Distance(low, 0xFFBEBEBE), 8);
  }
}

// "textboxstyle": white inside the outline #C1C1C1, the text in #373737 inset by 4.
TEST_F(Look, TextBoxWhiteInsideItsOutline) {
  Show(form_->Layout2);
  form_->TextBox2_path->SetText(L"C:\\Program Files");
  RenderAt(0);
  const RECT r = Where(*form_->TextBox2_path);
  const int midY = (r.top + r.bottom) / 2;
  EXPECT_LE(Distance(Pixel(r.left, midY), 0xFFC1C1C1), 2);
  EXPECT_LE(Distance(Pixel(r.right - 1, midY), 0xFFC1C1C1), 2);
  EXPECT_EQ(Pixel(r.left + 2, r.top + 2), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(r.left + 3, midY), 0xFFFFFFFFu) << "the text starts 4 pixels in";
  int closest = 255;
  for (int x = r.left + 4; x < r.left + 60; ++x)
    for (int y = r.top + 4; y < r.bottom - 4; ++y) closest = std::min(closest, Distance(Pixel(x, y), 0xFF373737));
  EXPECT_LE(closest, 24);
}

// A disabled button ("快速安装" once the agreement is cleared) is drawn faded, its caption grey.
TEST_F(Look, DisabledButtonLooksDifferentFromEnabled) {
  const RECT r = Where(*form_->btnKSAZ);
  const int midY = (r.top + r.bottom) / 2;
  const DWORD outline = Pixel(r.left, midY), face = Pixel(r.left + 3, r.bottom - 3);
  const int caption = DarkestIn(RECT{r.left + 5, r.top + 2, r.right - 5, r.bottom - 2});
  form_->CheckBox1->SetIsChecked(false);  // the agreement gate disables the button
  ASSERT_FALSE(form_->btnKSAZ->Enabled());
  RenderAt(0);
  EXPECT_GT(Brightest(Pixel(r.left, midY)), Brightest(outline) + 40);
  EXPECT_NE(Pixel(r.left + 3, r.bottom - 3), face);
  EXPECT_GT(DarkestIn(RECT{r.left + 5, r.top + 2, r.right - 5, r.bottom - 2}), caption + 60);
}

// The tick fades in over 0.1 s when the box is ticked and is gone at once when it is cleared.
TEST_F(Look, CheckMarkFadesInAndIsGoneAtOnce) {
  const RECT r = Where(*form_->CheckBox1);
  const int boxTop = r.top + (r.bottom - r.top - 13) / 2;
  const RECT inside{r.left + 2, boxTop + 2, r.left + 11, boxTop + 11};
  EXPECT_LT(DarkestIn(inside), 0x40) << "ticked in the design";

  now_ = 10;
  form_->CheckBox1->SetIsChecked(false);
  RenderAt(10);
  const int cleared = DarkestIn(inside);
  EXPECT_GT(cleared, 0x80);

  form_->CheckBox1->SetIsChecked(true);
  RenderAt(10);
  EXPECT_EQ(DarkestIn(inside), cleared) << "transparent when the fade starts";
  RenderAt(10.05);
  const int halfway = DarkestIn(inside);
  EXPECT_LT(halfway, cleared - 20);
  EXPECT_GT(halfway, 0x40);
  RenderAt(10.1);
  EXPECT_LT(DarkestIn(inside), 0x40);
}

// Selecting another choice fades one dot out and the other in, over 0.1 s both ways.
TEST_F(Look, RadioDotsFadeBothWays) {
  Show(form_->Layout4);
  RenderAt(0);
  auto dot = [this](scene::TvxRadioButton* radio) {
    const RECT r = Where(*radio);
    const int top = r.top + (r.bottom - r.top - 13) / 2;
    return DarkestIn(RECT{r.left + 5, top + 5, r.left + 8, top + 8});
  };
  ASSERT_TRUE(form_->RadioButton1->IsChecked());
  const int on = dot(form_->RadioButton1), off = dot(form_->RadioButton3);
  EXPECT_LT(on, 0x40);
  EXPECT_GT(off, 0x70);

  now_ = 5;
  form_->RadioButton3->SetIsChecked(true);
  RenderAt(5.05);
  for (scene::TvxRadioButton* radio : {form_->RadioButton1, form_->RadioButton3}) {
    EXPECT_GT(dot(radio), on + 15) << radio->Name;
    EXPECT_LT(dot(radio), off - 15) << radio->Name;
  }
  RenderAt(5.1);
  EXPECT_EQ(dot(form_->RadioButton1), off);
  EXPECT_EQ(dot(form_->RadioButton3), on);
}

// Texts in their colour and at their size in pixels; a text without alignment is centred both ways.
TEST_F(Look, TextsInTheirColourSizeAndPlace) {
  struct Row {
    scene::TvxTextControl* text;
    scene::TvxLayout* page;
    scene::Color color;
    int minHeight, maxHeight;  // of the ink, for the em size in pixels
  };
  const Row rows[] = {
      {form_->Text1, form_->Layout1, 0xFFFFFFFF, 9, 15},    // bold, 14
      {form_->Text5, form_->Layout3, 0xFF000000, 9, 15},    // 14
      {form_->btnZDY, form_->Layout1, 0xFF1D758E, 8, 13},   // 12
      {form_->CheckBox1, form_->Layout1, 0xFF000000, 7, 12},  // caption, 11
  };
  form_->Text2->SetVisible(false);  // its line lies close under Text1's
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text->Name);
    Show(row.page);
    RenderAt(0);
    RECT r = Where(*row.text);
    if (row.text == form_->CheckBox1) r.left += 13 + 2;  // the caption only, right of the box
    RECT ink{r.right, r.bottom, r.left, r.top};
    int closest = 255;
    for (int y = r.top - 4; y < r.bottom + 4; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        const int d = Distance(Pixel(x, y), row.color);
        closest = std::min(closest, d);
        if (d > 80) continue;
        ink = RECT{std::min(ink.left, static_cast<LONG>(x)), std::min(ink.top, static_cast<LONG>(y)),
                   std::max(ink.right, static_cast<LONG>(x + 1)), std::max(ink.bottom, static_cast<LONG>(y + 1))};
      }
    }
    EXPECT_LE(closest, 24) << "no pixel in the text's colour";
    EXPECT_GE(ink.bottom - ink.top, row.minHeight);
    EXPECT_LE(ink.bottom - ink.top, row.maxHeight);
    if (row.text == form_->btnZDY) {
      EXPECT_NEAR((ink.left + ink.right) / 2.0, (r.left + r.right) / 2.0, 3);
      EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (r.top + r.bottom) / 2.0, 3);
    }
  }
}

// The band sweeps the indicator from -50 to 800 in 4 s and starts again, also when the bar is full;
// out of the indicator it is not drawn.
TEST_F(Look, ProgressHighlightSweepsAndStartsAgain) {
  Show(form_->Layout3);
  form_->ProgressBar1->SetValue(50);
  RenderAt(0);  // the bar takes its style: the sweep starts
  const RECT bar = Where(*form_->ProgressBar1);
  const int row = (bar.top + bar.bottom) / 2;
  // The track's outline, and the indicator 1 pixel in, half of the 418 pixels long.
  EXPECT_LE(Distance(Pixel(bar.left, row), 0xFFA2A2A2), 2);
  RenderAt(3.5);  // the band is past the indicator
  EXPECT_LE(Distance(Pixel(bar.left + 1 + 200, row), 0xFFA0A7B1), 10) << "indicator";
  EXPECT_LE(Distance(Pixel(bar.left + 1 + 218, row), 0xFFE7E7E7), 10) << "track";
  form_->ProgressBar1->SetValue(100);
  const int left = bar.left + 1 + 2, right = bar.right - 1 - 2;  // the indicator less the band's inset
  auto bandCentre = [&]() {
    int darkest = 256, at = -1;
    int lightest = 0;
    for (int x = left; x < right; ++x) {
      const int v = Brightest(Pixel(x, row));
      lightest = std::max(lightest, v);
      if (v < darkest) darkest = v, at = x;
    }
    return lightest - darkest > 4 ? at : -1;  // -1: the row is plain
  };
  struct Row {
    double t;
    float position;  // of the band's left edge in the indicator; its darkest line is 31 further
  };
  for (const Row& r : {Row{1, 162.5f}, Row{1.5, 268.75f}, Row{4.5, 56.25f}, Row{8.75, 109.375f}}) {
    SCOPED_TRACE(r.t);
    RenderAt(r.t);
    EXPECT_NEAR(bandCentre(), bar.left + 1 + r.position + 31, 2);
  }
  RenderAt(3.5);  // at 693.75, past the indicator's end
  EXPECT_EQ(bandCentre(), -1);
}

// The frame clock runs only while an animation of a visible object runs: idle pages use no timer.
TEST_F(Look, FrameClockRunsOnlyWhileSomethingAnimates) {
  RenderAt(0);
  EXPECT_FALSE(Scene().FrameClockRunning());
  now_ = 1;
  form_->CheckBox1->SetIsChecked(false);
  form_->CheckBox1->SetIsChecked(true);
  RenderAt(1);
  EXPECT_TRUE(Scene().FrameClockRunning());
  RenderAt(1.2);
  EXPECT_FALSE(Scene().FrameClockRunning());

  Show(form_->Layout3);
  RenderAt(2);
  EXPECT_TRUE(Scene().FrameClockRunning());
  RenderAt(60);
  EXPECT_TRUE(Scene().FrameClockRunning()) << "the sweep never ends while the page is shown";
  Show(form_->Layout1);
  RenderAt(61);
  EXPECT_FALSE(Scene().FrameClockRunning());
}

// The minimise and close buttons show their hot picture under the mouse and their pressed picture
// while pressed; the service pictures never change.
TEST_F(Look, PictureButtonsFollowTheMouseServicePicturesNever) {
  Gdiplus_ gdiplus;
  form_->Show();
  Pump(500);
  RECT window;
  GetWindowRect(form_->Handle(), &window);
  auto screen = [&](const RECT& r) { return POINT{window.left + (r.left + r.right) / 2, window.top + (r.top + r.bottom) / 2}; };
  auto matches = [&](const RECT& r, const char* name) {
    auto picture = LoadPicture(name);
    if (!picture) return false;
    for (int y = 0; y < r.bottom - r.top; ++y) {
      for (int x = 0; x < r.right - r.left; ++x) {
        Gdiplus::Color c;
        picture->GetPixel(x, y, &c);
        if (Distance(Pixel(r.left + x, r.top + y), c.GetValue()) > 3) return false;
      }
    }
    return true;
  };
  const POINT away{window.left + 300, window.top + 300};  // the empty welcome page
  for (const auto& [button, names] :
       {std::pair{form_->BitmapStateButton1, std::array{"MIN_NORMAL", "MIN_HOT", "MIN_PRESSED"}},
        std::pair{form_->BitmapStateButton2, std::array{"CLOSE_NORMAL", "CLOSE_HOT", "CLOSE_PRESSED"}}}) {
    SCOPED_TRACE(button->Name);
    RECT r = Where(*button);
    // The close button covers the minimise button's last column.
    if (button == form_->BitmapStateButton1) r.right = Where(*form_->BitmapStateButton2).left;
    EXPECT_TRUE(matches(r, names[0]));
    Mouse(screen(r), 0);
    EXPECT_TRUE(matches(r, names[1]));
    Mouse(screen(r), MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(matches(r, names[2]));
    Mouse(away, 0);  // released away from the button: no click
    Mouse(away, MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(matches(r, names[0]));
  }

  // The service pictures ignore the mouse: hovering and pressing leave every pixel as it was.
  Show(form_->Layout3);
  Pump(300);
  for (scene::TvxBitmapStateButton* button : {form_->BitmapStateButton4, form_->BitmapStateButton5,
                                              form_->BitmapStateButton6, form_->BitmapStateButton7}) {
    SCOPED_TRACE(button->Name);
    const RECT r = Where(*button);
    const std::vector<DWORD> before = Snapshot(r);
    Mouse(screen(r), 0);
    EXPECT_EQ(Snapshot(r), before);
    Mouse(screen(r), MOUSEEVENTF_LEFTDOWN);
    EXPECT_EQ(Snapshot(r), before);
    Mouse(screen(r), MOUSEEVENTF_LEFTUP);
  }
}

// The object holding the keyboard shows a dotted cue only once the keyboard has been used: focused as
// a mouse press focuses it, the look stays the mouse-only one the screenshots show.
TEST_F(Look, FocusCueOnlyOnceTheKeyboardIsUsed) {
  const RECT quick = Where(*form_->btnKSAZ), agree = Where(*form_->CheckBox1);
  RenderAt(1);
  const std::vector<DWORD> plainQuick = Snapshot(quick), plainAgree = Snapshot(agree);
  auto darkOnTopRow = [&](const RECT& r) {
    int dark = 0;
    for (int x = r.left; x < r.right; ++x) dark += Brightest(Pixel(x, r.top)) < 0x60;
    return dark;
  };
  ASSERT_EQ(darkOnTopRow(agree), 0);

  Scene().SetFocused(form_->btnKSAZ);
  RenderAt(1);
  EXPECT_EQ(Snapshot(quick), plainQuick);

  // Tab moves on to the check box, which shows the cue round its bounds; the button is as before.
  SendMessageW(form_->Handle(), WM_KEYDOWN, VK_TAB, 0);
  EXPECT_TRUE(Scene().State().FocusCues);
  ASSERT_EQ(Scene().State().Focused, form_->CheckBox1);
  RenderAt(1);
  EXPECT_EQ(Snapshot(quick), plainQuick);
  EXPECT_NE(Snapshot(agree), plainAgree);
  // Dotted: about every other pixel of the row.
  EXPECT_GE(darkOnTopRow(agree), (agree.right - agree.left) / 3);
  EXPECT_LE(darkOnTopRow(agree), (agree.right - agree.left) * 2 / 3);
}

// The real program started at the display scales of 100, 125, 150 and 200 %: its window opens where
// and as large as the scale puts the design's 854 x 602 at (243, 138), its objects lie at their scaled
// places, and real clicks there reach them (and clicks at the unscaled places do not).
#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include <ostream>
#include <string>
#include "FormInspect.h"
#include "LogPixels.h"
#include "SetupDriver.h"

using namespace testsupport;

namespace {

struct Scale {
  UINT dpi;
  RECT window;  // left, top, right, bottom on the screen
  // Client pixels of a few objects: the design's rectangles times dpi / 96, each edge rounded.
  std::map<std::string, RECT> objects;
};

const Scale kScales[] = {
    {96,
     {243, 138, 243 + 854, 138 + 602},
     {{"btnKSAZ", {589, 484, 669, 511}},
      {"btnZDY", {526, 487, 576, 509}},
      {"CheckBox1", {155, 488, 271, 507}},
      {"Button5", {513, 483, 588, 510}},
      {"BitmapStateButton2", {651, 118, 679, 141}}}},
    {120,
     {304, 173, 304 + 1068, 173 + 753},
     {{"btnKSAZ", {736, 605, 836, 639}},
      {"btnZDY", {658, 609, 720, 636}},
      {"CheckBox1", {194, 610, 339, 634}},
      {"Button5", {641, 604, 735, 638}},
      {"BitmapStateButton2", {814, 148, 849, 176}}}},
    {144,
     {365, 207, 365 + 1281, 207 + 903},
     {{"btnKSAZ", {884, 726, 1004, 767}},
      {"btnZDY", {789, 731, 864, 764}},
      {"CheckBox1", {233, 732, 407, 761}},
      {"Button5", {770, 725, 882, 765}},
      {"BitmapStateButton2", {977, 177, 1019, 212}}}},
    {192,
     {486, 276, 486 + 1708, 276 + 1204},
     {{"btnKSAZ", {1178, 968, 1338, 1022}},
      {"btnZDY", {1052, 974, 1152, 1018}},
      {"CheckBox1", {310, 976, 542, 1014}},
      {"Button5", {1026, 966, 1176, 1020}},
      {"BitmapStateButton2", {1302, 236, 1358, 282}}}},
};

void PrintTo(const Scale& scale, std::ostream* out) { *out << scale.dpi << " DPI"; }

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

POINT Middle(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class WindowAtScale : public ::testing::TestWithParam<Scale> {};

}  // namespace

TEST_P(WindowAtScale, OpensScaledAndTakesClicksWhereItDraws) {
  const Scale& scale = GetParam();
  dpitest::StartProgramsAt(scale.dpi);
  SetupProcess setup(SetupExePath(), "");
  const HWND w = setup.Window();
  RECT window;
  GetWindowRect(w, &window);
  EXPECT_EQ(Text(window), Text(scale.window));

  const FormSnapshot first = InspectForm(w);
  for (const auto& [name, pixels] : scale.objects) EXPECT_EQ(Text(first.ClientRect(name)), Text(pixels)) << name;
  // The design's coordinates stay as they were: only the pixels scale.
  EXPECT_EQ(first.Field("btnKSAZ", "x") + "," + first.Field("btnKSAZ", "y") + " " + first.Field("btnKSAZ", "w") +
                "x" + first.Field("btnKSAZ", "h"),
            "448,366 80x27");

  // Where "快速安装" lies at 100 %: at the larger scales that is painted page, which takes no click.
  if (scale.dpi != 96) setup.Click(629, 497);
  // "自定义" at its scaled place opens the custom page, its "上一步" leads back.
  const POINT custom = Middle(scale.objects.at("btnZDY"));
  setup.Click(custom.x, custom.y);
  EXPECT_EQ(WaitForField(w, "Layout2", "visible", "1").Field("Layout2", "visible"), "1");
  const POINT back = Middle(scale.objects.at("Button5"));
  setup.Click(back.x, back.y);
  const FormSnapshot welcome = WaitForField(w, "Layout1", "visible", "1");
  EXPECT_EQ(welcome.Field("Layout1", "visible"), "1");
  EXPECT_EQ(welcome.Field("Layout2", "visible"), "0");
  EXPECT_EQ(welcome.Field("Layout3", "visible"), "0") << "a click at an unscaled place started the install";
  // The close picture button ends the program.
  const POINT close = Middle(scale.objects.at("BitmapStateButton2"));
  setup.Click(close.x, close.y);
  EXPECT_TRUE(setup.WaitForExit(60000));
}

INSTANTIATE_TEST_SUITE_P(Dpi, WindowAtScale, ::testing::ValuesIn(kScales),
                         [](const ::testing::TestParamInfo<Scale>& info) { return std::to_string(info.param.dpi); });

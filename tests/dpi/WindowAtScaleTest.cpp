// The real program started at the display scales of 100, 125, 150 and 200 %: its window opens where
// and as large as the scale puts the design's 854 x 602 at (243, 138), its objects lie at their scaled
// places (as its accessible objects report them), and real clicks there reach them (and a click at an
// unscaled place does not).
#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include <ostream>
#include <string>
#include "AccessibleReader.h"
#include "LogPixels.h"
#include "SetupDriver.h"
#include "WizardTexts.h"

using namespace testsupport;

namespace {

struct Scale {
  UINT dpi;
  RECT window;  // left, top, right, bottom on the screen
  // Client pixels of a few objects, by what they are called: the design's rectangles times dpi / 96,
  // each edge rounded.
  std::map<std::string, RECT> objects;
};

const Scale kScales[] = {
    {96,
     {243, 138, 243 + 854, 138 + 602},
     {{wizard::kQuickInstall, {589, 484, 669, 511}},
      {wizard::kCustom, {526, 487, 576, 509}},
      {wizard::kAgree, {155, 488, 271, 507}},
      {wizard::kClose, {651, 118, 679, 141}}}},
    {120,
     {304, 173, 304 + 1068, 173 + 753},
     {{wizard::kQuickInstall, {736, 605, 836, 639}},
      {wizard::kCustom, {658, 609, 720, 636}},
      {wizard::kAgree, {194, 610, 339, 634}},
      {wizard::kClose, {814, 148, 849, 176}}}},
    {144,
     {365, 207, 365 + 1281, 207 + 903},
     {{wizard::kQuickInstall, {884, 726, 1004, 767}},
      {wizard::kCustom, {789, 731, 864, 764}},
      {wizard::kAgree, {233, 732, 407, 761}},
      {wizard::kClose, {977, 177, 1019, 212}}}},
    {192,
     {486, 276, 486 + 1708, 276 + 1204},
     {{wizard::kQuickInstall, {1178, 968, 1338, 1022}},
      {wizard::kCustom, {1052, 974, 1152, 1018}},
      {wizard::kAgree, {310, 976, 542, 1014}},
      {wizard::kClose, {1302, 236, 1358, 282}}}},
};
// "上一步" on the custom-folder page.
const std::map<UINT, RECT> kBack = {
    {96, {513, 483, 588, 510}}, {120, {641, 604, 735, 638}}, {144, {770, 725, 882, 765}}, {192, {1026, 966, 1176, 1020}}};

void PrintTo(const Scale& scale, std::ostream* out) { *out << scale.dpi << " DPI"; }

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// The client rectangle r of the window at origin, on the screen.
RECT OnScreen(RECT r, const RECT& window) {
  OffsetRect(&r, window.left, window.top);
  return r;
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

  const AccessibleWindow reader(w);
  for (const auto& [name, pixels] : scale.objects) {
    const auto shown = reader.Child(name);
    ASSERT_TRUE(shown) << name;
    EXPECT_EQ(Text(shown->Place), Text(OnScreen(pixels, scale.window))) << name;
  }

  // Where "快速安装" lies at 100 %: at the larger scales that is painted page, which takes no click.
  if (scale.dpi != 96) setup.Click(629, 497);
  // "自定义" at its scaled place opens the custom page, its "上一步" leads back.
  const POINT custom = Middle(scale.objects.at(wizard::kCustom));
  setup.Click(custom.x, custom.y);
  const auto back = reader.WaitFor(wizard::kBack);
  ASSERT_TRUE(back) << "the custom page did not open";
  EXPECT_EQ(Text(back->Place), Text(OnScreen(kBack.at(scale.dpi), scale.window)));
  const POINT backAt = Middle(kBack.at(scale.dpi));
  setup.Click(backAt.x, backAt.y);
  EXPECT_TRUE(reader.WaitFor(wizard::kQuickInstall)) << "the welcome page did not come back";
  EXPECT_FALSE(reader.Child(wizard::kFinish)) << "a click at an unscaled place started the install";
  // The close picture button ends the program.
  const POINT close = Middle(scale.objects.at(wizard::kClose));
  setup.Click(close.x, close.y);
  EXPECT_TRUE(setup.WaitForExit(60000));
}

INSTANTIATE_TEST_SUITE_P(Dpi, WindowAtScale, ::testing::ValuesIn(kScales),
                         [](const ::testing::TestParamInfo<Scale>& info) { return std::to_string(info.param.dpi); });

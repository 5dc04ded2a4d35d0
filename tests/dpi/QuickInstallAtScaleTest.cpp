// A quick install at 150 % display scale, driven by a real click on "快速安装" where the program draws
// it, its closing message answered.
#include "Installation.h"
#include "LogPixels.h"

using namespace testsupport;
using e2e::EndToEnd;

TEST_F(EndToEnd, QuickInstallAt150Percent) {
  dpitest::StartProgramsAt(144);
  SetupProcess setup(SetupExePath(), "");
  RECT window;
  GetWindowRect(setup.Window(), &window);
  ASSERT_EQ(window.right - window.left, 1281) << "the program does not run at 150 %";
  ClickNamed(setup, wizard::kQuickInstall);
  const MessageBoxSeen box = setup.AnswerMessageBox(120000);
  EXPECT_EQ(box.Title, e2e::kTitle);
  EXPECT_EQ(box.Text, e2e::kInstallDone);
  EXPECT_TRUE(setup.WaitForExit(30000));
  e2e::ExpectInstallation(places_.ProgramFiles + "\\Nimbara\\", places_);
}

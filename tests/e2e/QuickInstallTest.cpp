// A quick install with the real program: one click on "快速安装", the closing message answered.
#include <cstdio>
#include "Installation.h"

using namespace testsupport;
using e2e::EndToEnd;

TEST_F(EndToEnd, QuickInstall) {
  // A desktop link left from an earlier install is written again.
  const std::string desktopLink = places_.Desktop + "\\Nimbara.lnk";
  ASSERT_TRUE(WriteFileBytes(desktopLink, "stale"));

  SetupProcess setup(SetupExePath(), "");
  const DWORD clicked = GetTickCount();
  ClickNamed(setup, wizard::kQuickInstall);
  ASSERT_TRUE(FindProcessWindow(setup.ProcessId(), "#32770", 120000));
  const DWORD elapsed = GetTickCount() - clicked;
  std::printf("from the click on the quick-install button to the message: %lu ms\n", elapsed);
  RecordProperty("click_to_message_ms", static_cast<int>(elapsed));

  const MessageBoxSeen box = setup.AnswerMessageBox();
  EXPECT_EQ(box.Title, e2e::kTitle);
  EXPECT_EQ(box.Text, e2e::kInstallDone);
  EXPECT_EQ(box.Icon, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_TRUE(setup.WaitForExit(30000));

  const std::string installDir = places_.ProgramFiles + "\\Nimbara\\";
  e2e::ExpectInstallation(installDir, places_);
  // The installed application runs.
  const auto apps = e2e::RunningApplications();
  ASSERT_EQ(apps.size(), 1u);
  EXPECT_EQ(lstrcmpiA(e2e::ImagePath(apps[0].get()).c_str(), (installDir + "Korvane.exe").c_str()), 0)
      << e2e::ImagePath(apps[0].get());
  // Started by the desktop shell, with the user's rights, not by the elevated program.
  EXPECT_EQ(StarterName(apps[0].get()), "explorer.exe");
}

// The elevated program copies its own file as the uninstaller that the system's list of programs later
// starts elevated. A user who can write the folder the setup program was started from (a download
// folder) must not be able to move that file aside and put another program in its place meanwhile.
#include "Installation.h"

using namespace testsupport;
using e2e::EndToEnd;

TEST_F(EndToEnd, TheRunningProgramsFileCannotBeSwappedForTheUninstallerCopy) {
  const std::string folder = MakeTempDir("download");
  const std::string setupExe = folder + "\\NimbaraSetup.exe", aside = folder + "\\moved-aside.exe";
  ASSERT_TRUE(CopyFileA(SetupExePath().c_str(), setupExe.c_str(), TRUE));
  const std::string original = ReadFileBytes(setupExe);

  SetupProcess setup(setupExe, "");
  const bool moved = MoveFileA(setupExe.c_str(), aside.c_str());
  EXPECT_FALSE(moved) << "the running program's file was moved aside";
  if (moved) {
    EXPECT_TRUE(WriteFileBytes(setupExe, "another program"));
  }

  ClickNamed(setup, wizard::kQuickInstall);
  const MessageBoxSeen box = setup.AnswerMessageBox(120000);
  EXPECT_EQ(box.Text, e2e::kInstallDone);
  EXPECT_TRUE(setup.WaitForExit(30000));
  EXPECT_TRUE(ReadFileBytes(places_.Uninstaller) == original) << "the uninstaller copy is not the program that ran";
}

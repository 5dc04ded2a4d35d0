// The finishing, the icon removal and the uninstall, hosted by this test program, while the shell
// cannot give the desktop or the Start menu. (The real program cannot get this far under Wine: there
// every folder lookup goes through the desktop, so Program Files goes missing with it and the program
// ends at start.) Each step that needs a missing folder names it; nothing is formed at the root of the
// current drive, where "\Nimbara.lnk" and "\Nimbara" would lie on an empty folder; the other steps run.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "Files.h"
#include "Install.h"
#include "InstallDriver.h"
#include "Maintenance.h"
#include "TestSupport.h"
#include "WizardTexts.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

const std::string kShortcut = "\xBF\xEC\xBD\xDD\xB7\xBD\xCA\xBD ";  // 快捷方式
const std::string kFolder = "\xCE\xC4\xBC\xFE\xBC\xD0 ";            // 文件夹
const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QZT";
const char* const kValues[] = {"DisplayName", "DisplayIcon", "UninstallString"};

class MissingShellFolders : public ::testing::Test {
 protected:
  // Before this process asks the shell for any folder: Wine keeps a folder's path once it has it.
  static void SetUpTestSuite() {
    desktop_ = std::make_unique<testsupport::ShellFolderUnfindable>("Desktop");
    startMenu_ = std::make_unique<testsupport::ShellFolderUnfindable>("Start Menu");
  }
  static void TearDownTestSuite() {
    desktop_.reset();
    startMenu_.reset();
  }
  void SetUp() override {
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
    ASSERT_TRUE(appkit::ForceDirectories("C:\\Nimbara"));
    ASSERT_TRUE(WriteFileBytes("C:\\Nimbara\\keep", "keep"));
    ASSERT_TRUE(WriteFileBytes("C:\\Nimbara.lnk", "keep"));
  }
  // What lay at the drive root is as it was, and nothing joined it there.
  static void ExpectDriveRootUntouched() {
    EXPECT_EQ(ReadFileBytes("C:\\Nimbara\\keep"), "keep");
    EXPECT_EQ(ReadFileBytes("C:\\Nimbara.lnk"), "keep");
    WIN32_FIND_DATAA found;
    const appkit::FindHandle find(FindFirstFileA("C:\\Nimbara\\*", &found));
    int entries = 0;
    if (find)
      do ++entries;
      while (FindNextFileA(find.get(), &found));
    EXPECT_EQ(entries, 3);  // ".", ".." and keep
  }

  const std::string missingDesktop_ = wizard::kMissingFolder + wizard::kDesktopName;
  const std::string missingStartMenu_ = wizard::kMissingFolder + wizard::kStartMenuName;

 private:
  static std::unique_ptr<testsupport::ShellFolderUnfindable> desktop_, startMenu_;
};

std::unique_ptr<testsupport::ShellFolderUnfindable> MissingShellFolders::desktop_, MissingShellFolders::startMenu_;

TEST_F(MissingShellFolders, FinishingNamesEachLinkWithTheMissingFolderAndWritesTheRest) {
  const std::string base = testsupport::MakeTempDir("base");
  const InstallPlan plan{base + "\\Nimbara\\", base, false};
  ASSERT_TRUE(appkit::ForceDirectories(plan.TargetDir));

  EXPECT_EQ(FinishInstall(plan), (std::vector<std::string>{
                                     kShortcut + "Nimbara.lnk (" + missingDesktop_ + ")",
                                     kShortcut + "Nimbara\\Nimbara.lnk (" + missingStartMenu_ + ")",
                                     kShortcut + "Nimbara\\\xD0\xB6\xD4\xD8Nimbara.lnk (" + missingStartMenu_ + ")",
                                     kShortcut + "Nimbara\\\xB7\xC3\xCE\xCANimbara\xB9\xD9\xB7\xBD\xD6\xF7\xD2\xB3.lnk (" +
                                         missingStartMenu_ + ")",
                                 }));
  for (const char* value : kValues) EXPECT_TRUE(testsupport::ReadMachineValue(kUninstallKey, value)) << value;
  EXPECT_TRUE(ReadFileBytes(base + "\\uninstall.exe") == ReadFileBytes(appkit::OwnFileName()));
  EXPECT_EQ(GetFileAttributesA((base + "\\uninstall.exe").c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  ExpectDriveRootUntouched();
}

TEST_F(MissingShellFolders, IconRemovalAndUninstallNameTheMissingFoldersAndRemoveTheRest) {
  EXPECT_EQ(RemoveDesktopIcon(), (std::vector<std::string>{kShortcut + "Nimbara.lnk", missingDesktop_}));
  ExpectDriveRootUntouched();

  const std::string base = testsupport::MakeTempDir("base");
  ASSERT_TRUE(appkit::ForceDirectories(base + "\\Nimbara"));
  ASSERT_TRUE(WriteFileBytes(base + "\\Nimbara\\Korvane.exe", "MZ"));
  EXPECT_EQ(Uninstall(base), (std::vector<std::string>{kShortcut + "Nimbara.lnk (" + missingDesktop_ + ")",
                                                       kFolder + "Nimbara (" + missingStartMenu_ + ")"}));
  EXPECT_FALSE(testsupport::IsFolder(base + "\\Nimbara"));
  for (const char* value : kValues) EXPECT_FALSE(testsupport::ReadMachineValue(kUninstallKey, value)) << value;
  ExpectDriveRootUntouched();
}

}  // namespace

// What the program says when something cannot be removed: files held open by this test (no
// FILE_SHARE_DELETE) stand for files in use.
#include <optional>
#include "MaintenanceScenario.h"
#include "AccessibleReader.h"
#include "WizardTexts.h"

namespace maintest {
namespace {

using testsupport::ClickNamed;
using testsupport::SetupProcess;

TEST_F(MaintenanceTest, RemoveIconReportsALinkThatCannotBeDeleted) {
  struct Row {
    const char* what;
    bool present;
    bool held;
  };
  const Row rows[] = {{"no link", false, false}, {"link held open", true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::optional<HeldOpen> hold;
    if (row.present) {
      ASSERT_TRUE(testsupport::WriteFileBytes(places.DesktopLink, "link"));
    }
    if (row.held) hold.emplace(places.DesktopLink);

    SetupProcess setup(testsupport::SetupExePath(), "uninstall");
    ClickNamed(setup, wizard::kRemoveIcon);
    ClickNamed(setup, wizard::kNext);
    const testsupport::MessageBoxSeen seen = setup.AnswerMessageBox();
    EXPECT_EQ(seen.Title, kTitle);
    EXPECT_EQ(seen.Text, row.held ? kIconNotRemoved + "\n" + kShortcutItem + places.DesktopLink + "\n" +
                                        appkit::SysErrorMessage(ERROR_SHARING_VIOLATION)
                                  : kIconRemoved);
    EXPECT_TRUE(setup.WaitForExit(30000));
    EXPECT_EQ(Exists(places.DesktopLink), row.held);

    hold.reset();
    DeleteFileA(places.DesktopLink.c_str());
  }
}

TEST_F(MaintenanceTest, UninstallNamesWhatItCouldNotRemoveAndStillFinishes) {
  // An installation as its uninstall sees it, with a file in use in each folder and the desktop link in use.
  ASSERT_TRUE(CreateDirectoryA(places.DefaultFolder.c_str(), nullptr));
  ASSERT_TRUE(testsupport::WriteFileBytes(places.DefaultFolder + "\\Korvane.exe", "MZ"));
  ASSERT_TRUE(CreateDirectoryA(places.StartMenuFolder.c_str(), nullptr));
  std::optional<HeldOpen> desktopLink;
  desktopLink.emplace(places.DesktopLink);
  const HeldOpen inInstallFolder(places.DefaultFolder + "\\Korvane.ico");
  const HeldOpen inStartMenu(places.StartMenuFolder + "\\Nimbara.lnk");
  {
    appkit::RegKey key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              key.put(), nullptr),
              ERROR_SUCCESS);
    for (const char* value : kValues)
      ASSERT_EQ(RegSetValueExA(key.get(), value, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("x"), 1),
                ERROR_SUCCESS);
  }
  const BrowserRecorder browser;

  SetupProcess setup(testsupport::SetupExePath(), "uninstall");
  ClickNamed(setup, wizard::kRemoveApp);
  ClickNamed(setup, wizard::kNext);
  const testsupport::MessageBoxSeen seen = setup.AnswerMessageBox();
  EXPECT_EQ(seen.Title, kTitle);
  EXPECT_EQ(seen.Text, kUninstallIncomplete + "\n" + kShortcutItem + places.DesktopLink + "\n" + kFolderItem +
                           places.StartMenuFolder + "\n" + kFolderItem + places.DefaultFolder);
  EXPECT_TRUE(setup.WaitForExit(30000));
  EXPECT_EQ(browser.Opened(1, 30000), std::vector<std::string>{UNINSTALL_PAGE_URL});

  // Everything else went.
  desktopLink.reset();
  EXPECT_TRUE(Exists(places.DesktopLink));
  EXPECT_FALSE(Exists(places.DefaultFolder + "\\Korvane.exe"));
  for (const char* value : kValues) EXPECT_FALSE(testsupport::ReadMachineValue(kUninstallKey, value)) << value;
}

// The shell cannot give the Start menu: the uninstall names it, its other steps still run, and the
// folder "\Nimbara" at the root of the current drive (where an empty Start menu would point) stays.
// (Under Wine a missing desktop takes Program Files with it, so the program would end at start; the
// actions are shown without a desktop where a test program hosts them.)
TEST_F(MaintenanceTest, UninstallNamesAStartMenuItCannotFindAndLeavesTheDriveRootAlone) {
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));  // the program's working folder
  ASSERT_TRUE(CreateDirectoryA("C:\\Nimbara", nullptr));
  ASSERT_TRUE(testsupport::WriteFileBytes("C:\\Nimbara\\keep", "keep"));
  ASSERT_TRUE(appkit::ForceDirectories(places.DefaultFolder));
  ASSERT_TRUE(testsupport::WriteFileBytes(places.DefaultFolder + "\\Korvane.exe", "MZ"));
  ASSERT_TRUE(testsupport::WriteFileBytes(places.DesktopLink, "link"));
  const testsupport::ShellFolderUnfindable startMenu("Start Menu");
  const BrowserRecorder browser;

  SetupProcess setup(testsupport::SetupExePath(), "uninstall");
  ClickNamed(setup, wizard::kRemoveApp);
  ClickNamed(setup, wizard::kNext);
  const testsupport::MessageBoxSeen seen = setup.AnswerMessageBox();
  EXPECT_EQ(seen.Text, kUninstallIncomplete + "\n" + kFolderItem + "Nimbara (" + wizard::kMissingFolder +
                           wizard::kStartMenuName + ")");
  EXPECT_TRUE(setup.WaitForExit(30000));
  EXPECT_EQ(testsupport::ReadFileBytes("C:\\Nimbara\\keep"), "keep");
  // The steps before and after it ran.
  EXPECT_FALSE(Exists(places.DesktopLink));
  EXPECT_FALSE(Exists(places.DefaultFolder));
  EXPECT_EQ(browser.Opened(1, 30000), std::vector<std::string>{UNINSTALL_PAGE_URL});
}

}  // namespace
}  // namespace maintest

// Uninstalling through the hidden uninstaller copy, as the system's list of programs starts it, after
// a real quick install with the application running.
#include "MaintenanceScenario.h"
#include "AccessibleReader.h"
#include "WizardTexts.h"

namespace maintest {
namespace {

using testsupport::ClickNamed;
using testsupport::SetupProcess;

TEST_F(MaintenanceTest, UninstallStopsTheApplicationRemovesTheInstallationAndOpensTheUninstallPage) {
  ASSERT_EQ(testsupport::QuickInstall().Text, kInstallDone);
  const auto running = WaitForApplications(1);
  ASSERT_EQ(running.size(), 1u) << "the installed application did not start";
  for (const char* value : kValues) ASSERT_TRUE(testsupport::ReadMachineValue(kUninstallKey, value)) << value;
  ASSERT_TRUE(Exists(places.DesktopLink));
  ASSERT_TRUE(Exists(places.StartMenuFolder));
  ASSERT_TRUE(Exists(places.DefaultFolder));
  const BrowserRecorder browser;

  SetupProcess setup(places.Uninstaller, "uninstall");
  ClickNamed(setup, wizard::kRemoveApp);
  ClickNamed(setup, wizard::kNext);
  const HWND box = testsupport::FindProcessWindow(setup.ProcessId(), "#32770", 60000);
  ASSERT_TRUE(box);
  // While the message is up everything is done, and the page is not opened yet.
  EXPECT_TRUE(Ended(running[0]));
  EXPECT_FALSE(Exists(places.DesktopLink));
  for (const char* value : kValues) EXPECT_FALSE(testsupport::ReadMachineValue(kUninstallKey, value)) << value;
  EXPECT_FALSE(Exists(places.StartMenuFolder));
  EXPECT_FALSE(Exists(places.DefaultFolder));
  EXPECT_TRUE(browser.Opened().empty());

  // The wizard behind the box takes no input: neither clicks on "修复软件" and "下一步" nor a screen
  // reader's default action start a repair. The box is moved aside first, as a user may drag it.
  SetWindowPos(box, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ClickNamed(setup, wizard::kRepair);
  ClickNamed(setup, wizard::kNext);
  const testsupport::AccessibleWindow window(setup.Window());
  const auto repair = window.Child(wizard::kRepair), remove = window.Child(wizard::kRemoveApp),
             next = window.Child(wizard::kNext);
  ASSERT_TRUE(repair && remove && next) << "the maintenance page is gone";
  EXPECT_FALSE(repair->Is(STATE_SYSTEM_CHECKED));
  EXPECT_TRUE(remove->Is(STATE_SYSTEM_CHECKED));
  EXPECT_TRUE(FAILED(window.DoDefaultAction(next->Id)));

  const testsupport::MessageBoxSeen seen = setup.AnswerMessageBox();
  EXPECT_EQ(seen.Title, kTitle);
  EXPECT_EQ(seen.Text, kUninstalled);
  EXPECT_EQ(seen.Icon, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_TRUE(setup.WaitForExit(30000));
  EXPECT_EQ(browser.Opened(1, 30000), std::vector<std::string>{UNINSTALL_PAGE_URL});
  // Opened by the desktop shell, with the user's rights, not by the elevated program.
  EXPECT_EQ(browser.Starters(), std::vector<std::string>{"explorer.exe"});
  EXPECT_FALSE(Exists(places.DefaultFolder)) << "a repair ran after the uninstall";

  // The key itself and the uninstaller copy stay.
  EXPECT_TRUE(testsupport::MachineKeyExists(kUninstallKey));
  EXPECT_EQ(GetFileAttributesA(places.Uninstaller.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

}  // namespace
}  // namespace maintest

// Repair from the maintenance page while the installed application runs: its file is left as it was,
// and the closing message says so.
#include <iterator>
#include <optional>
#include "MaintenanceScenario.h"
#include "AccessibleReader.h"
#include "Ansi.h"
#include "Files.h"
#include "ThreadExportFile.h"
#include "WizardTexts.h"

namespace maintest {
namespace {

using testsupport::ClickNamed;
using testsupport::SetupProcess;


bool Unchanged(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow &&
         CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) == 0 && a.nFileSizeLow == b.nFileSizeLow;
}

TEST_F(MaintenanceTest, RepairRewritesTheInstallationAroundTheRunningApplication) {
  ASSERT_EQ(testsupport::QuickInstall().Text, kInstallDone);
  const auto running = WaitForApplications(1);
  ASSERT_EQ(running.size(), 1u) << "the installed application did not start";

  // Remember the installation, then damage it: the other four files overwritten, links, values and
  // the uninstaller copy deleted.
  const std::string dir = places.DefaultFolder + "\\";
  std::vector<std::string> installed;
  for (const char* file : kPayloadFiles) installed.push_back(testsupport::ReadFileBytes(dir + file));
  const auto appBefore = appkit::FileIdentity(dir + kPayloadFiles[0]);
  ASSERT_TRUE(appBefore);
  std::vector<testsupport::RegValue> values;
  for (const char* value : kValues) {
    const auto v = testsupport::ReadMachineValue(kUninstallKey, value);
    ASSERT_TRUE(v) << value;
    values.push_back(*v);
  }
  for (size_t i = 1; i < std::size(kPayloadFiles); ++i)
    ASSERT_TRUE(testsupport::WriteFileBytes(dir + kPayloadFiles[i], "damaged")) << kPayloadFiles[i];
  std::vector<std::string> links = {places.DesktopLink};
  for (const char* link : kStartMenuLinks) links.push_back(places.StartMenuFolder + link);
  for (const std::string& link : links) ASSERT_TRUE(DeleteFileA(link.c_str())) << link;
  {
    appkit::RegKey key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey.c_str(), 0, KEY_SET_VALUE, key.put()), ERROR_SUCCESS);
    for (const char* value : kValues) ASSERT_EQ(RegDeleteValueA(key.get(), value), ERROR_SUCCESS) << value;
  }
  SetFileAttributesA(places.Uninstaller.c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(DeleteFileA(places.Uninstaller.c_str()));

  // Installed in the default folder: the program opens on the maintenance page.
  SetupProcess setup(testsupport::SetupExePath(), "");
  ClickNamed(setup, wizard::kRepair);
  ClickNamed(setup, wizard::kNext);
  const testsupport::MessageBoxSeen seen = setup.AnswerMessageBox(120000);
  EXPECT_EQ(seen.Title, kTitle);
  // The running application's file was left as it was: the message names it with the system's reason.
  const std::string heading = kRepairIncomplete + "\n" + kFileItem + dir + kPayloadFiles[0] + "\n";
  ASSERT_EQ(seen.Text.substr(0, heading.size()), heading) << seen.Text;
  const std::string reason = seen.Text.substr(heading.size());
  EXPECT_TRUE(reason == appkit::SysErrorMessage(ERROR_ACCESS_DENIED) ||
              reason == appkit::SysErrorMessage(ERROR_SHARING_VIOLATION))
      << reason;

  EXPECT_FALSE(Ended(running[0])) << "repair stops nothing";
  const auto appAfter = appkit::FileIdentity(dir + kPayloadFiles[0]);
  ASSERT_TRUE(appAfter);
  EXPECT_TRUE(Unchanged(*appBefore, *appAfter)) << "the running application's file was replaced";
  for (size_t i = 1; i < std::size(kPayloadFiles); ++i)
    EXPECT_EQ(testsupport::ReadFileBytes(dir + kPayloadFiles[i]), installed[i]) << kPayloadFiles[i];
  for (const std::string& link : links) EXPECT_TRUE(Exists(link)) << link;
  for (size_t i = 0; i < std::size(kValues); ++i) {
    const auto v = testsupport::ReadMachineValue(kUninstallKey, kValues[i]);
    ASSERT_TRUE(v) << kValues[i];
    EXPECT_EQ(v->Type, values[i].Type);
    EXPECT_EQ(v->Data, values[i].Data);
  }
  EXPECT_TRUE(Exists(places.Uninstaller));

  // The worker's reports posted by another program now change nothing: the desktop link, removed
  // again, stays away and no second message comes.
  ASSERT_TRUE(DeleteFileA(places.DesktopLink.c_str()));
  ASSERT_TRUE(PostMessageA(setup.Window(), WM_EXPORT_DONE, 0, 1));
  ASSERT_TRUE(PostMessageA(setup.Window(), WM_EXPORT_FAILED, 0, 0));
  Sleep(3000);
  EXPECT_FALSE(testsupport::FindProcessWindow(setup.ProcessId(), "#32770", 0));
  EXPECT_FALSE(Exists(places.DesktopLink));

  // The window stays on the progress page, "完成" enabled.
  ASSERT_TRUE(setup.Running());
  const testsupport::AccessibleWindow window(setup.Window());
  const auto finish =
      window.WaitFor(wizard::kFinish, [](const testsupport::Heard& h) { return !h.Is(STATE_SYSTEM_UNAVAILABLE); });
  ASSERT_TRUE(finish);
  EXPECT_FALSE(finish->Is(STATE_SYSTEM_UNAVAILABLE));
  EXPECT_FALSE(window.Child(wizard::kRepair));

  // "完成" starts the application and ends the program.
  ClickNamed(setup, wizard::kFinish);
  EXPECT_TRUE(setup.WaitForExit(30000));
  const auto apps = WaitForApplications(2);
  ASSERT_EQ(apps.size(), 2u);
  // The new one was started by the desktop shell, with the user's rights.
  for (const appkit::KernelHandle& app : apps) {
    if (GetProcessId(app.get()) != GetProcessId(running[0].get())) {
      EXPECT_EQ(testsupport::StarterName(app.get()), "explorer.exe");
    }
  }
}

}  // namespace
}  // namespace maintest

// Removing the desktop icon from the maintenance page after a real quick install.
#include "MaintenanceScenario.h"
#include "AccessibleReader.h"
#include "WizardTexts.h"

namespace maintest {
namespace {

using testsupport::ClickNamed;
using testsupport::SetupProcess;

TEST_F(MaintenanceTest, RemoveIconDeletesOnlyTheDesktopLinkThenSaysSo) {
  ASSERT_EQ(testsupport::QuickInstall().Text, kInstallDone);
  ASSERT_TRUE(Exists(places.DesktopLink));

  // Installed in the default folder: the program opens on the maintenance page, removing the icon chosen.
  SetupProcess setup(testsupport::SetupExePath(), "");
  ClickNamed(setup, wizard::kNext);
  ASSERT_TRUE(testsupport::FindProcessWindow(setup.ProcessId(), "#32770", 60000));
  EXPECT_FALSE(Exists(places.DesktopLink)) << "the message must follow the deletion";
  const testsupport::MessageBoxSeen seen = setup.AnswerMessageBox();
  EXPECT_EQ(seen.Title, kTitle);
  EXPECT_EQ(seen.Text, kIconRemoved);
  EXPECT_EQ(seen.Icon, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_TRUE(setup.WaitForExit(30000));

  for (const char* link : kStartMenuLinks) EXPECT_TRUE(Exists(places.StartMenuFolder + link)) << link;
  for (const char* file : kPayloadFiles) EXPECT_TRUE(Exists(places.DefaultFolder + "\\" + file)) << file;
  for (const char* value : kValues) EXPECT_TRUE(testsupport::ReadMachineValue(kUninstallKey, value)) << value;
  EXPECT_TRUE(Exists(places.Uninstaller));
}

}  // namespace
}  // namespace maintest

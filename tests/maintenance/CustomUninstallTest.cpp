// Uninstalling after an install into a folder the user typed: only the default folder is removed.
#include "MaintenanceScenario.h"
#include "AccessibleReader.h"
#include "WizardTexts.h"

namespace maintest {
namespace {

using testsupport::ClickNamed;
using testsupport::SetupProcess;

TEST_F(MaintenanceTest, UninstallAfterACustomInstallLeavesTheCustomFolderUntouched) {
  const std::string custom = "C:\\Apps";
  ASSERT_EQ(testsupport::CustomInstall(custom).Text, kInstallDone);
  ASSERT_FALSE(Exists(places.DefaultFolder));
  std::vector<std::string> installed;
  for (const char* file : kPayloadFiles) {
    bool ok = false;
    installed.push_back(testsupport::ReadFileBytes(custom + "\\Nimbara\\" + file, &ok));
    ASSERT_TRUE(ok) << file;
  }

  SetupProcess setup(places.Uninstaller, "uninstall");
  ClickNamed(setup, wizard::kRemoveApp);
  ClickNamed(setup, wizard::kNext);
  EXPECT_EQ(setup.AnswerMessageBox().Text, kUninstalled);
  EXPECT_TRUE(setup.WaitForExit(30000));

  for (size_t i = 0; i < installed.size(); ++i)
    EXPECT_EQ(testsupport::ReadFileBytes(custom + "\\Nimbara\\" + kPayloadFiles[i]), installed[i]) << kPayloadFiles[i];
  // What the install put elsewhere is gone as after any uninstall.
  EXPECT_FALSE(Exists(places.DesktopLink));
  EXPECT_FALSE(Exists(places.StartMenuFolder));
  for (const char* value : kValues) EXPECT_FALSE(testsupport::ReadMachineValue(kUninstallKey, value)) << value;
}

}  // namespace
}  // namespace maintest

// A repair run by the uninstaller copy itself (as the system's list of programs starts it): the copy
// cannot replace itself, stays as it is with its attributes, and the repair reports success.
#include "Installation.h"

using namespace testsupport;
using e2e::EndToEnd;

TEST_F(EndToEnd, RepairFromTheUninstallerCopyKeepsTheCopy) {
  ASSERT_TRUE(CopyFileA(SetupExePath().c_str(), places_.Uninstaller.c_str(), FALSE));
  ASSERT_TRUE(SetFileAttributesA(places_.Uninstaller.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));

  // Not installed in the default folder: the maintenance page opens with "修复软件" selected.
  SetupProcess setup(places_.Uninstaller, "uninstall");
  const AccessibleWindow window(setup.Window());
  const auto repair = window.WaitFor(wizard::kRepair);
  ASSERT_TRUE(repair);
  ASSERT_TRUE(repair->Is(STATE_SYSTEM_CHECKED));
  ClickNamed(setup, wizard::kNext);
  const MessageBoxSeen box = setup.AnswerMessageBox(120000);
  EXPECT_EQ(box.Text, "Nimbara\xD0\xDE\xB8\xB4\xB3\xC9\xB9\xA6\xA3\xA1");  // Nimbara修复成功！
  EXPECT_EQ(box.Icon, static_cast<UINT>(MB_ICONWARNING));
  const auto finish = window.WaitFor(wizard::kFinish, [](const Heard& h) { return !h.Is(STATE_SYSTEM_UNAVAILABLE); });
  ASSERT_TRUE(finish);
  EXPECT_FALSE(finish->Is(STATE_SYSTEM_UNAVAILABLE));

  e2e::ExpectInstallation(places_.ProgramFiles + "\\Nimbara\\", places_);
  ClickNamed(setup, wizard::kClose);
  EXPECT_TRUE(setup.WaitForExit(20000));
}

// An installation folder that cannot be made (its parent is a file): the worker cannot write the first
// payload file, and the program says so instead of finishing; nothing else is written.
#include "Installation.h"
#include "Streams.h"

using namespace testsupport;
using e2e::EndToEnd;

TEST_F(EndToEnd, UnwritableFolderGivesTheFailureBoxOnly) {
  ASSERT_TRUE(WriteFileBytes("C:\\blocker", "a file, not a folder"));
  const std::string target = "C:\\blocker\\Nimbara\\Korvane.exe";
  // The reason the system gives for that file, as the program must show it.
  SetLastError(0);
  EXPECT_EQ(CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  const std::string reason = appkit::SysErrorMessage(GetLastError());

  SetupProcess setup(SetupExePath(), "");
  ClickNamed(setup, wizard::kCustom);
  ClickNamed(setup, wizard::kPathBox);
  setup.ReplaceFocusedText("C:\\blocker");
  ClickNamed(setup, wizard::kNext);

  const MessageBoxSeen box = setup.AnswerMessageBox(120000);
  EXPECT_EQ(box.Title, e2e::kTitle);
  EXPECT_EQ(box.Icon, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(box.Text, "\xB0\xB2\xD7\xB0\xCA\xA7\xB0\xDC\xA3\xBA\xCE\xDE\xB7\xA8\xD0\xB4\xC8\xEB\xCE\xC4\xBC\xFE " + target +
                          "\r\n" + reason);  // 安装失败：无法写入文件

  // Reports posted by another program after the real one change nothing.
  ASSERT_TRUE(PostMessageA(setup.Window(), WM_EXPORT_DONE, 0, 1));
  ASSERT_TRUE(PostMessageA(setup.Window(), WM_EXPORT_FAILED, 0, 0));

  // The window stays on the progress page with the bar stopped and "完成" disabled; no success follows.
  Sleep(2000);
  ASSERT_TRUE(setup.Running());
  EXPECT_FALSE(FindProcessWindow(setup.ProcessId(), "#32770", 0));
  const AccessibleWindow window(setup.Window());
  const auto finish = window.Child(wizard::kFinish);
  ASSERT_TRUE(finish) << "not on the progress page";
  EXPECT_TRUE(finish->Is(STATE_SYSTEM_UNAVAILABLE));
  const std::string stopped = window.Child(wizard::kProgress)->Value;
  Sleep(1000);  // the timer, were it running, would have moved the bar by now
  EXPECT_EQ(window.Child(wizard::kProgress)->Value, stopped);
  EXPECT_FALSE(FileExists(places_.Desktop + "\\Nimbara.lnk"));
  EXPECT_FALSE(IsFolder(places_.StartMenu + "\\Nimbara"));
  EXPECT_FALSE(ReadMachineValue(layout::UninstallKey, "DisplayName").has_value());
  EXPECT_FALSE(FileExists(places_.Uninstaller));

  ClickNamed(setup, wizard::kClose);
  EXPECT_TRUE(setup.WaitForExit(20000));
  EXPECT_TRUE(ProcessesNamed("Korvane.exe").empty());
}

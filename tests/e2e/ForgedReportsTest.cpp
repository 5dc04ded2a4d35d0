// The extraction worker's two messages posted by another program (this test) to the real program's
// window. The program acts on none of them.
#include <utility>
#include "Installation.h"

using namespace testsupport;
using e2e::EndToEnd;

namespace {

// Both messages, with the parameters the worker uses and with values a receiver might read as a
// pointer to a failure it then deletes: none, small, odd, kernel space, an address in this process.
// True when every post was taken.
bool PostForgedReports(HWND window) {
  const int here = 0;
  const LPARAM values[] = {0, 1, 0x10, 0x12345679, static_cast<LPARAM>(0x80001000u), reinterpret_cast<LPARAM>(&here)};
  bool posted = true;
  for (const LPARAM value : values)
    for (const auto& [message, wParam] : {std::pair<UINT, WPARAM>{WM_EXPORT_DONE, 0}, {WM_EXPORT_FAILED, 0},
                                          {WM_EXPORT_FAILED, 1}})
      posted = PostMessageA(window, message, wParam, value) && posted;
  return posted;
}

}  // namespace

// On the welcome page: nothing of the finishing steps is done, nothing started, no message, no crash;
// the program stays on the welcome page.
TEST_F(EndToEnd, ForgedWorkerReportsAreIgnored) {
  SetupProcess setup(SetupExePath(), "");
  ASSERT_TRUE(PostForgedReports(setup.Window()));
  Sleep(3000);  // time for the program to handle every message posted
  EXPECT_TRUE(setup.Running()) << "the program ended";
  EXPECT_FALSE(FindProcessWindow(setup.ProcessId(), "#32770", 0)) << "the program shows a message";
  EXPECT_FALSE(FileExists(places_.Desktop + "\\Nimbara.lnk"));
  EXPECT_FALSE(IsFolder(places_.StartMenu + "\\Nimbara"));
  for (const char* value : {"DisplayName", "DisplayIcon", "UninstallString"})
    EXPECT_FALSE(ReadMachineValue(layout::UninstallKey, value).has_value()) << value;
  EXPECT_FALSE(FileExists(places_.Uninstaller));
  EXPECT_TRUE(ProcessesNamed("Korvane.exe").empty());
  EXPECT_TRUE(AccessibleWindow(setup.Window()).Child(wizard::kQuickInstall)) << "no longer on the welcome page";

  // Then an install, with forged reports posted all through its progress page: it ends as usual, with
  // one message and the whole installation, whichever of them came before the worker's own.
  ClickNamed(setup, wizard::kQuickInstall);
  while (!FindProcessWindow(setup.ProcessId(), "#32770", 50) && setup.Running()) PostForgedReports(setup.Window());
  const MessageBoxSeen box = setup.AnswerMessageBox(120000);
  EXPECT_EQ(box.Text, e2e::kInstallDone);
  EXPECT_TRUE(setup.WaitForExit(30000)) << "the program did not end after its message";
  e2e::ExpectInstallation(places_.ProgramFiles + "\\Nimbara\\", places_);
  EXPECT_EQ(e2e::RunningApplications().size(), 1u);
}

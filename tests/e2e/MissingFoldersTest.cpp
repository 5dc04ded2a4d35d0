// The Program Files folder the shell cannot give, and finishing steps that raise: the program names
// them and every other step still runs. (A missing desktop or Start menu during the finishing is shown
// on the actions hosted by a test program: under Wine a missing desktop takes Program Files with it.)
#include <objbase.h>
#include <ole2.h>
#include <set>
#include "Ansi.h"
#include "Installation.h"

using namespace testsupport;
using e2e::EndToEnd;

namespace {

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  WIN32_FIND_DATAA found;
  const appkit::FindHandle find(FindFirstFileA((folder + "\\*").c_str(), &found));
  if (find)
    do names.insert(found.cFileName);
    while (FindNextFileA(find.get(), &found));
  return names;
}

}  // namespace

TEST_F(EndToEnd, WithoutProgramFilesTheProgramSaysSoAndEndsBeforeShowingTheWizard) {
  const ShellFolderUnfindable programFiles("ProgramFilesDir");
  const std::string exe = SetupExePath();
  std::string commandLine = "\"" + exe + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  const appkit::KernelHandle process(pi.hProcess);
  CloseHandle(pi.hThread);

  const MessageBoxSeen box = AnswerMessageBoxOf(pi.dwProcessId);
  EXPECT_EQ(box.Title, e2e::kTitle);
  EXPECT_EQ(box.Text, wizard::kMissingFolder + "Program Files");
  EXPECT_EQ(box.Icon, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(WaitForSingleObject(process.get(), 30000), WAIT_OBJECT_0);
  EXPECT_FALSE(FindProcessWindow(pi.dwProcessId, "TFormMain", 0));
}

// One install meets failing steps: the shell-link object cannot be made (its class is gone from this
// prefix), so each link raises, and an earlier uninstaller copy is held open so it cannot be replaced.
// Each is named with its reason; the values between them are written and the application starts.
TEST_F(EndToEnd, FinishingNamesEachFailedStepWithItsReasonAndRunsTheRest) {
  ASSERT_EQ(RegDeleteTreeA(HKEY_CLASSES_ROOT, "CLSID\\{00021401-0000-0000-C000-000000000046}"), ERROR_SUCCESS);
  const std::string linkError = ShellLinkObjectError();
  ASSERT_FALSE(linkError.empty());
  ASSERT_TRUE(WriteFileBytes(places_.Uninstaller, "earlier copy"));
  appkit::FileHandle held(
      CreateFileA(places_.Uninstaller.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(held);
  const std::set<std::string> programFilesBefore = Entries(places_.ProgramFiles);

  SetupProcess setup(SetupExePath(), "");
  ClickNamed(setup, wizard::kQuickInstall);
  const MessageBoxSeen box = setup.AnswerMessageBox(120000);
  const std::string link = "\xBF\xEC\xBD\xDD\xB7\xBD\xCA\xBD ";  // 快捷方式
  const std::string startMenu = places_.StartMenu + "\\Nimbara\\";
  EXPECT_EQ(box.Text,
            "\xB0\xB2\xD7\xB0\xCD\xEA\xB3\xC9\xA3\xAC\xB5\xAB\xD2\xD4\xCF\xC2\xCF\xEE\xC4\xBF\xCE\xB4\xC4\xDC\xD0\xB4\xC8\xEB"
            "\xA3\xBA"  // 安装完成，但以下项目未能写入：
            "\n" + link + places_.Desktop + "\\Nimbara.lnk (" + linkError + ")"
            "\n" + link + startMenu + "Nimbara.lnk (" + linkError + ")"
            "\n" + link + startMenu + "\xD0\xB6\xD4\xD8Nimbara.lnk (" + linkError + ")"
            "\n" + link + startMenu + "\xB7\xC3\xCE\xCANimbara\xB9\xD9\xB7\xBD\xD6\xF7\xD2\xB3.lnk (" + linkError + ")"
            "\n\xD0\xB6\xD4\xD8\xB3\xCC\xD0\xF2 " + places_.Uninstaller + " (" +  // 卸载程序
                appkit::SysErrorMessage(ERROR_SHARING_VIOLATION) + ")");
  EXPECT_TRUE(setup.WaitForExit(30000));
  held.reset();

  for (const char* name : {"DisplayName", "DisplayIcon", "UninstallString"})
    EXPECT_TRUE(ReadMachineValue(layout::UninstallKey, name).has_value()) << name;
  // The earlier copy stays whole, and no part of the new one is left beside it.
  EXPECT_EQ(ReadFileBytes(places_.Uninstaller), "earlier copy");
  std::set<std::string> expected = programFilesBefore;
  expected.insert("Nimbara");
  EXPECT_EQ(Entries(places_.ProgramFiles), expected);
  EXPECT_EQ(e2e::RunningApplications().size(), 1u);
}

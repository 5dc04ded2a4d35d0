// The wizard's pages walked with real mouse input on the real program's window, and read as a screen
// reader reads them.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <algorithm>
#include <string>
#include <vector>
#include "AccessibleReader.h"
#include "InstallDriver.h"
#include "SetupDriver.h"
#include "TestSupport.h"
#include "WizardTexts.h"

using testsupport::AccessibleWindow;
using testsupport::ClickNamed;
using testsupport::Heard;
using testsupport::SetupExePath;
using testsupport::SetupProcess;
using namespace wizard;

namespace {

// The page shown, known by an object only it shows; a list of them when that is not exactly one.
std::string ShownPage(const AccessibleWindow& window) {
  const std::pair<const char*, std::string> marks[] = {
      {"welcome", kQuickInstall}, {"custom", kBrowse}, {"progress", kFinish}, {"maintenance", kRepair}};
  const std::vector<Heard> children = window.Children();
  std::string shown;
  for (const auto& [page, mark] : marks) {
    const bool there = std::any_of(children.begin(), children.end(), [&](const Heard& h) { return h.Name == mark; });
    if (!there) continue;
    if (!shown.empty()) shown += ',';
    shown += page;
  }
  return shown;
}

// The page shown once it is `page`, or after 60 seconds.
std::string WaitForPage(const AccessibleWindow& window, const std::string& page) {
  for (const DWORD start = GetTickCount();; Sleep(100)) {
    const std::string shown = ShownPage(window);
    if (shown == page || GetTickCount() - start > 60000) return shown;
  }
}

bool Checked(const Heard& h) { return h.Is(STATE_SYSTEM_CHECKED); }
bool Unchecked(const Heard& h) { return !h.Is(STATE_SYSTEM_CHECKED); }

// Clicks into the path box and types text over all of its text.
void TypePath(SetupProcess& setup, const std::string& text) {
  ClickNamed(setup, kPathBox);
  setup.ReplaceFocusedText(text);
}

const std::string kFolderCaption =
    "\xC7\xEB\xD1\xA1\xD4\xF1\xD2\xAA\xB0\xB2\xD7\xB0\xB5\xC4\xCE\xBB\xD6\xC3";  // 请选择要安装的位置
const std::string kInstallDone = "\xB0\xB2\xD7\xB0\xCD\xEA\xB3\xC9\xA3\xA1";   // 安装完成！

// The tests that install end the application the install started.
class Navigation : public ::testing::Test {
 protected:
  void TearDown() override { testsupport::EndProcessesNamed("Korvane.exe"); }
};

}  // namespace

// The pages, the agreement gate both ways, and going back keeping the typed folder, which "快速安装"
// then installs into.
TEST_F(Navigation, PagesGateAndTypedFolder) {
  SetupProcess setup(SetupExePath(), "");
  const AccessibleWindow window(setup.Window());
  EXPECT_EQ(WaitForPage(window, "welcome"), "welcome");

  // Cleared: neither "快速安装" nor "自定义" is available.
  ClickNamed(setup, kAgree);
  EXPECT_FALSE(window.WaitFor(kAgree, Unchecked)->Is(STATE_SYSTEM_CHECKED));
  EXPECT_TRUE(window.Child(kQuickInstall)->Is(STATE_SYSTEM_UNAVAILABLE));
  EXPECT_TRUE(window.Child(kCustom)->Is(STATE_SYSTEM_UNAVAILABLE));
  // Neither leads anywhere; the tick after them shows they have been handled.
  ClickNamed(setup, kCustom);
  ClickNamed(setup, kQuickInstall);
  ClickNamed(setup, kAgree);
  EXPECT_TRUE(window.WaitFor(kAgree, Checked)->Is(STATE_SYSTEM_CHECKED));
  EXPECT_EQ(ShownPage(window), "welcome");
  // Ticked again: both ways forward work.
  EXPECT_FALSE(window.Child(kQuickInstall)->Is(STATE_SYSTEM_UNAVAILABLE));
  EXPECT_FALSE(window.Child(kCustom)->Is(STATE_SYSTEM_UNAVAILABLE));

  ClickNamed(setup, kCustom);
  EXPECT_EQ(WaitForPage(window, "custom"), "custom");
  for (const std::string& always : {kGreeting, kSlogan}) EXPECT_TRUE(window.Child(always)) << always;

  TypePath(setup, "C:\\typed");
  ClickNamed(setup, kBack);
  EXPECT_EQ(WaitForPage(window, "welcome"), "welcome");
  ClickNamed(setup, kCustom);
  EXPECT_EQ(WaitForPage(window, "custom"), "custom");
  EXPECT_EQ(window.Child(kPathBox)->Value, "C:\\typed");

  ClickNamed(setup, kBack);
  EXPECT_EQ(WaitForPage(window, "welcome"), "welcome");
  ClickNamed(setup, kQuickInstall);
  EXPECT_EQ(WaitForPage(window, "progress"), "progress");
  EXPECT_EQ(setup.AnswerMessageBox(120000).Text, kInstallDone);
  EXPECT_TRUE(setup.WaitForExit(30000));
  EXPECT_TRUE(testsupport::FileExists("C:\\typed\\Nimbara\\Korvane.exe"));
}

// "浏览. . ." opens the system's folder dialog, modal, with the instruction text. Cancel puts the
// installation folder (Program Files until an install starts) into the box over what was typed; OK puts
// the chosen folder there, a drive root with its backslash, and leaves the installation folder as it was.
TEST_F(Navigation, BrowseCancelAndChoose) {
  SetupProcess setup(SetupExePath(), "");
  const AccessibleWindow window(setup.Window());
  const std::string baseDir = testsupport::ShellFolderPath(CSIDL_PROGRAM_FILES);
  ClickNamed(setup, kCustom);
  struct Row {
    const char* choose;  // "" cancels
    std::string expected;
  };
  const Row rows[] = {{"", baseDir}, {"C:\\", "C:\\"}, {"", baseDir}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.choose);
    TypePath(setup, "C:\\typed");
    ClickNamed(setup, kBrowse);
    const testsupport::FolderDialogSeen seen = setup.AnswerFolderDialog(row.choose);
    EXPECT_EQ(seen.Instruction, kFolderCaption);
    EXPECT_TRUE(seen.OwnerDisabled);
    const auto box = window.WaitFor(kPathBox, [&row](const Heard& h) { return h.Value == row.expected; });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Value, row.expected);
    EXPECT_EQ(ShownPage(window), "custom");
  }
}

// The close button and "取消" end the program at once, without a question.
TEST_F(Navigation, CloseAndCancelEndTheProgram) {
  struct Row {
    const char* arguments;
    std::string button;
  };
  for (const Row& row : {Row{"", kClose}, Row{"uninstall", kCancel}}) {
    SCOPED_TRACE(row.arguments);
    SetupProcess setup(SetupExePath(), row.arguments);
    ClickNamed(setup, row.button);
    EXPECT_TRUE(setup.WaitForExit(20000));
  }
}

// The minimise button takes the window to the taskbar from the progress page, which stays, after a
// repair. (Under Wine the extraction ends before the window takes its next click, and a click queued
// while the closing message is up is dropped, as every click behind one of the program's boxes is: so
// the minimise is shown once the repair's message is answered.)
TEST_F(Navigation, MinimiseKeepsTheProgressPage) {
  SetupProcess setup(SetupExePath(), "uninstall");  // the maintenance page, the repair selected
  const HWND w = setup.Window();
  const AccessibleWindow window(w);
  ClickNamed(setup, kNext);
  EXPECT_EQ(setup.AnswerMessageBox(120000).Text, "Nimbara\xD0\xDE\xB8\xB4\xB3\xC9\xB9\xA6\xA3\xA1");  // Nimbara修复成功！
  EXPECT_EQ(WaitForPage(window, "progress"), "progress");
  ClickNamed(setup, kMinimise);
  for (const DWORD start = GetTickCount(); IsWindowVisible(w) && GetTickCount() - start < 15000;) Sleep(100);
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_TRUE(IsIconic(GetWindow(w, GW_OWNER)));
  EXPECT_TRUE(window.Client().Is(STATE_SYSTEM_INVISIBLE));
  EXPECT_EQ(ShownPage(window), "progress");
  EXPECT_TRUE(setup.Running());
  EXPECT_TRUE(testsupport::FileExists(testsupport::ShellFolderPath(CSIDL_PROGRAM_FILES) + "\\Nimbara\\Korvane.exe"));
}

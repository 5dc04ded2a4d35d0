// The wizard's pages walked with real mouse input on the real program's window.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <string>
#include "FormInspect.h"
#include "InstallDriver.h"
#include "SetupDriver.h"
#include "TestSupport.h"

using testsupport::ClickObject;
using testsupport::FormSnapshot;
using testsupport::InspectForm;
using testsupport::SetupExePath;
using testsupport::SetupProcess;
using testsupport::WaitForField;

namespace {

const char kPages[][8] = {"Layout1", "Layout2", "Layout3", "Layout4"};

// The page layout that is visible, or a list of them when that is not exactly one.
std::string ShownPage(const FormSnapshot& s) {
  std::string shown;
  for (const char* page : kPages)
    if (s.Field(page, "visible") == "1") shown += shown.empty() ? page : std::string(",") + page;
  return shown;
}

// Clicks into the path box and types text over all of its text.
void TypePath(SetupProcess& setup, const std::string& text) {
  ClickObject(setup, "TextBox2_path");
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

// The page table, the agreement gate both ways, and going back keeping the typed folder, which
// "快速安装" then installs into.
TEST_F(Navigation, PagesGateAndTypedFolder) {
  SetupProcess setup(SetupExePath(), "");
  const HWND w = setup.Window();
  FormSnapshot s = InspectForm(w);
  const std::string baseDir = s.Form.at("BaseDir");
  EXPECT_EQ(ShownPage(s), "Layout1");

  // Cleared: "快速安装" disabled, "自定义" lets clicks through while looking the same.
  ClickObject(setup, "CheckBox1");
  s = WaitForField(w, "CheckBox1", "checked", "0");
  EXPECT_EQ(s.Field("btnKSAZ", "enabled"), "0");
  EXPECT_EQ(s.Field("btnZDY", "hittest"), "0");
  EXPECT_EQ(s.Field("btnZDY", "cursor"), "hand");
  // Neither leads anywhere; the tick after them shows they have been handled.
  ClickObject(setup, "btnZDY");
  ClickObject(setup, "btnKSAZ");
  ClickObject(setup, "CheckBox1");
  s = WaitForField(w, "CheckBox1", "checked", "1");
  EXPECT_EQ(ShownPage(s), "Layout1");
  EXPECT_EQ(s.Form.at("InstallDir"), baseDir);
  EXPECT_EQ(s.Form.at("Timer1.Enabled"), "0");
  // Ticked again: both ways forward work.
  EXPECT_EQ(s.Field("btnKSAZ", "enabled"), "1");
  EXPECT_EQ(s.Field("btnZDY", "hittest"), "1");

  ClickObject(setup, "btnZDY");
  s = WaitForField(w, "Layout2", "visible", "1");
  EXPECT_EQ(ShownPage(s), "Layout2");
  for (const char* always : {"Image1", "Text1", "Text2", "Image4"}) EXPECT_EQ(s.Field(always, "visible"), "1") << always;

  TypePath(setup, "C:\\typed");
  ClickObject(setup, "Button5");
  EXPECT_EQ(ShownPage(WaitForField(w, "Layout1", "visible", "1")), "Layout1");
  ClickObject(setup, "btnZDY");
  s = WaitForField(w, "Layout2", "visible", "1");
  EXPECT_EQ(ShownPage(s), "Layout2");
  EXPECT_EQ(s.Field("TextBox2_path", "text"), "C:\\typed");

  ClickObject(setup, "Button5");
  WaitForField(w, "Layout1", "visible", "1");
  ClickObject(setup, "btnKSAZ");
  s = WaitForField(w, "Layout3", "visible", "1");
  EXPECT_EQ(ShownPage(s), "Layout3");
  EXPECT_EQ(s.Form.at("InstallDir"), "C:\\typed\\Nimbara\\");
  EXPECT_EQ(setup.AnswerMessageBox(120000).Text, kInstallDone);
  EXPECT_TRUE(setup.WaitForExit(30000));
  EXPECT_TRUE(testsupport::FileExists("C:\\typed\\Nimbara\\Korvane.exe"));
}

// "浏览. . ." opens the system's folder dialog at InstallDir, modal, with the instruction text. Cancel
// puts InstallDir back into the box over what was typed; OK puts the chosen folder there, a drive root
// with its backslash.
TEST_F(Navigation, BrowseCancelAndChoose) {
  SetupProcess setup(SetupExePath(), "");
  const HWND w = setup.Window();
  const std::string baseDir = InspectForm(w).Form.at("BaseDir");
  ClickObject(setup, "btnZDY");
  WaitForField(w, "Layout2", "visible", "1");
  struct Row {
    const char* choose;  // "" cancels
    std::string expected;
  };
  const Row rows[] = {{"", baseDir}, {"C:\\", "C:\\"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.choose);
    TypePath(setup, "C:\\typed");
    ClickObject(setup, "Button4");
    const testsupport::FolderDialogSeen seen = setup.AnswerFolderDialog(row.choose);
    EXPECT_EQ(seen.Instruction, kFolderCaption);
    EXPECT_TRUE(seen.OwnerDisabled);
    const FormSnapshot s = WaitForField(w, "TextBox2_path", "text", row.expected);
    EXPECT_EQ(s.Field("TextBox2_path", "text"), row.expected);
    EXPECT_EQ(s.Form.at("InstallDir"), baseDir);
    EXPECT_EQ(ShownPage(s), "Layout2");
  }
}

// The close button and "取消" end the program at once, without a question.
TEST_F(Navigation, CloseAndCancelEndTheProgram) {
  struct Row {
    const char* arguments;
    const char* button;
  };
  for (const Row& row : {Row{"", "BitmapStateButton2"}, Row{"uninstall", "Button2"}}) {
    SCOPED_TRACE(row.button);
    SetupProcess setup(SetupExePath(), row.arguments);
    ClickObject(setup, row.button);
    EXPECT_TRUE(setup.WaitForExit(20000));
  }
}

// The minimise button takes the window to the taskbar during an install; the progress page stays and
// the extraction finishes as usual.
TEST_F(Navigation, MinimiseKeepsThePageAndTheExtraction) {
  SetupProcess setup(SetupExePath(), "");
  const HWND w = setup.Window();
  ClickObject(setup, "btnKSAZ");
  WaitForField(w, "Layout3", "visible", "1");
  ClickObject(setup, "BitmapStateButton1");
  for (const DWORD start = GetTickCount(); IsWindowVisible(w) && GetTickCount() - start < 15000;) Sleep(100);
  EXPECT_FALSE(IsWindowVisible(w));
  EXPECT_TRUE(IsIconic(GetWindow(w, GW_OWNER)));
  const FormSnapshot s = InspectForm(w);
  EXPECT_EQ(ShownPage(s), "Layout3");
  const std::string installDir = s.Form.at("InstallDir");
  EXPECT_EQ(installDir, s.Form.at("BaseDir") + "\\Nimbara\\");

  const testsupport::MessageBoxSeen box = setup.AnswerMessageBox(120000);
  EXPECT_EQ(box.Text, kInstallDone);
  EXPECT_TRUE(setup.WaitForExit(30000));
  EXPECT_TRUE(testsupport::FileExists(installDir + "Korvane.exe"));
}

// The runtime's folder-browse dialog: instruction text, opening folder, OK and cancel.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>
#include <string>
#include <thread>
#include <vector>
#include "FolderDialog.h"
#include "SetupDriver.h"
#include "TestSupport.h"

namespace {

// 请选择要安装的位置
const char kCaption[] = "\xC7\xEB\xD1\xA1\xD4\xF1\xD2\xAA\xB0\xB2\xD7\xB0\xB5\xC4\xCE\xBB\xD6\xC3";

struct Seen {
  bool dialog = false;
  bool caption = false;
};

BOOL CALLBACK FindCaption(HWND child, LPARAM lp) {
  char text[256] = {};
  GetWindowTextA(child, text, sizeof text);
  if (std::string(text) == kCaption) *reinterpret_cast<bool*>(lp) = true;
  return TRUE;
}

// Waits for this process's dialog, notes what it shows, then presses the button.
void Answer(int button, Seen& seen) {
  HWND dialog = testsupport::FindProcessWindow(GetCurrentProcessId(), "#32770", 30000);
  if (!dialog) return;
  seen.dialog = true;
  Sleep(1000);  // the opening folder is selected once the tree is filled
  EnumChildWindows(dialog, FindCaption, reinterpret_cast<LPARAM>(&seen.caption));
  SendMessageA(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
}

class FolderDialog : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
  void TearDown() override { OleUninitialize(); }

  bool Run(int button, std::string& folder, Seen& seen) {
    std::thread watcher(Answer, button, std::ref(seen));
    const bool result = appkit::SelectDirectory(kCaption, L"", folder);
    watcher.join();
    return result;
  }
};

}  // namespace

TEST_F(FolderDialog, OkReturnsTheOpeningFolder) {
  // The wizard opens it at the Program Files folder. A drive root keeps its backslash.
  char programFiles[MAX_PATH] = {};
  SHGetSpecialFolderPathA(nullptr, programFiles, CSIDL_PROGRAM_FILES, FALSE);
  for (const std::string& dir : std::vector<std::string>{programFiles, "C:\\"}) {
    SCOPED_TRACE(dir);
    std::string folder = dir;
    Seen seen;
    EXPECT_TRUE(Run(IDOK, folder, seen));
    EXPECT_TRUE(seen.dialog);
    EXPECT_TRUE(seen.caption);
    EXPECT_EQ(lstrcmpiA(folder.c_str(), dir.c_str()), 0) << folder << " vs " << dir;
  }
}

TEST_F(FolderDialog, CancelKeepsTheFolderAsOnEntry) {
  const std::string dir = testsupport::MakeTempDir("browse");
  struct Row {
    std::string given, after;
  };
  const Row rows[] = {{dir, dir}, {dir + "\\missing", ""}};  // a folder that does not exist is emptied
  for (const Row& row : rows) {
    SCOPED_TRACE(row.given);
    std::string folder = row.given;
    Seen seen;
    EXPECT_FALSE(Run(IDCANCEL, folder, seen));
    EXPECT_TRUE(seen.dialog);
    EXPECT_EQ(folder, row.after);
  }
}

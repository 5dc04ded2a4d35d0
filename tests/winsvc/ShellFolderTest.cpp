// Special folders: the three numbers the setup asks for, as the shell names them.
#include <gtest/gtest.h>

#include "ShellFolder.h"
#include "TestSupport.h"

namespace {

std::string FolderPathA(int csidl) {
  char path[MAX_PATH] = {};
  return SUCCEEDED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) ? path : "";
}

bool EndsWithBackslash(const std::string& s) { return !s.empty() && s.back() == '\\'; }

}  // namespace

TEST(GetShellFolder, NamesExistingFoldersWithoutTrailingBackslash) {
  for (int id : {CSIDL_DESKTOP, CSIDL_STARTMENU, CSIDL_PROGRAM_FILES}) {
    SCOPED_TRACE(id);
    std::string path = GetShellFolder(id);
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(EndsWithBackslash(path)) << path;
    EXPECT_TRUE(testsupport::IsFolder(path)) << path;
  }
}

TEST(GetShellFolder, DesktopIsTheCurrentUsersNotAllUsers) {
  EXPECT_EQ(GetShellFolder(CSIDL_DESKTOP), FolderPathA(CSIDL_DESKTOPDIRECTORY));
  EXPECT_NE(GetShellFolder(CSIDL_DESKTOP), FolderPathA(CSIDL_COMMON_DESKTOPDIRECTORY));
}

TEST(GetShellFolder, StartMenuIsTheFolderItselfNotItsProgramsChild) {
  std::string startMenu = GetShellFolder(CSIDL_STARTMENU);
  std::string programs = FolderPathA(CSIDL_PROGRAMS);
  EXPECT_EQ(startMenu, FolderPathA(CSIDL_STARTMENU));
  ASSERT_GT(programs.size(), startMenu.size() + 1);
  EXPECT_EQ(programs.substr(0, startMenu.size() + 1), startMenu + "\\");
  EXPECT_EQ(programs.find('\\', startMenu.size() + 1), std::string::npos) << programs;
}

TEST(GetShellFolder, ProgramFilesIsThe32BitFolder) {
  char expected[MAX_PATH] = {};
  // A 32-bit process sees the x86 Program Files through this variable on a 64-bit system.
  ASSERT_GT(GetEnvironmentVariableA("ProgramFiles", expected, MAX_PATH), 0u);
  EXPECT_EQ(GetShellFolder(CSIDL_PROGRAM_FILES), expected);
  EXPECT_NE(GetShellFolder(CSIDL_PROGRAM_FILES).find("(x86)"), std::string::npos);
}

TEST(GetShellFolder, UnresolvableFolderGivesEmptyText) {
  // The Control Panel is a virtual folder with no file-system path.
  EXPECT_EQ(GetShellFolder(CSIDL_CONTROLS), "");
  EXPECT_EQ(GetShellFolder(0x7F), "");
}

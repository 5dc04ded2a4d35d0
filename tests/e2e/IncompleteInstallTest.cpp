// A payload file that cannot be replaced and items that cannot be written at the end of an install: the
// closing message names each of them, every other step still runs, and the install still starts the
// application and ends.
#include "Installation.h"
#include "Ansi.h"

using namespace testsupport;
using e2e::EndToEnd;

namespace {

// The uninstall key's parent made volatile: the registry then refuses to create the (non-volatile) key
// below it, so each of the three values fails to be written.
void MakeUninstallParentVolatile() {
  const char parent[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  const LONG deleted = RegDeleteTreeA(HKEY_LOCAL_MACHINE, parent);  // the key goes with its tree, if there
  ASSERT_TRUE(deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND) << deleted;
  appkit::RegKey key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, parent, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            key.put(), nullptr),
            ERROR_SUCCESS);
  appkit::RegKey child;
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, layout::UninstallKey, child.put()), ERROR_CHILD_MUST_BE_VOLATILE);
}

}  // namespace

TEST_F(EndToEnd, FailedItemsAreNamedInTheClosingMessage) {
  // A payload file of an earlier install, open in another program that does not share its deletion.
  const std::string lockedFile = places_.ProgramFiles + "\\Nimbara\\uninstall.ico";
  ASSERT_TRUE(CreateDirectoryA((places_.ProgramFiles + "\\Nimbara").c_str(), nullptr));
  ASSERT_TRUE(WriteFileBytes(lockedFile, "old icon"));
  appkit::FileHandle locked(CreateFileA(lockedFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(locked);
  // The desktop link from an earlier install, held open without sharing: it cannot be replaced.
  const std::string desktopLink = places_.Desktop + "\\Nimbara.lnk";
  ASSERT_TRUE(WriteFileBytes(desktopLink, "stale"));
  appkit::FileHandle held(CreateFileA(desktopLink.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(held);
  // A file where the Start-menu folder goes: none of the three links there can be saved.
  ASSERT_TRUE(WriteFileBytes(places_.StartMenu + "\\Nimbara", "a file, not a folder"));
  ASSERT_NO_FATAL_FAILURE(MakeUninstallParentVolatile());

  SetupProcess setup(SetupExePath(), "");
  ClickNamed(setup, wizard::kQuickInstall);
  const MessageBoxSeen box = setup.AnswerMessageBox(120000);
  const std::string link = "\xBF\xEC\xBD\xDD\xB7\xBD\xCA\xBD ", value = "\xD7\xA2\xB2\xE1\xB1\xED\xD6\xB5 ";  // 快捷方式, 注册表值
  const std::string startMenu = places_.StartMenu + "\\Nimbara\\";
  const std::string key = std::string("HKEY_LOCAL_MACHINE\\") + layout::UninstallKey + "\\";
  EXPECT_EQ(box.Title, e2e::kTitle);
  EXPECT_EQ(box.Icon, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(box.Text,
            "\xB0\xB2\xD7\xB0\xCD\xEA\xB3\xC9\xA3\xAC\xB5\xAB\xD2\xD4\xCF\xC2\xCF\xEE\xC4\xBF\xCE\xB4\xC4\xDC\xD0\xB4\xC8\xEB"
            "\xA3\xBA"  // 安装完成，但以下项目未能写入：
            "\n\xCE\xC4\xBC\xFE " + lockedFile + "\n" + appkit::SysErrorMessage(ERROR_SHARING_VIOLATION) +  // 文件
                "\n" + link + desktopLink +
                "\n" + link + startMenu + "Nimbara.lnk"
                "\n" + link + startMenu + "\xD0\xB6\xD4\xD8Nimbara.lnk"
                "\n" + link + startMenu + "\xB7\xC3\xCE\xCANimbara\xB9\xD9\xB7\xBD\xD6\xF7\xD2\xB3.lnk"
                "\n" + value + key + "DisplayName"
                "\n" + value + key + "DisplayIcon"
                "\n" + value + key + "UninstallString");

  // The steps after the failed ones ran all the same.
  EXPECT_TRUE(setup.WaitForExit(30000));
  held.reset();
  locked.reset();
  EXPECT_EQ(ReadFileBytes(desktopLink), "stale");
  EXPECT_EQ(ReadFileBytes(lockedFile), "old icon");
  EXPECT_TRUE(ReadFileBytes(places_.Uninstaller) == ReadFileBytes(SetupExePath()));
  e2e::ExpectHiddenSystem(places_.Uninstaller);
  EXPECT_EQ(e2e::RunningApplications().size(), 1u);
}

#pragma once
// What the maintenance tests of the real program share: the names an installation leaves on the
// machine, the texts the program shows, a stand-in browser that records the pages it is asked to open,
// and files held open so that they cannot be deleted.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "Ansi.h"
#include "InstallDriver.h"
#include "Owned.h"
#include "TestSupport.h"

namespace maintest {

// Texts of the message boxes (GBK).
inline const std::string kTitle = "\xCC\xE1\xCA\xBE";                                        // 提示
inline const std::string kInstallDone = "\xB0\xB2\xD7\xB0\xCD\xEA\xB3\xC9\xA3\xA1";          // 安装完成！
inline const std::string kRepairIncomplete =
    "Nimbara\xD0\xDE\xB8\xB4\xCD\xEA\xB3\xC9\xA3\xAC\xB5\xAB\xD2\xD4\xCF\xC2\xCF\xEE\xC4\xBF\xCE\xB4\xC4\xDC\xD0\xB4"
    "\xC8\xEB\xA3\xBA";                                                                         // Nimbara修复完成，但以下项目未能写入：
inline const std::string kUninstalled = "Nimbara\xD0\xB6\xD4\xD8\xB3\xC9\xB9\xA6\xA3\xA1";   // Nimbara卸载成功！
inline const std::string kIconRemoved =
    "Nimbara\xCD\xBC\xB1\xEA\xC9\xBE\xB3\xFD\xB3\xC9\xB9\xA6\xA3\xA1";                         // Nimbara图标删除成功！
inline const std::string kIconNotRemoved =
    "Nimbara\xCD\xBC\xB1\xEA\xC9\xBE\xB3\xFD\xCA\xA7\xB0\xDC\xA3\xBA";                         // Nimbara图标删除失败：
inline const std::string kUninstallIncomplete =
    "Nimbara\xD0\xB6\xD4\xD8\xCE\xB4\xCD\xEA\xB3\xC9\xA3\xAC\xD2\xD4\xCF\xC2\xCF\xEE\xC4\xBF\xCE\xB4\xC4\xDC\xC9\xBE"
    "\xB3\xFD\xA3\xBA";                                                                         // Nimbara卸载未完成，以下项目未能删除：
inline const std::string kFolderItem = "\xCE\xC4\xBC\xFE\xBC\xD0 ";                          // "文件夹 "
inline const std::string kFileItem = "\xCE\xC4\xBC\xFE ";                                  // "文件 "
inline const std::string kShortcutItem = "\xBF\xEC\xBD\xDD\xB7\xBD\xCA\xBD ";                // "快捷方式 "

inline const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QZT";
inline const char* const kValues[] = {"DisplayName", "DisplayIcon", "UninstallString"};
inline const char* const kPayloadFiles[] = {
    "Korvane.exe", "Korvane.ico", "uninstall.ico", "ie.ico",
    "\xB7\xC3\xCE\xCA" "Nimbara" "\xB9\xD9\xB7\xBD\xD6\xF7\xD2\xB3.url"};  // 访问Nimbara官方主页.url
inline const char* const kStartMenuLinks[] = {
    "\\Nimbara.lnk", "\\\xD0\xB6\xD4\xD8" "Nimbara.lnk",                   // 卸载Nimbara.lnk
    "\\\xB7\xC3\xCE\xCA" "Nimbara" "\xB9\xD9\xB7\xBD\xD6\xF7\xD2\xB3.lnk"};  // 访问Nimbara官方主页.lnk

// Where an installation puts things, for the user of this test.
struct Places {
  std::string ProgramFiles = testsupport::ShellFolderPath(CSIDL_PROGRAM_FILES);
  std::string DefaultFolder = ProgramFiles + "\\Nimbara";
  std::string Uninstaller = ProgramFiles + "\\uninstall.exe";
  std::string DesktopLink = testsupport::ShellFolderPath(CSIDL_DESKTOP) + "\\Nimbara.lnk";
  std::string StartMenuFolder = testsupport::ShellFolderPath(CSIDL_STARTMENU) + "\\Nimbara";
};

inline bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline bool Ended(const appkit::KernelHandle& process) { return WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0; }

// The processes of the application once one has come up after an install (or an empty list).
inline std::vector<appkit::KernelHandle> WaitForApplications(size_t count, DWORD timeoutMs = 30000) {
  for (const DWORD start = GetTickCount();; Sleep(200)) {
    auto found = testsupport::ProcessesNamed("Korvane.exe");
    if (found.size() >= count || GetTickCount() - start > timeoutMs) return found;
  }
}

// Stands in for the user's browser: registered for http and https, it records each address it is
// asked to open, and the process that started it, as one line of a file.
class BrowserRecorder {
 public:
  BrowserRecorder() : log_(testsupport::MakeTempDir("browser") + "\\opened.txt") {
    const std::string recorder = testsupport::BuildDir() + "\\tests\\start_recorder.exe";
    const std::string command = '"' + recorder + "\" \"" + log_ + "\" \"%1\"";
    for (const char* protocol : {"http", "https"}) {
      // Classes are shared by 32- and 64-bit programs; the browser's entry lives in the 64-bit view.
      appkit::RegKey key;
      const std::string path = std::string("Software\\Classes\\") + protocol + "\\shell\\open\\command";
      EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY,
                                nullptr, key.put(), nullptr),
                ERROR_SUCCESS);
      EXPECT_EQ(RegSetValueExA(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                               static_cast<DWORD>(command.size() + 1)),
                ERROR_SUCCESS);
    }
  }
  // The addresses opened so far, waiting up to timeoutMs for at least `count` of them.
  std::vector<std::string> Opened(size_t count = 0, DWORD timeoutMs = 0) const { return Field(0, count, timeoutMs); }
  // The file names of the processes that started the browser for them, in the same order.
  std::vector<std::string> Starters() const { return Field(1, 0, 0); }

 private:
  // Field 0 (the address) or 1 (the starter) of each line, once there are `count` lines or the time is up.
  std::vector<std::string> Field(int field, size_t count, DWORD timeoutMs) const {
    for (const DWORD start = GetTickCount();; Sleep(200)) {
      std::vector<std::string> values;
      const std::string text = testsupport::ReadFileBytes(log_);
      for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = text.substr(at, end - at);
        const size_t tab = line.find('\t');
        values.push_back(field == 0 ? line.substr(0, tab) : tab == std::string::npos ? "" : line.substr(tab + 1));
      }
      if (values.size() >= count || GetTickCount() - start > timeoutMs) return values;
    }
  }

  std::string log_;
};

// A file opened without FILE_SHARE_DELETE for as long as the object lives: nobody can delete it.
class HeldOpen {
 public:
  explicit HeldOpen(const std::string& path)
      : file_(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_ALWAYS, 0, nullptr)) {
    EXPECT_TRUE(file_) << "cannot hold " << path << " open, error " << GetLastError();
  }

 private:
  appkit::FileHandle file_;
};

// Every maintenance test ends the application copies it leaves running.
class MaintenanceTest : public ::testing::Test {
 protected:
  void TearDown() override { testsupport::EndProcessesNamed("Korvane.exe"); }
  const Places places;
};

}  // namespace maintest

#pragma once
// What the end-to-end tests share: the texts the program shows, where an installation puts things, and
// the check of a whole installation against the payload inputs and the installation layout.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <string>
#include <vector>
#include "AccessibleReader.h"
#include "InstallDriver.h"
#include "InstallLayout.h"
#include "InstallTestSupport.h"
#include "SetupDriver.h"
#include "ShellLinkReader.h"
#include "TestSupport.h"
#include "WizardTexts.h"

namespace e2e {

const std::string kTitle = "\xCC\xE1\xCA\xBE";                                // 提示
const std::string kInstallDone = "\xB0\xB2\xD7\xB0\xCD\xEA\xB3\xC9\xA3\xA1";  // 安装完成！

struct Places {
  std::string ProgramFiles = testsupport::ShellFolderPath(CSIDL_PROGRAM_FILES);
  std::string Desktop = testsupport::ShellFolderPath(CSIDL_DESKTOP);
  std::string StartMenu = testsupport::ShellFolderPath(CSIDL_STARTMENU);
  std::string Uninstaller = ProgramFiles + "\\uninstall.exe";
};

// Every test ends the application the install started, if it did.
class EndToEnd : public ::testing::Test {
 protected:
  void TearDown() override { testsupport::EndProcessesNamed("Korvane.exe"); }
  const Places places_;
};

// The value's data as stored: the program hands over the text without a terminating zero, and the
// registry may keep one after it.
inline std::string StoredText(const testsupport::RegValue& value) {
  std::string data = value.Data;
  if (!data.empty() && data.back() == '\0') data.pop_back();
  return data;
}

inline std::string FullPath(const std::string& path) {
  char full[MAX_PATH] = {};
  const DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  return n && n < MAX_PATH ? std::string(full, n) : path;
}

// The file's attributes read as those of a file given exactly hidden and system (Wine adds archive to
// every file it reports).
inline void ExpectHiddenSystem(const std::string& file) {
  const std::string control = testsupport::MakeTempDir("attributes") + "\\control";
  ASSERT_TRUE(testsupport::WriteFileBytes(control, ""));
  ASSERT_TRUE(SetFileAttributesA(control.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  const DWORD got = GetFileAttributesA(file.c_str());
  EXPECT_EQ(got & ~DWORD{FILE_ATTRIBUTE_ARCHIVE}, static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  EXPECT_EQ(got, GetFileAttributesA(control.c_str())) << file;
}

// The installation made with InstallDir installDir (ending in a backslash) and BaseDir baseDir: the
// five files, the four links, the three values and the uninstaller copy.
inline void ExpectInstallation(const std::string& installDir, const Places& places) {
  SCOPED_TRACE("installation in " + installDir);
  const auto& inputs = installtest::PayloadInputs();
  for (size_t i = 0; i < inputs.size(); ++i) {
    const std::string file = installDir + layout::PayloadEntries[i].FileName;
    bool ok = false;
    const std::string got = testsupport::ReadFileBytes(file, &ok);
    EXPECT_TRUE(ok) << file;
    EXPECT_TRUE(got == testsupport::ReadFileBytes(inputs[i])) << file << " differs from " << inputs[i];
  }

  struct Link {
    std::string file, target, workingDir, description, icon;
  };
  const std::string startMenu = places.StartMenu + "\\Nimbara\\";
  const Link links[] = {
      {places.Desktop + "\\Nimbara.lnk", installDir + "Korvane.exe", installDir, "Nimbara", installDir + "Korvane.ico"},
      {startMenu + "Nimbara.lnk", installDir + "Korvane.exe", installDir, "Nimbara", installDir + "Korvane.ico"},
      {startMenu + "\xD0\xB6\xD4\xD8Nimbara.lnk", places.Uninstaller, places.ProgramFiles + "\\",
       "\xD0\xB6\xD4\xD8Nimbara", installDir + "uninstall.ico"},  // 卸载Nimbara
      {startMenu + "\xB7\xC3\xCE\xCANimbara\xB9\xD9\xB7\xBD\xD6\xF7\xD2\xB3.lnk",
       installDir + "\xB7\xC3\xCE\xCANimbara\xB9\xD9\xB7\xBD\xD6\xF7\xD2\xB3.url", installDir,
       "\xB7\xC3\xCE\xCANimbara\xB9\xD9\xB7\xBD\xD6\xF7\xD2\xB3", installDir + "ie.ico"},  // 访问Nimbara官方主页
  };
  for (const Link& link : links) {
    SCOPED_TRACE(link.file);
    const testsupport::ShellLinkFields f = testsupport::ReadShellLink(link.file);
    ASSERT_TRUE(f.loaded);
    // The shell keeps the target as a full path: a doubled backslash comes back single.
    EXPECT_EQ(f.path, FullPath(link.target));
    EXPECT_EQ(f.arguments, "");
    EXPECT_EQ(f.workingDir, link.workingDir);
    EXPECT_EQ(f.description, link.description);
    EXPECT_EQ(f.iconFile, link.icon);
    EXPECT_EQ(f.iconIndex, 0);
  }

  const std::pair<const char*, std::string> values[] = {
      {"DisplayName", "Nimbara"},
      {"DisplayIcon", installDir + "Korvane.ico"},
      {"UninstallString", "\"" + places.Uninstaller + "\" uninstall"},
  };
  for (const auto& [name, data] : values) {
    const auto value = testsupport::ReadMachineValue(layout::UninstallKey, name);
    ASSERT_TRUE(value.has_value()) << name;
    EXPECT_EQ(value->Type, static_cast<DWORD>(REG_EXPAND_SZ)) << name;
    EXPECT_EQ(StoredText(*value), data) << name;
  }

  bool ok = false;
  EXPECT_TRUE(testsupport::ReadFileBytes(places.Uninstaller, &ok) == testsupport::ReadFileBytes(testsupport::SetupExePath()));
  EXPECT_TRUE(ok);
  ExpectHiddenSystem(places.Uninstaller);
}

// The running copies of the application, once at least one has come up (or none after 30 seconds).
inline std::vector<appkit::KernelHandle> RunningApplications() {
  std::vector<appkit::KernelHandle> apps;
  for (const DWORD start = GetTickCount(); apps.empty() && GetTickCount() - start < 30000; Sleep(200))
    apps = testsupport::ProcessesNamed("Korvane.exe");
  return apps;
}

// The full path of a running process's executable.
inline std::string ImagePath(HANDLE process) {
  char path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  return QueryFullProcessImageNameA(process, 0, path, &size) ? std::string(path, size) : std::string();
}

}  // namespace e2e

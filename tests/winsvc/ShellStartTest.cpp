// Starting a program and opening a web address through the desktop shell, so that they run with the
// rights of the user at the desktop. Every Wine process is an administrator, so the rights the started
// program gets cannot be shown here; which process started it can.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "Owned.h"
#include "ShellStart.h"
#include "TestSupport.h"

namespace {

const std::string Recorder = testsupport::BuildDir() + "\\tests\\start_recorder.exe";

// The line the recorder wrote: the word it was given, a tab, the process that started it.
std::string WaitForLine(const std::string& log, DWORD timeoutMs = 60000) {
  for (const DWORD start = GetTickCount();; Sleep(200)) {
    const std::string text = testsupport::ReadFileBytes(log);
    const auto end = text.find('\n');
    if (end != std::string::npos) return text.substr(0, end);
    if (GetTickCount() - start > timeoutMs) return {};
  }
}

// Wine's desktop shell answers in every test prefix, so the request must have gone to the shell's own
// process: started by this one, it would run with this program's rights. (Where no desktop shell
// answers the program is started directly; no test here can take the shell away.)
void ExpectStartedByTheShell(const std::string& line) {
  const std::string starter = line.substr(line.find('\t') + 1);
  EXPECT_EQ(starter, "explorer.exe") << line;
  std::printf("started by %s\n", starter.c_str());
}

// From a folder whose name has a blank and Chinese text, as a chosen installation folder may.
TEST(ShellExecuteAsUser, StartsAProgramWithItsParameters) {
  const std::string folder = testsupport::MakeTempDir("start") + "\\\xD0\xC2 \xB0\xB2\xD7\xB0";  // 新 安装
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const std::string program = folder + "\\recorder.exe", log = folder + "\\started.txt";
  ASSERT_TRUE(CopyFileA(Recorder.c_str(), program.c_str(), TRUE));
  const std::string word = "\xB3\xCC\xD0\xF2";  // 程序

  ASSERT_TRUE(testsupport::WaitForDesktopShell(60000));
  ASSERT_TRUE(ShellExecuteAsUser("OPEN", program, "\"" + log + "\" " + word));
  const std::string line = WaitForLine(log);
  ASSERT_EQ(line.substr(0, line.find('\t')), word) << line;
  ExpectStartedByTheShell(line);
}

TEST(ShellExecuteAsUser, OpensAWebAddressInTheUsersBrowser) {
  const std::string log = testsupport::MakeTempDir("browser") + "\\opened.txt";
  // The recorder stands in for the browser; classes are shared by 32- and 64-bit programs, and the
  // browser's entry lives in the 64-bit view.
  const std::string command = '"' + Recorder + "\" \"" + log + "\" \"%1\"";
  appkit::RegKey key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Classes\\http\\shell\\open\\command", 0, nullptr, 0,
                            KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, key.put(), nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                           static_cast<DWORD>(command.size() + 1)),
            ERROR_SUCCESS);

  ASSERT_TRUE(testsupport::WaitForDesktopShell(60000));
  ASSERT_TRUE(ShellExecuteAsUser("OPEN", "http://nimbara.test/bye?from=setup", ""));
  const std::string line = WaitForLine(log);
  ASSERT_EQ(line.substr(0, line.find('\t')), "http://nimbara.test/bye?from=setup") << line;
  ExpectStartedByTheShell(line);
}

}  // namespace

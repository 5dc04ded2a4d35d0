// Stopping the application's processes by file name, and the privilege calls, against real processes
// and tokens of the Wine prefix.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Owned.h"
#include "ProcessKill.h"
#include "TestSupport.h"

namespace {

using appkit::KernelHandle;

// Copies of a small program that waits until it is terminated, each started under a chosen file name
// from a folder of its own. Whatever a test leaves running is ended when it finishes.
class RunningCopies : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const KernelHandle& p : processes_) {
      if (WaitForSingleObject(p.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(p.get(), 1);
        WaitForSingleObject(p.get(), 10000);
      }
    }
  }

  // Starts a copy named fileName and returns its process handle once the copy is running.
  HANDLE Start(const std::string& fileName) {
    const std::string dir = testsupport::MakeTempDir("copy");
    const std::string exe = dir + "\\" + fileName;
    const std::string source = testsupport::BuildDir() + "\\tests\\maintenance_sleeper.exe";
    EXPECT_TRUE(CopyFileA(source.c_str(), exe.c_str(), FALSE)) << exe;

    const std::string eventName = "nimbara_copy_ready_" + std::to_string(GetCurrentProcessId()) + "_" +
                                  std::to_string(processes_.size());
    KernelHandle ready(CreateEventA(nullptr, TRUE, FALSE, eventName.c_str()));
    std::string commandLine = "\"" + exe + "\" " + eventName;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
      ADD_FAILURE() << "cannot start " << exe << ", error " << GetLastError();
      return nullptr;
    }
    KernelHandle thread(pi.hThread);
    processes_.emplace_back(pi.hProcess);
    const HANDLE waits[] = {ready.get(), pi.hProcess};
    EXPECT_EQ(WaitForMultipleObjects(2, waits, FALSE, 60000), WAIT_OBJECT_0) << exe << " did not come up";
    return pi.hProcess;
  }

  static bool EndsWithCode(HANDLE process, DWORD code) {
    DWORD got = STILL_ACTIVE;
    return WaitForSingleObject(process, 10000) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &got) && got == code;
  }
  // Long enough for a termination issued before to take effect.
  static bool StillRuns(HANDLE process) { return WaitForSingleObject(process, 500) == WAIT_TIMEOUT; }

 private:
  std::vector<KernelHandle> processes_;
};

TEST_F(RunningCopies, EveryCopyEndsWhateverItsFolderOrLetterCaseAndOnlyThose) {
  const HANDLE matching[] = {Start("Korvane.exe"), Start("Korvane.exe"), Start("KORVANE.EXE")};
  const char* const others[] = {"MyKorvane.exe", "Korvane", "Korvane.exe.bak"};
  std::vector<HANDLE> bystanders;
  for (const char* name : others) bystanders.push_back(Start(name));

  EXPECT_TRUE(KillProcessByName("Korvane.exe"));

  for (HANDLE p : matching) EXPECT_TRUE(EndsWithCode(p, 0));
  for (size_t i = 0; i < bystanders.size(); ++i) EXPECT_TRUE(StillRuns(bystanders[i])) << others[i];
}

TEST_F(RunningCopies, NamesThatAreNotTheWholeFileNameMatchNothing) {
  const HANDLE korvane = Start("Korvane.exe");
  const HANDLE myKorvane = Start("MyKorvane.exe");
  for (const char* wanted : {"Korvane", "Korvane.ex", "orvane.exe", "Korvane.exe ", "C:\\Korvane.exe", "",
                             "Quenlink.exe"}) {
    EXPECT_FALSE(KillProcessByName(wanted)) << '"' << wanted << '"';
  }
  EXPECT_TRUE(StillRuns(korvane));
  EXPECT_TRUE(StillRuns(myKorvane));
}

// The rule itself, for executable texts Wine's snapshot never produces (full paths, double-byte names).
TEST(ExeNameMatches, FileNamePartThenWholeTextAsciiCaseOnly) {
  const std::string yunxing = "\xD4\xCB\xD0\xD0";  // 运行
  struct Case {
    std::string exeText, wanted;
    bool matches;
  } cases[] = {
      {"Korvane.exe", "korvane.EXE", true},
      {"C:\\Program Files\\Nimbara\\Korvane.exe", "Korvane.exe", true},
      {"C:Korvane.exe", "KORVANE.EXE", true},
      {"C:\\Nimbara\\Korvane.exe", "c:\\nimbara\\KORVANE.exe", true},  // the whole text
      {"C:\\Nimbara\\Korvane.exe", "Nimbara\\Korvane.exe", false},
      {"C:\\Nimbara\\Korvane.exe\\", "Korvane.exe", false},
      {"MyKorvane.exe", "Korvane.exe", false},
      {"Korvane", "Korvane.exe", false},
      {"Korvane.exe", "Korvane", false},
      {std::string("Korvane.exe\0x", 13), "Korvane.exe", false},  // lengths count
      {yunxing + "a.exe", yunxing + "A.EXE", true},
      // 0x81 0x61 and 0x81 0x41 are two different characters, not a letter in two cases.
      {"\x81\x61.exe", "\x81\x41.EXE", false},
      {"\x81\x61.exe", "\x81\x61.EXE", true},
      // The trail byte 0x5C of a double-byte character is not a backslash.
      {"\x81\x5CKorvane.exe", "Korvane.exe", false},
      {"\x81\x5C\\Korvane.exe", "Korvane.exe", true},
  };
  ASSERT_EQ(GetACP(), 936u);
  for (const Case& c : cases) EXPECT_EQ(ExeNameMatches(c.exeText, c.wanted), c.matches) << c.exeText << " / " << c.wanted;
}

// The attributes of a privilege in a token, or nothing when the token does not hold it.
std::optional<DWORD> PrivilegeAttributes(HANDLE token, const char* name) {
  LUID luid{};
  if (!LookupPrivilegeValueA(nullptr, name, &luid)) return std::nullopt;
  DWORD size = 0;
  GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (!GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) return std::nullopt;
  const auto* list = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
  for (DWORD i = 0; i < list->PrivilegeCount; ++i) {
    if (list->Privileges[i].Luid.LowPart == luid.LowPart && list->Privileges[i].Luid.HighPart == luid.HighPart)
      return list->Privileges[i].Attributes;
  }
  return std::nullopt;
}

std::vector<BYTE> AllPrivileges(HANDLE token) {
  DWORD size = 0;
  GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (!GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) buffer.clear();
  return buffer;
}

KernelHandle OwnToken(DWORD access) {
  KernelHandle token;
  EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), access, token.put()));
  return token;
}

// A copy of this process's token to change freely.
KernelHandle TokenCopy() {
  KernelHandle own = OwnToken(TOKEN_DUPLICATE | TOKEN_QUERY);
  KernelHandle copy;
  EXPECT_TRUE(DuplicateTokenEx(own.get(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, nullptr, SecurityImpersonation,
                               TokenPrimary, copy.put()));
  return copy;
}

TEST(DebugPrivilege, EnabledInThisProcessToken) {
  KernelHandle token = OwnToken(TOKEN_QUERY);
  const std::optional<DWORD> before = PrivilegeAttributes(token.get(), SE_DEBUG_NAME);
  ASSERT_TRUE(before.has_value()) << "the token does not hold the debug privilege";
  EXPECT_FALSE(*before & SE_PRIVILEGE_ENABLED) << "already enabled: the test would show nothing";

  EXPECT_TRUE(EnableDebugPrivilege());

  const std::optional<DWORD> after = PrivilegeAttributes(token.get(), SE_DEBUG_NAME);
  ASSERT_TRUE(after.has_value());
  EXPECT_TRUE(*after & SE_PRIVILEGE_ENABLED);
}

TEST(SetTokenPrivilege, EnablesAndDisablesAHeldPrivilege) {
  KernelHandle token = TokenCopy();
  for (bool enable : {true, false, true}) {
    EXPECT_TRUE(SetTokenPrivilege(token.get(), SE_DEBUG_NAME, enable)) << enable;
    const std::optional<DWORD> attributes = PrivilegeAttributes(token.get(), SE_DEBUG_NAME);
    ASSERT_TRUE(attributes.has_value());
    EXPECT_EQ((*attributes & SE_PRIVILEGE_ENABLED) != 0, enable);
  }
}

TEST(SetTokenPrivilege, UnknownNameFailsAndLeavesTheTokenAlone) {
  KernelHandle token = TokenCopy();
  const std::vector<BYTE> before = AllPrivileges(token.get());
  ASSERT_FALSE(before.empty());
  for (const char* name : {"SeNoSuchPrivilege", ""}) {
    EXPECT_FALSE(SetTokenPrivilege(token.get(), name, true)) << name;
    EXPECT_EQ(AllPrivileges(token.get()), before) << name;
  }
}

// What a user without the debug privilege gets: the call goes through but assigns nothing.
TEST(SetTokenPrivilege, FailsForAPrivilegeTheTokenDoesNotHold) {
  KernelHandle own = OwnToken(TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_ADJUST_PRIVILEGES | TOKEN_ASSIGN_PRIMARY);
  LUID_AND_ATTRIBUTES debug{};
  ASSERT_TRUE(LookupPrivilegeValueA(nullptr, SE_DEBUG_NAME, &debug.Luid));
  KernelHandle restricted;
  ASSERT_TRUE(CreateRestrictedToken(own.get(), 0, 0, nullptr, 1, &debug, 0, nullptr, restricted.put()))
      << GetLastError();
  ASSERT_FALSE(PrivilegeAttributes(restricted.get(), SE_DEBUG_NAME).has_value());

  EXPECT_FALSE(SetTokenPrivilege(restricted.get(), SE_DEBUG_NAME, true));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ALL_ASSIGNED));
  // A privilege it still holds is unaffected by the loss of the other.
  EXPECT_TRUE(SetTokenPrivilege(restricted.get(), SE_SHUTDOWN_NAME, true));
}

}  // namespace

#include "ProcessKill.h"

#include <tlhelp32.h>

#include <cstring>

#include "Ansi.h"
#include "Owned.h"

// The ANSI record of the Tool Help walk; dwSize tells the system which layout we pass.
static_assert(sizeof(PROCESSENTRY32) == 296, "PROCESSENTRY32 must be the 296-byte ANSI record");
static_assert(sizeof(TOKEN_PRIVILEGES) == 16, "TOKEN_PRIVILEGES with one entry must be 16 bytes");

namespace {

// The file-name part of Tool Help's executable text: after the last backslash or colon.
std::string FileNamePart(const std::string& text) {
  const std::string::size_type cut = appkit::LastDelimiter("\\:", text);
  return cut == std::string::npos ? text : text.substr(cut + 1);
}

}  // namespace

bool ExeNameMatches(std::string ExeText, std::string ExeFileName) {
  const std::string wanted = appkit::AsciiUpper(ExeFileName);
  return appkit::AsciiUpper(FileNamePart(ExeText)) == wanted || appkit::AsciiUpper(ExeText) == wanted;
}

bool KillProcessByName(std::string ExeFileName) {
  bool result = false;
  appkit::FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return false;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry)) {
    // szExeFile need not be NUL-terminated when the name fills it.
    std::string exe(entry.szExeFile, strnlen(entry.szExeFile, sizeof entry.szExeFile));
    if (!ExeNameMatches(exe, ExeFileName)) continue;
    appkit::KernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID));
    result = process && TerminateProcess(process.get(), 0);
  }
  return result;
}

bool SetTokenPrivilege(HANDLE Token, std::string Privilege, bool Enable) {
  TOKEN_PRIVILEGES tp{};
  tp.PrivilegeCount = 1;
  if (!LookupPrivilegeValueA(nullptr, Privilege.c_str(), &tp.Privileges[0].Luid)) return false;
  tp.Privileges[0].Attributes = Enable ? SE_PRIVILEGE_ENABLED : 0;
  // AdjustTokenPrivileges also returns TRUE when the token lacks the privilege; only the last error
  // (ERROR_NOT_ALL_ASSIGNED) tells. Clear it first so an earlier error cannot be read as this one's.
  SetLastError(ERROR_SUCCESS);
  AdjustTokenPrivileges(Token, FALSE, &tp, sizeof tp, nullptr, nullptr);
  return GetLastError() == ERROR_SUCCESS;
}

bool EnableDebugPrivilege() {
  appkit::KernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, token.put())) return false;
  return SetTokenPrivilege(token.get(), "SeDebugPrivilege", true);
}

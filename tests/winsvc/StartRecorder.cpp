// Records how it was started: run as "start_recorder LOG WORD", it appends to the file LOG one line
// with WORD, a tab and the file name of the process that started it, then ends.
#include <windows.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

#include "Owned.h"

namespace {

// The file name of the process that started this one, or "" when it has ended.
std::string StarterName() {
  std::vector<PROCESSENTRY32> processes;
  const appkit::FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = snapshot && Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry))
    processes.push_back(entry);
  DWORD parent = 0;
  for (const PROCESSENTRY32& p : processes)
    if (p.th32ProcessID == GetCurrentProcessId()) parent = p.th32ParentProcessID;
  for (const PROCESSENTRY32& p : processes)
    if (p.th32ProcessID == parent) return p.szExeFile;
  return {};
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc != 3) return 2;
  const appkit::FileHandle log(
      CreateFileA(__argv[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr));
  if (!log) return 1;
  // One write, so a reader sees a whole line or none of it.
  const std::string line = std::string(__argv[2]) + "\t" + StarterName() + "\n";
  DWORD written = 0;
  return WriteFile(log.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ? 0 : 1;
}

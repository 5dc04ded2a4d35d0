#pragma once
// Installs through the real wizard as a user would, and looks at what an installation leaves on the
// machine: shell folders, running processes, registry values.
#include <windows.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "Owned.h"
#include "SetupDriver.h"

namespace testsupport {

// The path of a special folder (CSIDL_...) of this process's user, without a trailing backslash.
std::string ShellFolderPath(int csidl);

// The registry value that tells the shell where a folder lies, pointed at a folder that does not exist
// for the object's lifetime, then put back: a process started meanwhile gets no path for that folder
// (Wine's shell answers with an error). Name is a value of HKEY_CURRENT_USER's "User Shell Folders"
// ("Desktop", "Start Menu"), or "ProgramFilesDir" of HKEY_LOCAL_MACHINE's CurrentVersion key.
class ShellFolderUnfindable {
 public:
  explicit ShellFolderUnfindable(const std::string& name);
  ~ShellFolderUnfindable();
  ShellFolderUnfindable(const ShellFolderUnfindable&) = delete;
  ShellFolderUnfindable& operator=(const ShellFolderUnfindable&) = delete;

 private:
  HKEY root_;
  std::string key_, name_;
  std::optional<std::pair<DWORD, std::string>> saved_;  // the value's type and data, if it was there
};

// A quick install: "快速安装" on the welcome page; answers the closing message box, waits for the
// program to end, and returns what the box said.
MessageBoxSeen QuickInstall();
// A custom install: "自定义", the folder typed into the path box, "下一步"; as QuickInstall otherwise.
MessageBoxSeen CustomInstall(const std::string& folder);

// Every running process with this executable file name (any letter case), opened to wait for,
// query and terminate.
std::vector<appkit::KernelHandle> ProcessesNamed(const std::string& exeFileName);
// The executable file name of the process that started process, or "" when that one has ended.
std::string StarterName(HANDLE process);
// Ends every such process and waits until each has ended.
void EndProcessesNamed(const std::string& exeFileName);

// A value's data under HKEY_LOCAL_MACHINE as a 32-bit program sees it, with its type; nothing when
// the value (or its key) is missing.
struct RegValue {
  DWORD Type = 0;
  std::string Data;
};
std::optional<RegValue> ReadMachineValue(const std::string& key, const std::string& name);
bool MachineKeyExists(const std::string& key);

}  // namespace testsupport

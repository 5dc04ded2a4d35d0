/*
 * Helpers that run installs through the wizard and read what they leave on the machine.
 * QuickInstall and CustomInstall start a SetupProcess and click wizard objects found through
 * accessibility. FinishInstall then answers the closing message box and waits for the program to
 * end. The process helpers walk a Toolhelp snapshot, and the registry helpers read
 * HKEY_LOCAL_MACHINE. ShellFolderUnfindable points a shell folder value at a missing folder and
 * restores it in its destructor.
 */
#include "InstallDriver.h"
#include <gtest/gtest.h>
#include <shlobj.h>
#include <tlhelp32.h>
#include <stdexcept>
#include "AccessibleReader.h"
#include "WizardTexts.h"

namespace testsupport {
namespace {

MessageBoxSeen FinishInstall(SetupProcess& setup) {
  // Up to two minutes for the install to reach its closing box, then 30 seconds for the program to
  // end once the box is answered.
  MessageBoxSeen seen = setup.AnswerMessageBox(120000);
  if (!setup.WaitForExit(30000)) throw std::runtime_error("the setup program did not end after installing");
  return seen;
}

}  // namespace

std::string ShellFolderPath(int csidl) {
  char path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathA(nullptr, path, csidl, FALSE)) throw std::runtime_error("no special folder path");
  return path;
}

MessageBoxSeen QuickInstall() {
  SetupProcess setup(SetupExePath(), "");
  ClickNamed(setup, wizard::kQuickInstall);
  return FinishInstall(setup);
}

MessageBoxSeen CustomInstall(const std::string& folder) {
  SetupProcess setup(SetupExePath(), "");
  ClickNamed(setup, wizard::kCustom);
  // Clicking the path box gives it the focus that ReplaceFocusedText types into.
  ClickNamed(setup, wizard::kPathBox);
  setup.ReplaceFocusedText(folder);
  const AccessibleWindow window(setup.Window());
  // Typed input reaches the program later than the accessibility call does, so the value is polled
  // until it matches before Next is clicked.
  const auto box = window.WaitFor(wizard::kPathBox, [&folder](const Heard& h) { return h.Value == folder; });
  const std::string typed = box ? box->Value : "";
  if (typed != folder) throw std::runtime_error("the path box holds '" + typed + "' instead of '" + folder + "'");
  ClickNamed(setup, wizard::kNext);
  return FinishInstall(setup);
}

std::vector<appkit::KernelHandle> ProcessesNamed(const std::string& exeFileName) {
  std::vector<appkit::KernelHandle> found;
  appkit::FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return found;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry)) {
    // Names compare without regard to case; a process that cannot be opened with these rights is
    // left out.
    if (lstrcmpiA(entry.szExeFile, exeFileName.c_str()) != 0) continue;
    appkit::KernelHandle process(
        OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, entry.th32ProcessID));
    if (process) found.push_back(std::move(process));
  }
  return found;
}

std::string StarterName(HANDLE process) {
  std::vector<PROCESSENTRY32> processes;
  const appkit::FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  // All entries are copied first, so the parent's id and then its name come from one listing; a
  // parent id of 0, or one no longer listed, gives "".
  for (BOOL more = snapshot && Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry))
    processes.push_back(entry);
  DWORD parent = 0;
  for (const PROCESSENTRY32& p : processes)
    if (p.th32ProcessID == GetProcessId(process)) parent = p.th32ParentProcessID;
  for (const PROCESSENTRY32& p : processes)
    if (parent && p.th32ProcessID == parent) return p.szExeFile;
  return {};
}

void EndProcessesNamed(const std::string& exeFileName) {
  for (const appkit::KernelHandle& process : ProcessesNamed(exeFileName)) {
    TerminateProcess(process.get(), 1);
    // Exit code 1; each wait is capped at 10 seconds.
    WaitForSingleObject(process.get(), 10000);
  }
}

std::optional<RegValue> ReadMachineValue(const std::string& key, const std::string& name) {
  appkit::RegKey opened;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, opened.put()) != ERROR_SUCCESS) return {};
  RegValue value;
  DWORD size = 0;
  // The first call asks only for the size. The second reads the data, and the resize trims it to
  // what was written.
  if (RegQueryValueExA(opened.get(), name.c_str(), nullptr, &value.Type, nullptr, &size) != ERROR_SUCCESS) return {};
  value.Data.resize(size);
  if (RegQueryValueExA(opened.get(), name.c_str(), nullptr, &value.Type, reinterpret_cast<BYTE*>(value.Data.data()),
                       &size) != ERROR_SUCCESS)
    return {};
  value.Data.resize(size);
  return value;
}

bool MachineKeyExists(const std::string& key) {
  appkit::RegKey opened;
  return RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, opened.put()) == ERROR_SUCCESS;
}

ShellFolderUnfindable::ShellFolderUnfindable(const std::string& name) : name_(name) {
  const bool programFiles = name == "ProgramFilesDir";
  root_ = programFiles ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  key_ = programFiles ? "Software\\Microsoft\\Windows\\CurrentVersion"
                      : "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  appkit::RegKey key;
  // RegCreateKeyExA makes the key if it is missing, so the value can be set even when the key did
  // not exist.
  EXPECT_EQ(RegCreateKeyExA(root_, key_.c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, key.put(),
                            nullptr),
            ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key.get(), name_.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    std::string data(size, '\0');
    if (RegQueryValueExA(key.get(), name_.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
        ERROR_SUCCESS)
      saved_.emplace(type, data.substr(0, size));
  }
  const char nowhere[] = "C:\\no such folder\\here";
  // sizeof counts the terminating null, so the REG_SZ data is stored with it.
  EXPECT_EQ(RegSetValueExA(key.get(), name_.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(nowhere), sizeof nowhere),
            ERROR_SUCCESS);
}

ShellFolderUnfindable::~ShellFolderUnfindable() {
  appkit::RegKey key;
  if (RegOpenKeyExA(root_, key_.c_str(), 0, KEY_SET_VALUE, key.put()) != ERROR_SUCCESS) return;
  // A value that was missing before is deleted, not left pointing at the missing folder.
  if (saved_)
    RegSetValueExA(key.get(), name_.c_str(), 0, saved_->first, reinterpret_cast<const BYTE*>(saved_->second.data()),
                   static_cast<DWORD>(saved_->second.size()));
  else
    RegDeleteValueA(key.get(), name_.c_str());
}

}  // namespace testsupport

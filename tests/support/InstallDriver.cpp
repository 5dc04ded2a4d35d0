#include "InstallDriver.h"
#include <shlobj.h>
#include <tlhelp32.h>
#include <stdexcept>
#include "FormInspect.h"

namespace testsupport {
namespace {

void AddKey(std::vector<INPUT>& keys, WORD vk, WCHAR unicode, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = unicode;
  in.ki.dwFlags = (unicode ? KEYEVENTF_UNICODE : 0) | (up ? KEYEVENTF_KEYUP : 0);
  keys.push_back(in);
}

void Settle(HWND window) {
  Sleep(100);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
}

MessageBoxSeen FinishInstall(SetupProcess& setup) {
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
  ClickObject(setup, "btnKSAZ");
  return FinishInstall(setup);
}

MessageBoxSeen CustomInstall(const std::string& folder) {
  SetupProcess setup(SetupExePath(), "");
  ClickObject(setup, "btnZDY");
  ClickObject(setup, "TextBox2_path");
  // Ctrl+A selects the box's text, so the typing replaces it.
  std::vector<INPUT> keys;
  AddKey(keys, VK_CONTROL, 0, false);
  AddKey(keys, 'A', 0, false);
  AddKey(keys, 'A', 0, true);
  AddKey(keys, VK_CONTROL, 0, true);
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  TypeText(setup, folder);
  // Sent messages overtake input in the program's queue: ask until the keys have been handled.
  std::string typed;
  for (const DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(200)) {
    typed = InspectForm(setup.Window()).Field("TextBox2_path", "text");
    if (typed == folder) break;
  }
  if (typed != folder) throw std::runtime_error("the path box holds '" + typed + "' instead of '" + folder + "'");
  ClickObject(setup, "Button6");
  return FinishInstall(setup);
}

void TypeText(SetupProcess& setup, const std::string& text) {
  std::vector<INPUT> keys;
  for (char c : text) {
    AddKey(keys, 0, static_cast<unsigned char>(c), false);
    AddKey(keys, 0, static_cast<unsigned char>(c), true);
  }
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  Settle(setup.Window());
}

std::vector<appkit::KernelHandle> ProcessesNamed(const std::string& exeFileName) {
  std::vector<appkit::KernelHandle> found;
  appkit::FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return found;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry)) {
    if (lstrcmpiA(entry.szExeFile, exeFileName.c_str()) != 0) continue;
    appkit::KernelHandle process(
        OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, entry.th32ProcessID));
    if (process) found.push_back(std::move(process));
  }
  return found;
}

void EndProcessesNamed(const std::string& exeFileName) {
  for (const appkit::KernelHandle& process : ProcessesNamed(exeFileName)) {
    TerminateProcess(process.get(), 1);
    WaitForSingleObject(process.get(), 10000);
  }
}

std::optional<RegValue> ReadMachineValue(const std::string& key, const std::string& name) {
  appkit::RegKey opened;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, opened.put()) != ERROR_SUCCESS) return {};
  RegValue value;
  DWORD size = 0;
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

}  // namespace testsupport

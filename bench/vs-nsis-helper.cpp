// The Windows side of bench/vs-nsis: it lays out the payload for the reference installer, keeps Wine's
// desktop alive between the timed starts, finds the button a run clicks, and checks and removes what
// each install wrote.
//
//   vs-nsis-helper stage DIR                 the five payload files, named as installed, into DIR
//   vs-nsis-helper large MB DIR SETUP COPY   the same with an MB MiB synthetic Korvane.exe, and COPY:
//                                            SETUP carrying that Korvane.exe
//   vs-nsis-helper names FILE                the installed names and texts as NSIS defines (UTF-8)
//   vs-nsis-helper keep                      a hidden window that stays until the process is ended
//   vs-nsis-helper locate                    prints "X Y": the centre of the shown window's default
//                                            button (control 1) on the screen
//   vs-nsis-helper check DIR INSTALLER       compares the install with DIR's files and INSTALLER (the
//                                            self-copy), prints what differs, then removes the install
//   vs-nsis-helper clean                     removes an install
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>
#include "Ansi.h"
#include "DirTree.h"
#include "Files.h"
#include "InstallLayout.h"
#include "Texts.h"
#include "Owned.h"
#include "ShellFolder.h"
#include "ShellLinkReader.h"
#include "SyntheticPayload.h"
#include "ThreadExportFile.h"

namespace {

// These paths are plain concatenations: Check appends payload and layout file names straight to
// InstallDir() without adding a separator.
std::string InstallDir() { return GetShellFolder(CSIDL_PROGRAM_FILES) + layout::InstallSubdir; }
std::string Uninstaller() { return GetShellFolder(CSIDL_PROGRAM_FILES) + layout::UninstallerCopy; }
std::string StartMenu() { return GetShellFolder(CSIDL_STARTMENU); }
std::string Desktop() { return GetShellFolder(CSIDL_DESKTOP); }

// The string is sized from the low part of GetFileSize. An empty file returns an empty string
// without calling ReadFile, and a short read throws just as a failed open does.
std::string ReadFileBytes(const std::string& path) {
  appkit::FileHandle file(
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw std::runtime_error("cannot read " + path);
  std::string data(GetFileSize(file.get(), nullptr), '\0');
  DWORD read = 0;
  if (!data.empty() && (!ReadFile(file.get(), data.data(), static_cast<DWORD>(data.size()), &read, nullptr) ||
                        read != data.size()))
    throw std::runtime_error("cannot read " + path);
  return data;
}

// CREATE_ALWAYS truncates an existing file. A failed open, a failed write or a short write all
// throw, and the handle closes when the function returns.
void WriteFileBytes(const std::string& path, const std::string& data) {
  appkit::FileHandle file(
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (!file || !WriteFile(file.get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr) ||
      written != data.size())
    throw std::runtime_error("cannot write " + path);
}

// ForceDirectories makes DIR and any missing parents. Each entry is then exported under its
// installed name, joined to DIR with a backslash.
int Stage(const std::string& dir) {
  appkit::ForceDirectories(dir);
  for (const layout::PayloadEntry& entry : layout::PayloadEntries)
    ExportResourceToFile(entry.ResName, layout::PayloadResType, dir + "\\" + entry.FileName);
  return 0;
}

// The staged AppExe is overwritten with the same synthetic bytes that the copy of SETUP carries
// packed, so both installers install an identical file. The size is MB shifted left by 20, so 64
// gives 67108864 bytes.
int Large(int megabytes, const std::string& dir, const std::string& setup, const std::string& copy) {
  Stage(dir);
  const std::string data = bench::SyntheticPayload(static_cast<std::size_t>(megabytes) << 20);
  WriteFileBytes(dir + "\\" + layout::AppExe, data);
  bench::WriteSetupCarrying(setup, copy, data);
  return 0;
}

// The text goes from ANSI to wide and then to UTF-8. The first WideCharToMultiByte call, with no
// buffer, returns the length n, and the second fills a string of exactly n bytes. Empty input
// returns early.
std::string Utf8(const std::string& ansi) {
  const std::wstring wide = appkit::AnsiToWide(ansi);
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// The reference installer takes every name it writes from here, so both programs install the same.
int Names(const std::string& file) {
  // Each entry pairs a define name with the layout or text constant that the reference installer
  // must use.
  const struct {
    const char* define;
    const char* value;
  } names[] = {
      {"InstallFolder", layout::InstallFolder},
      {"UninstallerCopy", layout::UninstallerCopy},
      {"UninstallArgument", layout::UninstallArgument},
      {"AppExe", layout::AppExe},
      {"AppIcon", layout::AppIcon},
      {"UninstallIcon", layout::UninstallIcon},
      {"WebIcon", layout::WebIcon},
      {"WebLinkFile", layout::WebLinkFile},
      {"DesktopLink", layout::DesktopLink},
      {"StartMenuFolder", layout::StartMenuFolder},
      {"StartMenuAppLink", layout::StartMenuAppLink},
      {"StartMenuUninstallLink", layout::StartMenuUninstallLink},
      {"StartMenuWebLink", layout::StartMenuWebLink},
      {"AppLinkDescription", layout::AppLinkDescription},
      {"UninstallLinkDescription", layout::UninstallLinkDescription},
      {"WebLinkDescription", layout::WebLinkDescription},
      {"UninstallKey", layout::UninstallKey},
      {"DisplayNameValue", layout::DisplayNameValue},
      {"DisplayIconValue", layout::DisplayIconValue},
      {"UninstallStringValue", layout::UninstallStringValue},
      {"DisplayName", layout::DisplayName},
      {"InstallDoneText", texts::InstallDoneText},
  };
  // The file starts with these three bytes, and each entry follows as one line of the form !define
  // Name "value" ending in CRLF.
  std::string text = "\xEF\xBB\xBF";
  for (const auto& name : names) text += "!define " + std::string(name.define) + " \"" + Utf8(name.value) + "\"\r\n";
  WriteFileBytes(file, text);
  return 0;
}

int Keep() {
  // Any window ties the process to the desktop; an unshown one draws nothing and takes no input.
  HWND window = CreateWindowExA(0, "STATIC", "vs-nsis keeper", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (!window) return 1;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}

// This is the EnumWindows callback. It skips top-level windows that are hidden or lack a visible
// control 1 (IDOK). For the first match it writes the centre of the button's screen rectangle into
// the POINT passed through LPARAM, and returns FALSE to stop the enumeration. For example, a
// rectangle from 589,483 to 669,510 gives 629 496.
BOOL CALLBACK FindButton(HWND window, LPARAM found) {
  HWND button = GetDlgItem(window, IDOK);
  if (!IsWindowVisible(window) || !button || !IsWindowVisible(button)) return TRUE;
  RECT r;
  GetWindowRect(button, &r);
  *reinterpret_cast<POINT*>(found) = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  return FALSE;
}

int Locate() {
  // found stays at -1,-1 when no window matches, and the exit code 1 tells the caller that no
  // button was found.
  POINT found{-1, -1};
  EnumWindows(FindButton, reinterpret_cast<LPARAM>(&found));
  if (found.x < 0) return 1;
  std::printf("%ld %ld\n", found.x, found.y);
  return 0;
}

// A path as the check compares it: without trailing backslashes, upper case.
std::string Folded(std::string path) {
  while (!path.empty() && path.back() == '\\') path.pop_back();
  // CharUpperBuffA upper-cases in place, so the comparisons ignore case as Windows paths do.
  CharUpperBuffA(path.data(), static_cast<DWORD>(path.size()));
  return path;
}

// With no backslash, find_last_of returns npos and substr gives back the whole path.
std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

// Failures come back as marker strings rather than exceptions, so Check's message shows why a
// value differs. Only REG_EXPAND_SZ is accepted, and any other type shows as "<type N>".
std::string RegText(const char* name) {
  appkit::RegKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, layout::UninstallKey, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS)
    return "<no key>";
  char data[2048] = {};
  // One byte is held back so the buffer stays null-terminated. strnlen then drops the terminator
  // that size may count.
  DWORD type = 0, size = sizeof data - 1;
  if (RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
    return "<no value>";
  if (type != REG_EXPAND_SZ) return "<type " + std::to_string(type) + ">";
  return std::string(data, strnlen(data, size));
}

// Every return value is ignored, so cleaning an absent or partial install still runs to the end.
void Clean() {
  DeleteDirTree(InstallDir());
  DeleteDirTree(StartMenu() + layout::StartMenuFolder);
  DeleteFileA((Desktop() + layout::DesktopLink).c_str());
  // The attributes are reset first so that a read-only attribute on the self-copy cannot stop
  // DeleteFileA.
  SetFileAttributesA(Uninstaller().c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(Uninstaller().c_str());
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, layout::UninstallKey);
}

// Check collects every fault instead of stopping at the first one. It removes the install whatever
// the outcome and returns 1 if any fault was found.
int Check(const std::string& dir, const std::string& installer) {
  std::vector<std::string> faults;
  auto expect = [&faults](bool good, const std::string& what) {
    if (!good) faults.push_back(what);
  };
  const std::string install = InstallDir(), uninstaller = Uninstaller();
  for (const layout::PayloadEntry& entry : layout::PayloadEntries) {
    const std::string file = install + entry.FileName;
    // The existence test comes first so that a missing file records a fault instead of making
    // ReadFileBytes throw.
    expect(GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES &&
               ReadFileBytes(file) == ReadFileBytes(dir + "\\" + entry.FileName),
           "file " + file);
  }
  // For each shortcut, the expected working folder is the folder of its target.
  const struct {
    std::string link, target, description, icon;
  } links[] = {
      {Desktop() + layout::DesktopLink, install + layout::AppExe, layout::AppLinkDescription, install + layout::AppIcon},
      {StartMenu() + layout::StartMenuAppLink, install + layout::AppExe, layout::AppLinkDescription,
       install + layout::AppIcon},
      {StartMenu() + layout::StartMenuUninstallLink, uninstaller, layout::UninstallLinkDescription,
       install + layout::UninstallIcon},
      {StartMenu() + layout::StartMenuWebLink, install + layout::WebLinkFile, layout::WebLinkDescription,
       install + layout::WebIcon},
  };
  for (const auto& l : links) {
    const testsupport::ShellLinkFields f = testsupport::ReadShellLink(l.link);
    // Paths are compared folded, while the description must match exactly, the arguments must be
    // empty and the icon index must be 0. The message carries the fields that were read, to show
    // what differed.
    expect(f.loaded && Folded(f.path) == Folded(l.target) && f.arguments.empty() &&
               Folded(f.workingDir) == Folded(FolderOf(l.target)) && f.description == l.description &&
               Folded(f.iconFile) == Folded(l.icon) && f.iconIndex == 0,
           "link " + l.link + " (" + f.path + " | " + f.workingDir + " | " + f.description + " | " + f.iconFile + ")");
  }
  const struct {
    const char* name;
    std::string data;
  } values[] = {
      {layout::DisplayNameValue, layout::DisplayName},
      {layout::DisplayIconValue, install + layout::AppIcon},
      {layout::UninstallStringValue, "\"" + uninstaller + "\" " + layout::UninstallArgument},
  };
  for (const auto& v : values) {
    const std::string found = RegText(v.name);
    expect(found == v.data, std::string("value ") + v.name + " = " + found);
  }
  const DWORD attributes = GetFileAttributesA(uninstaller.c_str());
  // The self-copy must have both the hidden and the system attribute and must match the installer
  // byte for byte.
  expect(attributes != INVALID_FILE_ATTRIBUTES &&
             (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) ==
                 (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM) &&
             ReadFileBytes(uninstaller) == ReadFileBytes(installer),
         "self-copy " + uninstaller);
  // The install is removed before the faults are printed, on success as well, so the next timed
  // run starts from an empty system.
  Clean();
  // Fault messages hold ANSI paths and texts and are converted to UTF-8 for the reader of this
  // output.
  for (const std::string& fault : faults) std::printf("wrong or missing: %s\n", Utf8(fault).c_str());
  return faults.empty() ? 0 : 1;
}

}  // namespace

// Each mode is accepted only with its exact argument count. Exit codes are 0 for success, 1 for a
// failure or a fault, and 2 for usage.
int main(int argc, char** argv) {
  // Lines end in LF alone: the bench reads them on Linux.
  _setmode(_fileno(stdout), _O_BINARY);
  try {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "stage" && argc == 3) return Stage(argv[2]);
    if (mode == "large" && argc == 6) return Large(std::atoi(argv[2]), argv[3], argv[4], argv[5]);
    if (mode == "names" && argc == 3) return Names(argv[2]);
    if (mode == "keep" && argc == 2) return Keep();
    if (mode == "locate" && argc == 2) return Locate();
    if (mode == "check" && argc == 4) return Check(argv[2], argv[3]);
    if (mode == "clean" && argc == 2) {
      Clean();
      return 0;
    }
    std::fprintf(stderr, "usage: see the comment at the top of bench/vs-nsis-helper.cpp\n");
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vs-nsis-helper: %s\n", error.what());
    return 1;
  }
}

#include "Install.h"
#include <optional>
#include "Files.h"
#include "InstallLayout.h"
#include "Registry.h"
#include "ShellFolder.h"
#include "Shortcut.h"
#include "Texts.h"
#include "ThreadExportFile.h"

namespace {

std::optional<ULONGLONG> LastWriteTime(const std::string& file) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  return (ULONGLONG{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// CreateShortcut passes a failed save silently: the link counts as written when its file is there
// afterwards and, if one was there before, its last write time has moved.
bool WriteShortcut(const std::string& Target, const std::string& LinkFile, const std::string& Description,
                   const std::string& IconFile) {
  const auto before = LastWriteTime(LinkFile);
  CreateShortcut(Target, "", LinkFile, Description, IconFile);
  const auto after = LastWriteTime(LinkFile);
  return after && (!before || *after != *before);
}

// Whether two paths name the same file (when the running program is the uninstaller copy itself).
bool SameFile(const std::string& a, const std::string& b) {
  const auto x = appkit::FileIdentity(a), y = appkit::FileIdentity(b);
  return x && y && x->dwVolumeSerialNumber == y->dwVolumeSerialNumber && x->nFileIndexHigh == y->nFileIndexHigh &&
         x->nFileIndexLow == y->nFileIndexLow;
}

}  // namespace

void StartExtraction(const InstallPlan& plan, HWND window) {
  appkit::ForceDirectories(plan.TargetDir);
  new ThreadExport(plan.TargetDir, window);
}

std::vector<std::string> FinishInstall(const InstallPlan& plan) {
  std::vector<std::string> failed;
  auto note = [&failed](bool written, const char* kind, const std::string& item) {
    if (!written) failed.push_back(std::string(kind) + " " + item);
  };
  const std::string& dir = plan.TargetDir;
  const std::string appExe = dir + layout::AppExe, appIcon = dir + layout::AppIcon;
  const std::string uninstaller = plan.BaseDir + layout::UninstallerCopy;

  std::string link = GetShellFolder(CSIDL_DESKTOP) + layout::DesktopLink;
  note(WriteShortcut(appExe, link, layout::AppLinkDescription, appIcon), texts::ShortcutItem, link);
  appkit::ForceDirectories(GetShellFolder(CSIDL_STARTMENU) + layout::StartMenuFolder);
  link = GetShellFolder(CSIDL_STARTMENU) + layout::StartMenuAppLink;
  note(WriteShortcut(appExe, link, layout::AppLinkDescription, appIcon), texts::ShortcutItem, link);
  link = GetShellFolder(CSIDL_STARTMENU) + layout::StartMenuUninstallLink;
  note(WriteShortcut(uninstaller, link, layout::UninstallLinkDescription, dir + layout::UninstallIcon),
       texts::ShortcutItem, link);
  link = GetShellFolder(CSIDL_STARTMENU) + layout::StartMenuWebLink;
  note(WriteShortcut(dir + layout::WebLinkFile, link, layout::WebLinkDescription, dir + layout::WebIcon),
       texts::ShortcutItem, link);

  const struct {
    const char* name;
    std::string data;
  } values[] = {
      {layout::DisplayNameValue, layout::DisplayName},
      {layout::DisplayIconValue, appIcon},
      {layout::UninstallStringValue, "\"" + uninstaller + "\" " + layout::UninstallArgument},
  };
  for (const auto& value : values)
    note(WriteRegValue(HKEY_LOCAL_MACHINE, layout::UninstallKey, value.name, value.data), texts::RegistryValueItem,
         std::string(layout::LocalMachineName) + "\\" + layout::UninstallKey + "\\" + value.name);

  // The running copy cannot replace itself (a repair started from the uninstaller copy); it is then
  // already in place and only gets its attributes again.
  const std::string own = appkit::OwnFileName();
  DeleteFileA(uninstaller.c_str());
  const bool copied = CopyFileA(own.c_str(), uninstaller.c_str(), FALSE) || SameFile(own, uninstaller);
  const bool hidden = SetFileAttributesA(uninstaller.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  note(copied && hidden, texts::UninstallerItem, uninstaller);
  return failed;
}

#include "Maintenance.h"
#include <windows.h>
#include "ActionSteps.h"
#include "Ansi.h"
#include "DirTree.h"
#include "Files.h"
#include "InstallLayout.h"
#include "NeededFolder.h"
#include "Owned.h"
#include "ProcessKill.h"
#include "Registry.h"
#include "Texts.h"

namespace {

// DeleteRegValue does not tell; the value counts as deleted only when the system says it (or its key)
// does not exist.
bool RegValueRemains(HKEY Root, const std::string& SubKey, const std::string& ValueName) {
  appkit::RegKey key;
  LONG status = RegOpenKeyExA(Root, SubKey.c_str(), 0, KEY_QUERY_VALUE, key.put());
  if (status == ERROR_SUCCESS)
    status = RegQueryValueExA(key.get(), ValueName.c_str(), nullptr, nullptr, nullptr, nullptr);
  return status != ERROR_FILE_NOT_FOUND;
}

}  // namespace

std::vector<std::string> RemoveDesktopIcon() {
  std::string link;
  try {
    link = NeededShellFolder(CSIDL_DESKTOP) + layout::DesktopLink;
  } catch (const MissingFolderError& error) {
    return {std::string(texts::ShortcutItem) + " " + (layout::DesktopLink + 1), error.what()};
  }
  // A successful delete counts even while another handle keeps the file visible until it closes.
  const DWORD error = DeleteFileA(link.c_str()) ? ERROR_SUCCESS : GetLastError();
  if (error == ERROR_SUCCESS || appkit::IsGone(link)) return {};
  return {std::string(texts::ShortcutItem) + " " + link, appkit::SysErrorMessage(error)};
}

std::vector<std::string> Uninstall(const std::string& BaseDir) {
  if (EnableDebugPrivilege()) {
    KillProcessByName(layout::AppProcess);
    KillProcessByName(layout::CompanionProcess);
  }
  // Terminated processes release their files only once they have really ended.
  Sleep(800);

  std::vector<std::string> remaining;
  RunStep(remaining, texts::ShortcutItem, layout::DesktopLink + 1, [](std::string& link) {
    link = NeededShellFolder(CSIDL_DESKTOP) + layout::DesktopLink;
    return DeleteFileA(link.c_str()) || appkit::IsGone(link);
  });
  for (const char* value : {layout::DisplayNameValue, layout::DisplayIconValue, layout::UninstallStringValue}) {
    RunStep(remaining, texts::RegistryValueItem,
            std::string(layout::LocalMachineName) + "\\" + layout::UninstallKey + "\\" + value, [value](std::string&) {
              DeleteRegValue(HKEY_LOCAL_MACHINE, layout::UninstallKey, value);
              return !RegValueRemains(HKEY_LOCAL_MACHINE, layout::UninstallKey, value);
            });
  }
  RunStep(remaining, texts::FolderItem, layout::StartMenuFolder + 1, [](std::string& folder) {
    folder = NeededShellFolder(CSIDL_STARTMENU) + layout::StartMenuFolder;
    return DeleteDirTree(folder);
  });
  // Only the default folder: an installation the user put elsewhere is never touched.
  RunStep(remaining, texts::FolderItem, BaseDir + layout::InstallFolder,
          [](const std::string& folder) { return DeleteDirTree(folder); });
  return remaining;
}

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

// Deletes the current user's desktop link; Link gets its path once the desktop is found. ERROR_SUCCESS
// when it is gone afterwards (a successful delete counts even while another handle keeps the file
// visible until it closes), else the system's reason. Raises MissingFolderError.
DWORD DeleteDesktopLink(std::string& Link) {
  Link = NeededShellFolder(CSIDL_DESKTOP) + layout::DesktopLink;
  if (DeleteFileA(Link.c_str())) return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  return appkit::IsGone(Link) ? ERROR_SUCCESS : error;
}

}  // namespace

std::vector<std::string> RemoveDesktopIcon() {
  std::string link = UnplacedName(layout::DesktopLink);
  std::string reason;
  try {
    const DWORD error = DeleteDesktopLink(link);
    if (error == ERROR_SUCCESS) return {};
    reason = appkit::SysErrorMessage(error);
  } catch (const MissingFolderError& error) {
    reason = error.what();
  }
  return {std::string(texts::ShortcutItem) + " " + link, reason};
}

std::vector<std::string> Uninstall(const std::string& BaseDir) {
  if (EnableDebugPrivilege()) {
    KillProcessByName(layout::AppProcess);
    KillProcessByName(layout::CompanionProcess);
  }
  // Terminated processes release their files only once they have really ended.
  Sleep(800);

  std::vector<std::string> remaining;
  RunStep(remaining, texts::ShortcutItem, UnplacedName(layout::DesktopLink),
          [](std::string& link) { return DeleteDesktopLink(link) == ERROR_SUCCESS; });
  for (const char* value : {layout::DisplayNameValue, layout::DisplayIconValue, layout::UninstallStringValue}) {
    RunStep(remaining, texts::RegistryValueItem, layout::UninstallValuePath(value), [value](std::string&) {
      DeleteRegValue(HKEY_LOCAL_MACHINE, layout::UninstallKey, value);
      return !RegValueRemains(HKEY_LOCAL_MACHINE, layout::UninstallKey, value);
    });
  }
  RunStep(remaining, texts::FolderItem, UnplacedName(layout::StartMenuFolder), [](std::string& folder) {
    folder = NeededShellFolder(CSIDL_STARTMENU) + layout::StartMenuFolder;
    return DeleteDirTree(folder);
  });
  // Only the default folder: an installation the user put elsewhere is never touched.
  RunStep(remaining, texts::FolderItem, BaseDir + layout::InstallFolder,
          [](const std::string& folder) { return DeleteDirTree(folder); });
  return remaining;
}

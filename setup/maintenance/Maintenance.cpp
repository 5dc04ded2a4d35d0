#include "Maintenance.h"
#include <windows.h>
#include "Ansi.h"
#include "DirTree.h"
#include "Files.h"
#include "InstallLayout.h"
#include "Owned.h"
#include "ProcessKill.h"
#include "Registry.h"
#include "ShellFolder.h"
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
  const std::string link = GetShellFolder(CSIDL_DESKTOP) + layout::DesktopLink;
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
  DeleteFileA((GetShellFolder(CSIDL_DESKTOP) + layout::DesktopLink).c_str());

  std::vector<std::string> remaining;
  for (const char* value : {layout::DisplayNameValue, layout::DisplayIconValue, layout::UninstallStringValue}) {
    DeleteRegValue(HKEY_LOCAL_MACHINE, layout::UninstallKey, value);
    if (RegValueRemains(HKEY_LOCAL_MACHINE, layout::UninstallKey, value))
      remaining.push_back(std::string(texts::RegistryValueItem) + " " + layout::LocalMachineName + "\\" +
                          layout::UninstallKey + "\\" + value);
  }
  // Only the default folder: an installation the user put elsewhere is never touched.
  for (const std::string& folder :
       {GetShellFolder(CSIDL_STARTMENU) + layout::StartMenuFolder, BaseDir + layout::InstallFolder}) {
    if (!DeleteDirTree(folder)) remaining.push_back(std::string(texts::FolderItem) + " " + folder);
  }
  return remaining;
}


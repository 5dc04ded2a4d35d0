// The maintenance page's "下一步": remove the desktop icon, repair, or uninstall.
#include <windows.h>
#include <shellapi.h>
#include <string>
#include <vector>
#include "DirTree.h"
#include "InstallLayout.h"
#include "Notice.h"
#include "Owned.h"
#include "ProcessKill.h"
#include "Registry.h"
#include "ShellFolder.h"
#include "Streams.h"
#include "UnitMain.h"

namespace {

// True only when the system says nothing is at Path; a path that cannot be examined counts as there.
bool IsGone(const std::string& Path) {
  if (GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// DeleteRegValue does not tell; the value counts as deleted only when the system says it (or its key)
// does not exist.
bool RegValueRemains(HKEY Root, const std::string& SubKey, const std::string& ValueName) {
  appkit::RegKey key;
  LONG status = RegOpenKeyExA(Root, SubKey.c_str(), 0, KEY_QUERY_VALUE, key.put());
  if (status == ERROR_SUCCESS)
    status = RegQueryValueExA(key.get(), ValueName.c_str(), nullptr, nullptr, nullptr, nullptr);
  return status != ERROR_FILE_NOT_FOUND;
}

// Deletes the current user's desktop link, then says whether it is gone: removed now, or never there.
void RemoveDesktopIcon() {
  const std::string link = GetShellFolder(CSIDL_DESKTOP) + layout::DesktopLink;
  // A successful delete counts even while another handle keeps the file visible until it closes.
  const DWORD error = DeleteFileA(link.c_str()) ? ERROR_SUCCESS : GetLastError();
  if (error == ERROR_SUCCESS || IsGone(link)) {
    ShowNotice(layout::IconRemovedText);
    return;
  }
  ShowNotice(ListedText(layout::IconNotRemovedText,
                        {std::string(layout::ShortcutItem) + " " + link, appkit::SysErrorMessage(error)}));
}

// Stops the application and removes what an install put into the default folder, the current user's
// shell folders and the uninstall entry. Returns one line for each item still there afterwards.
std::vector<std::string> Uninstall(const std::string& InstallDir) {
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
      remaining.push_back(std::string(layout::RegistryValueItem) + " " + layout::LocalMachineName + "\\" +
                          layout::UninstallKey + "\\" + value);
  }
  // Only the default folder: an installation the user put elsewhere is never touched.
  for (const std::string& folder :
       {GetShellFolder(CSIDL_STARTMENU) + layout::StartMenuFolder, InstallDir + layout::InstallFolder}) {
    if (!DeleteDirTree(folder)) remaining.push_back(std::string(layout::FolderItem) + " " + folder);
  }
  return remaining;
}

}  // namespace

void TFormMain::Button3Click() {
  if (RadioButton1->IsChecked()) {
    RemoveDesktopIcon();
    Close();
  } else if (RadioButton2->IsChecked()) {
    // The finishing step reads the flag: repair message, window stays open. Nothing is stopped first.
    btnKSAZ->Tag = 1;
    btnKSAZClick();
  } else if (RadioButton3->IsChecked()) {
    // The maintenance page is shown only before an install starts, so InstallDir is still BaseDir.
    const std::vector<std::string> remaining = Uninstall(InstallDir);
    ShowNotice(remaining.empty() ? std::string(layout::UninstalledText)
                                 : ListedText(layout::UninstallIncompleteText, remaining));
    ShellExecuteA(Handle(), layout::ShellVerbOpen, layout::UninstallPageUrl, nullptr, nullptr, SW_SHOWNORMAL);
    Close();
  }
  Button3->SetText(layout::FinishText);
}

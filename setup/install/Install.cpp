#include "Install.h"
#include <optional>
#include "ActionSteps.h"
#include "Ansi.h"
#include "Files.h"
#include "InstallLayout.h"
#include "NeededFolder.h"
#include "Registry.h"
#include "Shortcut.h"
#include "StagedFile.h"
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

std::shared_ptr<ExportResult> StartExtraction(const InstallPlan& plan, HWND window) {
  appkit::ForceDirectories(plan.TargetDir);
  auto result = std::make_shared<ExportResult>();
  new ThreadExport(plan.TargetDir, window, result);
  return result;
}

std::vector<std::string> FinishInstall(const InstallPlan& plan) {
  std::vector<std::string> failed;
  const std::string& dir = plan.TargetDir;
  const std::string appExe = dir + layout::AppExe, appIcon = dir + layout::AppIcon;
  const std::string uninstaller = plan.BaseDir + layout::UninstallerCopy;

  // Each link asks for its shell folder anew; the Start-menu folder is made before each of its links.
  auto link = [&failed](int folderId, const char* name, const std::string& target, const char* description,
                         const std::string& icon) {
    RunStep(failed, texts::ShortcutItem, UnplacedName(name), [&](std::string& item) {
      const std::string folder = NeededShellFolder(folderId);
      if (folderId == CSIDL_STARTMENU) appkit::ForceDirectories(folder + layout::StartMenuFolder);
      item = folder + name;
      return WriteShortcut(target, item, description, icon);
    });
  };
  link(CSIDL_DESKTOP, layout::DesktopLink, appExe, layout::AppLinkDescription, appIcon);
  link(CSIDL_STARTMENU, layout::StartMenuAppLink, appExe, layout::AppLinkDescription, appIcon);
  link(CSIDL_STARTMENU, layout::StartMenuUninstallLink, uninstaller, layout::UninstallLinkDescription,
       dir + layout::UninstallIcon);
  link(CSIDL_STARTMENU, layout::StartMenuWebLink, dir + layout::WebLinkFile, layout::WebLinkDescription,
       dir + layout::WebIcon);

  const struct {
    const char* name;
    std::string data;
  } values[] = {
      {layout::DisplayNameValue, layout::DisplayName},
      {layout::DisplayIconValue, appIcon},
      {layout::UninstallStringValue, "\"" + uninstaller + "\" " + layout::UninstallArgument},
  };
  for (const auto& value : values)
    RunStep(failed, texts::RegistryValueItem, layout::UninstallValuePath(value.name), [&value](std::string&) {
      return WriteRegValue(HKEY_LOCAL_MACHINE, layout::UninstallKey, value.name, value.data);
    });

  RunStep(failed, texts::UninstallerItem, uninstaller, [&uninstaller](std::string&) {
    // The running copy cannot replace itself (a repair started from the uninstaller copy); it is then
    // already in place and only gets its attributes again.
    const std::string own = appkit::OwnFileName();
    if (const auto refused = CopyFileStaged(own, uninstaller); refused && !SameFile(own, uninstaller))
      throw appkit::SystemError(appkit::SysErrorMessage(*refused), *refused);
    return SetFileAttributesA(uninstaller.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM) != FALSE;
  });
  return failed;
}

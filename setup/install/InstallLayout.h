#pragma once
#include <string>
// Every name the setup program puts on the machine or takes off it, each written here once (the
// words the window shows are in Texts.h). A path is formed where it is used,
// by plain concatenation of a root (BaseDir, InstallDir, a shell folder) and one of these literals:
// nothing adds, removes or merges separators. Names are ANSI, Chinese in code page 936 (GBK).

namespace layout {

// The installation folder: InstallDir = path text + InstallSubdir, so it ends in a backslash.
inline constexpr char InstallSubdir[] = "\\Nimbara\\";
// BaseDir + InstallFolder: the default installation folder, removed whole by an uninstall.
inline constexpr char InstallFolder[] = "\\Nimbara";
// BaseDir + InstallProbe exists when the application is installed in the default folder.
inline constexpr char InstallProbe[] = "\\Nimbara\\Korvane.exe";

// The payload files, each InstallDir + name.
inline constexpr char AppExe[] = "Korvane.exe";
inline constexpr char AppIcon[] = "Korvane.ico";
inline constexpr char UninstallIcon[] = "uninstall.ico";
inline constexpr char WebIcon[] = "ie.ico";
inline constexpr char WebLinkFile[] = "\xB7\xC3\xCE\xCA" "Nimbara" "\xB9\xD9\xB7\xBD\xD6\xF7\xD2\xB3" ".url";  // 访问Nimbara官方主页.url

// The payload entries among the program's resources, in the order they are written. Resource names
// and types match without regard to case; the build stores them in upper case.
struct PayloadEntry {
  const char* ResName;
  const char* FileName;
};
inline constexpr char PayloadResType[] = "exefile";
inline constexpr PayloadEntry PayloadEntries[] = {
    {"KorvaneEXE", AppExe},
    {"KorvaneICO", AppIcon},
    {"uninstallICO", UninstallIcon},
    {"ieICO", WebIcon},
    {"web", WebLinkFile},
};

// Shortcuts: desktop + DesktopLink; Start menu + StartMenuFolder and the three links in it.
inline constexpr char DesktopLink[] = "\\Nimbara.lnk";
inline constexpr char StartMenuFolder[] = "\\Nimbara";
inline constexpr char StartMenuAppLink[] = "\\Nimbara\\Nimbara.lnk";
inline constexpr char StartMenuUninstallLink[] = "\\Nimbara\\\xD0\xB6\xD4\xD8" "Nimbara.lnk";  // \Nimbara\卸载Nimbara.lnk
inline constexpr char StartMenuWebLink[] =
    "\\Nimbara\\\xB7\xC3\xCE\xCA" "Nimbara" "\xB9\xD9\xB7\xBD\xD6\xF7\xD2\xB3" ".lnk";  // \Nimbara\访问Nimbara官方主页.lnk
inline constexpr char AppLinkDescription[] = "Nimbara";
inline constexpr char UninstallLinkDescription[] = "\xD0\xB6\xD4\xD8" "Nimbara";  // 卸载Nimbara
inline constexpr char WebLinkDescription[] = "\xB7\xC3\xCE\xCA" "Nimbara" "\xB9\xD9\xB7\xBD\xD6\xF7\xD2\xB3";  // 访问Nimbara官方主页

// The hidden uninstaller copy, BaseDir + UninstallerCopy, and the argument that selects maintenance.
inline constexpr char UninstallerCopy[] = "\\uninstall.exe";
inline constexpr char UninstallArgument[] = "uninstall";

// The uninstall entry under HKEY_LOCAL_MACHINE. UninstallString is
// '"' + BaseDir + UninstallerCopy + '" ' + UninstallArgument.
inline constexpr char UninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QZT";
inline constexpr char DisplayNameValue[] = "DisplayName";
inline constexpr char DisplayIconValue[] = "DisplayIcon";
inline constexpr char UninstallStringValue[] = "UninstallString";
inline constexpr char DisplayName[] = "Nimbara";

// The processes an uninstall stops: the application, and a companion process that is never installed.
inline constexpr const char* AppProcess = AppExe;
inline constexpr char CompanionProcess[] = "Quenlink.exe";

// The shell verb for starting the application and opening the vendor's pages.
inline constexpr char ShellVerbOpen[] = "OPEN";

// The vendor's pages, settings of the build.
inline constexpr char HomePageUrl[] = NIMBARA_HOME_PAGE_URL;
inline constexpr char UninstallPageUrl[] = NIMBARA_UNINSTALL_PAGE_URL;

// The registry root as the user reads it in a failed value's line.
inline constexpr char LocalMachineName[] = "HKEY_LOCAL_MACHINE";

// A value of the uninstall key by its whole name, as a failed value's line reads it.
inline std::string UninstallValuePath(const char* Value) {
  return std::string(LocalMachineName) + "\\" + UninstallKey + "\\" + Value;
}

}  // namespace layout

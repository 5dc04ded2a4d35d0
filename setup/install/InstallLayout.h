#pragma once
// Every name the setup program puts on the machine or takes off it, and the texts it shows when an
// install or a maintenance action ends. Each is written here once. A path is formed where it is used,
// by plain concatenation of a root (BaseDir, InstallDir, a shell folder) and one of these literals:
// nothing adds, removes or merges separators. Texts are ANSI, Chinese in code page 936 (GBK).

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

// Message boxes and button texts of the install and maintenance handlers.
inline constexpr char MessageTitle[] = "\xCC\xE1\xCA\xBE";                                      // 提示
inline constexpr char InstallDoneText[] = "\xB0\xB2\xD7\xB0\xCD\xEA\xB3\xC9\xA3\xA1";           // 安装完成！
inline constexpr char RepairDoneText[] = "Nimbara" "\xD0\xDE\xB8\xB4\xB3\xC9\xB9\xA6\xA3\xA1";  // Nimbara修复成功！
inline constexpr char IconRemovedText[] =
    "Nimbara" "\xCD\xBC\xB1\xEA\xC9\xBE\xB3\xFD\xB3\xC9\xB9\xA6\xA3\xA1";                        // Nimbara图标删除成功！
inline constexpr char UninstalledText[] = "Nimbara" "\xD0\xB6\xD4\xD8\xB3\xC9\xB9\xA6\xA3\xA1";  // Nimbara卸载成功！
inline constexpr char FinishText[] = "\xCD\xEA\xB3\xC9";                                        // 完成
// The reason given when an entry's stored data does not inflate (see DescribeExportFailure).
inline constexpr char DamagedDataText[] = "\xB0\xB2\xD7\xB0\xCA\xFD\xBE\xDD\xD2\xD1\xCB\xF0\xBB\xB5";  // 安装数据已损坏

// The wizard's folder dialog: the instruction above the folder tree.
inline constexpr char SelectFolderCaption[] =
    "\xC7\xEB\xD1\xA1\xD4\xF1\xD2\xAA\xB0\xB2\xD7\xB0\xB5\xC4\xCE\xBB\xD6\xC3";  // 请选择要安装的位置
// When the worker could not write a payload file: this, the file, and the system's reason.
inline constexpr char InstallFailedText[] =
    "\xB0\xB2\xD7\xB0\xCA\xA7\xB0\xDC\xA3\xBA\xCE\xDE\xB7\xA8\xD0\xB4\xC8\xEB\xCE\xC4\xBC\xFE ";  // "安装失败：无法写入文件 ", ending in a space
// When a shortcut, an uninstall value or the uninstaller copy could not be written: the heading, then
// one line per item (its kind and its name).
inline constexpr char InstallIncompleteText[] =
    "\xB0\xB2\xD7\xB0\xCD\xEA\xB3\xC9\xA3\xAC\xB5\xAB\xD2\xD4\xCF\xC2\xCF\xEE\xC4\xBF\xCE\xB4\xC4\xDC\xD0\xB4\xC8\xEB\xA3\xBA";  // 安装完成，但以下项目未能写入：
inline constexpr char RepairIncompleteText[] =
    "Nimbara" "\xD0\xDE\xB8\xB4\xCD\xEA\xB3\xC9\xA3\xAC\xB5\xAB\xD2\xD4\xCF\xC2\xCF\xEE\xC4\xBF\xCE\xB4\xC4\xDC\xD0\xB4\xC8\xEB\xA3\xBA";  // Nimbara修复完成，但以下项目未能写入：
inline constexpr char ShortcutItem[] = "\xBF\xEC\xBD\xDD\xB7\xBD\xCA\xBD";       // 快捷方式
inline constexpr char RegistryValueItem[] = "\xD7\xA2\xB2\xE1\xB1\xED\xD6\xB5";  // 注册表值
inline constexpr char UninstallerItem[] = "\xD0\xB6\xD4\xD8\xB3\xCC\xD0\xF2";    // 卸载程序
// When the desktop link could not be removed: the heading, the link's line, the system's reason.
inline constexpr char IconNotRemovedText[] =
    "Nimbara" "\xCD\xBC\xB1\xEA\xC9\xBE\xB3\xFD\xCA\xA7\xB0\xDC\xA3\xBA";  // Nimbara图标删除失败：
// When an uninstall left something behind: the heading, then one line per item (its kind and its name).
inline constexpr char UninstallIncompleteText[] =
    "Nimbara" "\xD0\xB6\xD4\xD8\xCE\xB4\xCD\xEA\xB3\xC9\xA3\xAC\xD2\xD4\xCF\xC2\xCF\xEE\xC4\xBF\xCE\xB4\xC4\xDC\xC9\xBE\xB3\xFD\xA3\xBA";  // Nimbara卸载未完成，以下项目未能删除：
inline constexpr char FolderItem[] = "\xCE\xC4\xBC\xFE\xBC\xD0";  // 文件夹
// The registry root as the user reads it in a failed value's line.
inline constexpr char LocalMachineName[] = "HKEY_LOCAL_MACHINE";

}  // namespace layout

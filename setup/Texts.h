#pragma once
// The words the window shows: message boxes, button texts, the folder dialog's instruction, and the
// words that name what an action could not write or remove. ANSI, Chinese in code page 936 (GBK); the
// names of what goes on the machine are in InstallLayout.h.

namespace texts {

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
// When a payload file was left as it was (with the system's reason on the line after it), or a
// shortcut, an uninstall value or the uninstaller copy could not be written: the heading, then one line
// per item (its kind and its name).
inline constexpr char InstallIncompleteText[] =
    "\xB0\xB2\xD7\xB0\xCD\xEA\xB3\xC9\xA3\xAC\xB5\xAB\xD2\xD4\xCF\xC2\xCF\xEE\xC4\xBF\xCE\xB4\xC4\xDC\xD0\xB4\xC8\xEB\xA3\xBA";  // 安装完成，但以下项目未能写入：
inline constexpr char RepairIncompleteText[] =
    "Nimbara" "\xD0\xDE\xB8\xB4\xCD\xEA\xB3\xC9\xA3\xAC\xB5\xAB\xD2\xD4\xCF\xC2\xCF\xEE\xC4\xBF\xCE\xB4\xC4\xDC\xD0\xB4\xC8\xEB\xA3\xBA";  // Nimbara修复完成，但以下项目未能写入：
inline constexpr char FileItem[] = "\xCE\xC4\xBC\xFE";                        // 文件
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

// When the shell cannot name a folder an action needs: this, then the folder's name below.
inline constexpr char MissingFolderText[] =
    "\xD5\xD2\xB2\xBB\xB5\xBD\xCF\xB5\xCD\xB3\xCE\xC4\xBC\xFE\xBC\xD0\xA3\xBA";  // 找不到系统文件夹：
inline constexpr char DesktopFolderName[] = "\xD7\xC0\xC3\xE6";                             // 桌面
inline constexpr char StartMenuFolderName[] = "\xA1\xB8\xBF\xAA\xCA\xBC\xA1\xB9\xB2\xCB\xB5\xA5";  // 「开始」菜单
inline constexpr char ProgramFilesFolderName[] = "Program Files";

}  // namespace texts

#pragma once
// What the wizard's objects are called where a user (and a screen reader) meets them, in GBK.
#include <string>

namespace wizard {

inline const std::string kTitle = "Nimbara\xB0\xB2\xD7\xB0\xCF\xF2\xB5\xBC";  // Nimbara安装向导
// On every page.
inline const std::string kGreeting = "Hi~ \xBB\xB6\xD3\xAD\xCA\xB9\xD3\xC3Nimbara\xA3\xA1";  // Hi~ 欢迎使用Nimbara！
inline const std::string kSlogan =  // 差旅出行、旅游服务一一轻松搞定，快乐出行！
    "\xB2\xEE\xC2\xC3\xB3\xF6\xD0\xD0\xA1\xA2\xC2\xC3\xD3\xCE\xB7\xFE\xCE\xF1\xD2\xBB\xD2\xBB\xC7\xE1\xCB\xC9\xB8\xE3"
    "\xB6\xA8\xA3\xAC\xBF\xEC\xC0\xD6\xB3\xF6\xD0\xD0\xA3\xA1";
inline const std::string kMinimise = "\xD7\xEE\xD0\xA1\xBB\xAF";  // 最小化
inline const std::string kClose = "\xB9\xD8\xB1\xD5";              // 关闭
// Welcome page.
inline const std::string kQuickInstall = "\xBF\xEC\xCB\xD9\xB0\xB2\xD7\xB0";                // 快速安装
inline const std::string kAgree = "\xCE\xD2\xD2\xD1\xD4\xC4\xB6\xC1\xB2\xA2\xCD\xAC\xD2\xE2";  // 我已阅读并同意
inline const std::string kCustom = "\xD7\xD4\xB6\xA8\xD2\xE5";                               // 自定义
inline const std::string kLicence = "\xD0\xED\xBF\xC9\xD0\xAD\xD2\xE9";                     // 许可协议
// Custom-folder page.
inline const std::string kPathBox = "\xB0\xB2\xD7\xB0\xCE\xBB\xD6\xC3";  // 安装位置
inline const std::string kBrowse = "\xE4\xAF\xC0\xC0. . .";              // 浏览. . .
inline const std::string kBack = "\xC9\xCF\xD2\xBB\xB2\xBD";              // 上一步
inline const std::string kNext = "\xCF\xC2\xD2\xBB\xB2\xBD";              // 下一步 (also on the maintenance page)
// Progress page.
inline const std::string kServiceLine1 =  // 【Nimbara】 为您提供管家式的差旅服务，
    "\xA1\xBENimbara\xA1\xBF \xCE\xAA\xC4\xFA\xCC\xE1\xB9\xA9\xB9\xDC\xBC\xD2\xCA\xBD\xB5\xC4\xB2\xEE\xC2\xC3\xB7\xFE"
    "\xCE\xF1\xA3\xAC";
inline const std::string kServiceLine2 =  // 您足不出户即可享受五星级般的至尚服务！
    "\xC4\xFA\xD7\xE3\xB2\xBB\xB3\xF6\xBB\xA7\xBC\xB4\xBF\xC9\xCF\xED\xCA\xDC\xCE\xE5\xD0\xC7\xBC\xB6\xB0\xE3\xB5\xC4"
    "\xD6\xC1\xC9\xD0\xB7\xFE\xCE\xF1\xA3\xA1";
inline const std::string kFinish = "\xCD\xEA\xB3\xC9";                        // 完成
inline const std::string kProgress = "\xB0\xB2\xD7\xB0\xBD\xF8\xB6\xC8";      // 安装进度
// Maintenance page.
inline const std::string kRemoveIcon = "\xC9\xBE\xB3\xFDNimbara\xC8\xED\xBC\xFE\xCD\xBC\xB1\xEA";  // 删除Nimbara软件图标
inline const std::string kRepair = "\xD0\xDE\xB8\xB4\xC8\xED\xBC\xFE";                             // 修复软件
inline const std::string kRemoveApp = "\xC9\xBE\xB3\xFDNimbara\xC8\xED\xBC\xFE";                   // 删除Nimbara软件
inline const std::string kCancel = "\xC8\xA1\xCF\xFB";                                             // 取消

// A shell folder the program cannot find: the text, then the folder's name.
inline const std::string kMissingFolder =
    "\xD5\xD2\xB2\xBB\xB5\xBD\xCF\xB5\xCD\xB3\xCE\xC4\xBC\xFE\xBC\xD0\xA3\xBA";  // 找不到系统文件夹：
inline const std::string kDesktopName = "\xD7\xC0\xC3\xE6";                             // 桌面
inline const std::string kStartMenuName = "\xA1\xB8\xBF\xAA\xCA\xBC\xA1\xB9\xB2\xCB\xB5\xA5";  // 「开始」菜单

}  // namespace wizard

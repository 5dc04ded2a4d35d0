#pragma once
// Paths of the shell's special folders.
#include <windows.h>
#include <shlobj.h>  // CSIDL_DESKTOP (0), CSIDL_STARTMENU (11), CSIDL_PROGRAM_FILES (38)
#include <string>

// The file-system path of a special folder, as ANSI text without a trailing backslash (a drive root
// keeps its own). A folder that cannot be resolved, or has no file-system path, gives an empty string.
std::string GetShellFolder(int FolderId);

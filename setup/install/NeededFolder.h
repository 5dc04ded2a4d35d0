#pragma once
// The shell folders the install and maintenance actions form their paths on.
#include <stdexcept>
#include <string>
#include "ShellFolder.h"

// Raised when the shell cannot give a folder an action needs; the text names the folder.
class MissingFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// GetShellFolder(FolderId) for CSIDL_DESKTOP, CSIDL_STARTMENU or CSIDL_PROGRAM_FILES. Raises
// MissingFolderError when it gives nothing: a name appended to an empty folder ("\Nimbara") would
// land at the root of the current drive.
std::string NeededShellFolder(int FolderId);

#pragma once
// A shell link (.lnk) file read back through the system's shell-link object.
#include <string>

namespace testsupport {

struct ShellLinkFields {
  bool loaded = false;
  // Each field as the shell gives it, or "<failed>" when it would not.
  std::string path, arguments, workingDir, description, iconFile;
  int iconIndex = -1;
};

// COM is initialised for the call.
ShellLinkFields ReadShellLink(const std::string& linkFile);

}  // namespace testsupport

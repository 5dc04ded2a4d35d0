#pragma once
// Shell link (.lnk) files.
#include <stdexcept>
#include <string>

// Raised by CreateShortcut; what() is the ANSI message text.
class ShortcutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the shell link LinkFile (replacing one of that name) pointing at Target with Arguments, the
// folder part of Target as working directory, Description, and icon 0 of IconFile. LinkFile must end
// in ".lnk" (any letter case), else ShortcutError is raised and nothing is touched; so it is when the
// shell-link object cannot be made. A field or the save that fails passes silently.
void CreateShortcut(std::string Target, std::string Arguments, std::string LinkFile, std::string Description,
                    std::string IconFile);

#pragma once
// The system's folder-browse dialog, modal over the application's forms.
#include <string>

namespace appkit {

// Shows Caption as the instruction above the folder tree, rooted at Root (empty: the desktop) and
// opening at Directory when that is an existing folder (otherwise Directory is emptied first). Only
// file-system folders can be chosen. On OK, Directory becomes the chosen folder's path and the result
// is true; on cancel Directory is left as it was on entry to the dialog and the result is false.
// COM must be initialised on the calling thread.
bool SelectDirectory(const std::string& Caption, const std::wstring& Root, std::string& Directory);

}  // namespace appkit

#pragma once
// The maintenance actions: removing the desktop icon, and uninstalling.
#include <string>
#include <vector>

// Deletes the current user's desktop link. Empty when it is gone afterwards (removed now, or never
// there); otherwise the link's line (its kind and its name) and the reason (the system's, or the
// desktop folder that cannot be found).
std::vector<std::string> RemoveDesktopIcon();

// Stops the application and removes what an install put into the default folder under BaseDir (the
// Program Files folder, never empty), the current user's shell folders and the uninstall entry. Every
// step runs whatever the earlier ones gave or raised. Returns one line for each item still there
// afterwards (its kind and its name, and the error's text when its step raised one, such as a shell
// folder that cannot be found).
std::vector<std::string> Uninstall(const std::string& BaseDir);

#pragma once
// Removing a folder with everything below it.
#include <string>

// Deletes every file and subfolder below Dir (given with or without a trailing backslash), bottom up,
// then Dir itself. Attributes are left alone, so a read-only file stays, and with it every folder
// above it. A link to a folder (junction or symbolic link) is removed as the link; what it points at
// is never touched. True exactly when Dir does not exist afterwards (a missing Dir is true). An empty
// Dir does nothing and gives false: it never stands for the root of the current drive.
bool DeleteDirTree(std::string Dir);

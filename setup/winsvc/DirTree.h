#pragma once
// Removing a folder with everything below it.
#include <string>

// Deletes every file and subfolder below Dir (given with or without a trailing backslash), bottom up,
// then Dir itself. Attributes are left alone, so a read-only file stays, and with it every folder
// above it. A link (junction, symbolic link, mount point: any reparse point), Dir itself included, is
// removed as the link; what it points at is never entered or touched. Each entry is opened as itself
// within its parent's open folder and judged and deleted through that handle, so it cannot be swapped
// for a link between the look and the use; an entry that the system opens as something other than
// itself (Wine opens what a host link points at) is left alone. Names from the listing are used as
// the file system spells them, never converted. True exactly when Dir does not exist afterwards (a
// missing Dir is true). An empty Dir, one that is not exactly representable as text of the code page,
// a drive root and a path ending in "." or ".." do nothing and give false.
bool DeleteDirTree(std::string Dir);

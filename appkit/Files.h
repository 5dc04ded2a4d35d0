#pragma once
// File-system helpers of the runtime over the ANSI entry points.
#include <windows.h>
#include <optional>
#include <string>
#include "Owned.h"

namespace appkit {

// True only for a file: a folder of that name does not count.
bool FileExists(const std::string& Path);
// True only for a folder.
bool IsFolder(const std::string& Path);
// True only when the system says nothing is at Path; a path that cannot be examined counts as there.
bool IsGone(const std::string& Path);

// Which file Path names (volume serial number and file index) with its attributes and times; nothing
// when it cannot be opened. Two paths name the same file when volume and index agree.
std::optional<BY_HANDLE_FILE_INFORMATION> FileIdentity(const std::string& Path);

// Creates Dir (with or without a trailing backslash) and every missing folder above it. True when Dir
// exists as a folder afterwards. A "\" that is the second byte of a double-byte character is not taken
// for a separator.
bool ForceDirectories(std::string Dir);

// The full path of the running program's own executable file.
std::string OwnFileName();

// The running program's own file, opened for reading with only reading shared: while the handle is
// held nobody can move, rename, replace or write that file, though the system lets a running
// program's file be moved aside. Empty when it cannot be opened.
FileHandle HoldOwnFile();

}  // namespace appkit

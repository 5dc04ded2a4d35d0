#pragma once
// File-system helpers of the runtime over the ANSI entry points.
#include <string>

namespace appkit {

// Creates Dir (with or without a trailing backslash) and every missing folder above it. True when Dir
// exists as a folder afterwards. A "\" that is the second byte of a double-byte character is not taken
// for a separator.
bool ForceDirectories(std::string Dir);

// The full path of the running program's own executable file.
std::string OwnFileName();

}  // namespace appkit

#pragma once
// Helpers shared by the test programs: where the build lives, and small Win32 conveniences.
#include <windows.h>
#include <functional>
#include <string>
#include "Files.h"

namespace testsupport {
// The build folder and the source tree, as Windows paths (through Wine's Z: drive).
std::string BuildDir();
std::string SourceDir();
// The whole content of a file, or an empty string with ok=false when it cannot be read.
std::string ReadFileBytes(const std::string& path, bool* ok = nullptr);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
using appkit::FileExists;
using appkit::IsFolder;
// A new empty folder under the prefix's temp folder, without a trailing backslash.
std::string MakeTempDir(const std::string& hint);

// Handles this thread's messages until done() says so (checked after each one) or ms have passed;
// true when done. Animation frames may keep coming, so the time is checked between messages.
bool PumpUntil(const std::function<bool()>& done, DWORD ms);
// Handles this thread's messages for ms.
void Pump(DWORD ms);

// Waits until Wine's desktop shell has registered its desktop window among the shell's windows, so a
// program started through the desktop shell is not started directly only because the shell was
// still coming up in a fresh prefix. True when it answers within ms.
bool WaitForDesktopShell(DWORD ms);

// What the system says now when asked for a shell-link object, as the program words a COM error: its
// text, or the code in hex where the system has none. Empty when the object can be made.
std::string ShellLinkObjectError();
}

#pragma once
// Stopping running copies of the application, and the debug privilege that lets the setup program
// reach processes of other users.
#include <windows.h>
#include <string>

// True when a process whose Tool Help executable text is ExeText counts as running ExeFileName:
// its file-name part (after the last backslash or colon), or failing that the whole text, equals
// ExeFileName with ASCII letters compared without case. Double-byte characters of the ANSI code
// page are compared as they are, so their trail bytes are neither separators nor letters.
bool ExeNameMatches(std::string ExeText, std::string ExeFileName);

// Terminates (exit code 0) every process whose executable matches ExeFileName. Returns whether the
// last termination attempt succeeded; false when nothing matched. Does not wait for the processes.
bool KillProcessByName(std::string ExeFileName);

// Enables or disables one named privilege in Token (opened with TOKEN_ADJUST_PRIVILEGES). True only
// when the whole change was made; false for an unknown name or a privilege the token does not hold.
bool SetTokenPrivilege(HANDLE Token, std::string Privilege, bool Enable);

// Enables "SeDebugPrivilege" in this process's token; false for a user who does not hold it.
bool EnableDebugPrivilege();

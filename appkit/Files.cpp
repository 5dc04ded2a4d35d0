/*
 * Examines and creates file-system objects by ANSI path, and finds and holds the program's own
 * executable; ForceDirectories relies on LastDelimiter so a double-byte trail byte is not taken
 * for a separator.
 */
#include "Files.h"
#include <windows.h>
#include "Ansi.h"
#include "Owned.h"

namespace appkit {

bool FileExists(const std::string& Path) {
  const DWORD a = GetFileAttributesA(Path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::string& Path) {
  const DWORD a = GetFileAttributesA(Path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsGone(const std::string& Path) {
  if (GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  // GetLastError must be read right after the failing call; any other error, such as access
  // denied, counts as present.
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::optional<BY_HANDLE_FILE_INFORMATION> FileIdentity(const std::string& Path) {
  // Asking only for attributes, with all sharing allowed, lets this succeed on files others hold
  // open.
  const FileHandle file(CreateFileA(Path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!file || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
  return info;
}

bool ForceDirectories(std::string Dir) {
  if (!Dir.empty() && LastDelimiter("\\", Dir) == Dir.size() - 1) Dir.pop_back();
  if (Dir.empty() || IsFolder(Dir)) return true;  // empty: the root of the current drive
  const auto parent = LastDelimiter("\\", Dir);
  // Parents come first, by recursion: "C:\a\b\" loses its backslash, then "C:\a\" is ensured
  // before "C:\a\b" is created.
  if (parent != std::string::npos && !ForceDirectories(Dir.substr(0, parent + 1))) return false;
  // A folder created by someone else in the meantime still counts as success.
  return CreateDirectoryA(Dir.c_str(), nullptr) || IsFolder(Dir);
}

std::string OwnFileName() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // GetModuleFileNameA returns the full buffer size when it truncates, so only a smaller count
    // is the whole name.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);  // cut short: try a larger buffer
  }
}

FileHandle HoldOwnFile() {
  // By the name the program reads itself by, so the file held is the one that is read.
  return FileHandle(CreateFileW(AnsiToWide(OwnFileName()).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr));
}

}  // namespace appkit

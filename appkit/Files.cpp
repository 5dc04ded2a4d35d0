#include "Files.h"
#include <windows.h>

namespace appkit {
namespace {

std::string::size_type LastBackslash(const std::string& text) {
  std::string::size_type found = std::string::npos;
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    if (IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size())
      ++i;
    else if (text[i] == '\\')
      found = i;
  }
  return found;
}

bool IsFolder(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool ForceDirectories(std::string Dir) {
  if (!Dir.empty() && LastBackslash(Dir) == Dir.size() - 1) Dir.pop_back();
  if (Dir.empty() || IsFolder(Dir)) return true;  // empty: the root of the current drive
  if (const auto parent = LastBackslash(Dir); parent != std::string::npos && !ForceDirectories(Dir.substr(0, parent + 1)))
    return false;
  return CreateDirectoryA(Dir.c_str(), nullptr) || IsFolder(Dir);
}

std::string OwnFileName() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);  // cut short: try a larger buffer
  }
}

}  // namespace appkit

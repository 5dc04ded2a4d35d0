#include "DirTree.h"

#include <windows.h>

#include "Ansi.h"
#include "Files.h"
#include "Owned.h"

namespace {

// Dir ends in its separator; asked without it, a file of that name counts as still there.
bool DirGone(std::string dir) {
  if (dir.size() > 1 && dir[dir.size() - 2] != ':') dir.pop_back();
  return appkit::IsGone(dir);
}

void RemoveTree(const std::string& dir) {
  WIN32_FIND_DATAA entry;
  appkit::FindHandle listing(FindFirstFileA((dir + "*.*").c_str(), &entry));
  if (listing) {
    do {
      std::string name = entry.cFileName;
      std::string path = dir + name;
      if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileA(path.c_str());
      } else if (name == "." || name == "..") {
        continue;
      } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // A junction or symbolic link: going inside would empty the folder it points at.
        RemoveDirectoryA(path.c_str());
      } else {
        RemoveTree(path + "\\");
      }
    } while (FindNextFileA(listing.get(), &entry));
  }
  listing.reset();
  // Succeeds only when everything inside has gone.
  RemoveDirectoryA(dir.c_str());
}

}  // namespace

bool DeleteDirTree(std::string Dir) {
  if (Dir.empty()) return false;
  if (appkit::LastDelimiter("\\", Dir) != Dir.size() - 1) Dir += '\\';
  RemoveTree(Dir);
  return DirGone(Dir);
}

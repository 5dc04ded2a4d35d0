#include "ShellFolder.h"

#include "Application.h"
#include "Owned.h"

namespace {

// An item-ID list handed out by the shell goes back to the shell's own allocator.
void FreeItemIdList(LPITEMIDLIST list) {
  appkit::ComPtr<IMalloc> malloc;
  if (SUCCEEDED(SHGetMalloc(reinterpret_cast<IMalloc**>(malloc.put_void())))) malloc->Free(list);
}

using ItemIdList = appkit::Owned<appkit::HandleTraits<LPITEMIDLIST, FreeItemIdList>>;

}  // namespace

std::string GetShellFolder(int FolderId) {
  ItemIdList list;
  // The application's window parents any dialog the shell shows on the way (none before it exists).
  if (FAILED(SHGetSpecialFolderLocation(appkit::Application.Handle(), FolderId, list.put()))) return {};
  char path[MAX_PATH] = {};
  if (!SHGetPathFromIDListA(list.get(), path)) return {};
  return path;
}

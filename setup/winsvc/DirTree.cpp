#include "DirTree.h"

#include <windows.h>
#include <winternl.h>

#include <string>
#include <vector>

#include "Ansi.h"
#include "Owned.h"

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens Name inside the folder held by Parent, so nothing along a path can be swapped between the
// look and the use. A link (any reparse point) is opened as itself, not as what it points at. An
// empty Name opens Parent's object again.
appkit::FileHandle OpenInside(HANDLE Parent, const std::wstring& Name, ACCESS_MASK Access) {
  UNICODE_STRING name;
  name.Buffer = const_cast<PWSTR>(Name.c_str());
  name.Length = name.MaximumLength = static_cast<USHORT>(Name.size() * sizeof(wchar_t));
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, Parent, nullptr);
  IO_STATUS_BLOCK status;
  HANDLE opened = nullptr;
  if (!NT_SUCCESS(NtOpenFile(&opened, Access | SYNCHRONIZE, &attributes, &status, ShareAll,
                             FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT | FILE_SYNCHRONOUS_IO_NONALERT)))
    return {};
  return appkit::FileHandle(opened);
}

// The path of the opened object on its volume ("\folder\name"), as the file system names it now.
std::wstring NameOf(HANDLE Handle) {
  std::vector<DWORD> buffer((sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t)) / sizeof(DWORD));
  auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
  if (!GetFileInformationByHandleEx(Handle, FileNameInfo, info, static_cast<DWORD>(buffer.size() * sizeof(DWORD))))
    return {};
  return std::wstring(info->FileName, info->FileNameLength / sizeof(wchar_t));
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  return !a.empty() && CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                            static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The names in the folder Listing holds, as the file system spells them; "." and ".." left out.
std::vector<std::wstring> Children(HANDLE Listing) {
  std::vector<std::wstring> names;
  std::vector<DWORD> buffer(64 * 1024 / sizeof(DWORD));
  for (auto kind = FileIdBothDirectoryRestartInfo;
       GetFileInformationByHandleEx(Listing, kind, buffer.data(), static_cast<DWORD>(buffer.size() * sizeof(DWORD)));
       kind = FileIdBothDirectoryInfo) {
    for (auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer.data());;
         entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(reinterpret_cast<const char*>(entry) +
                                                                 entry->NextEntryOffset)) {
      std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") names.push_back(std::move(name));
      if (entry->NextEntryOffset == 0) break;
    }
  }
  return names;
}

// Refused for a folder that is not empty and for a read-only file; the entry goes when its last
// handle closes.
void MarkForDeletion(HANDLE Entry) {
  FILE_DISPOSITION_INFO disposition{TRUE};
  SetFileInformationByHandle(Entry, FileDispositionInfo, &disposition, sizeof disposition);
}

// Removes the entry Name of the folder Parent (whose own name is ParentName): a link as the link, a
// file (unless OnlyFolder), a folder with everything below it, bottom up. Whatever it does is decided
// by what the entry's own open handle says and done through that handle.
void RemoveEntry(HANDLE Parent, const std::wstring& ParentName, const std::wstring& Name, bool OnlyFolder) {
  const appkit::FileHandle entry = OpenInside(Parent, Name, DELETE | FILE_READ_ATTRIBUTES);
  BY_HANDLE_FILE_INFORMATION info;
  if (!entry || !GetFileInformationByHandle(entry.get(), &info)) return;
  // The handle must hold the entry itself. Where the system cannot open a link as itself (Wine opens
  // what a host link points at), the object opened carries the target's name: it is left alone.
  const std::wstring name = NameOf(entry.get());
  if (!SameName(name, ParentName + (ParentName.ends_with(L'\\') ? L"" : L"\\") + Name)) return;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    MarkForDeletion(entry.get());
    return;
  }
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (!OnlyFolder) MarkForDeletion(entry.get());
    return;
  }
  if (const appkit::FileHandle listing = OpenInside(entry.get(), L"", FILE_LIST_DIRECTORY)) {
    for (const std::wstring& child : Children(listing.get())) RemoveEntry(listing.get(), name, child, false);
  }
  MarkForDeletion(entry.get());
}

bool Gone(const std::wstring& path) {
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

bool DeleteDirTree(std::string Dir) {
  // Only a path that is exactly the given text: no byte that the code page cannot read, no character
  // the conversion would have to guess at.
  std::wstring dir = appkit::AnsiToWide(Dir);
  if (dir.empty() || appkit::WideToAnsi(dir) != Dir) return false;
  while (!dir.empty() && (dir.back() == L'\\' || dir.back() == L'/')) dir.pop_back();
  // Dir is reached as an entry of its parent folder, like every entry below it; a drive root, a
  // bare name or a "." or ".." step is never taken for a folder to remove.
  const std::wstring::size_type cut = dir.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return false;
  const std::wstring name = dir.substr(cut + 1);
  if (name.empty() || name == L"." || name == L"..") return false;
  const appkit::FileHandle parent(CreateFileW(dir.substr(0, cut + 1).c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (parent) RemoveEntry(parent.get(), NameOf(parent.get()), name, true);
  return Gone(dir);
}

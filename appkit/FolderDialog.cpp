/*
 * Shows the shell's folder browser owned by the main form, optionally rooted at a parsed display
 * name, preselects the current folder through a callback and returns the choice as a file-system
 * path.
 */
#include "FolderDialog.h"
#include <windows.h>
#include <shlobj.h>
#include "Application.h"
#include "Files.h"
#include "Form.h"
#include "Owned.h"

namespace appkit {
namespace {

int CALLBACK SelectInitial(HWND dialog, UINT msg, LPARAM, LPARAM data) {
  // Here data is the ANSI path from bi.lParam; TRUE says it is a path, not an item list.
  if (msg == BFFM_INITIALIZED && data) SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, data);
  return 0;
}

}  // namespace

bool SelectDirectory(const std::string& Caption, const std::wstring& Root, std::string& Directory) {
  if (!IsFolder(Directory)) Directory.clear();

  CoTaskMem<ITEMIDLIST> root;
  if (!Root.empty()) {
    ComPtr<IShellFolder> desktop;
    if (SUCCEEDED(SHGetDesktopFolder(reinterpret_cast<IShellFolder**>(desktop.put_void())))) {
      // ParseDisplayName needs a writable buffer, hence the copy; on failure root stays empty and
      // the tree starts at the desktop.
      std::wstring name = Root;
      LPITEMIDLIST pidl = nullptr;
      if (SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, name.data(), nullptr, &pidl, nullptr)))
        root.reset(pidl);
    }
  }

  char display[MAX_PATH] = {};
  BROWSEINFOA bi{};
  // Owned by the main form: the system disables it while the dialog is open.
  bi.hwndOwner = Application.MainForm() ? Application.MainForm()->Handle() : nullptr;
  bi.pidlRoot = root.get();
  bi.pszDisplayName = display;
  bi.lpszTitle = Caption.c_str();
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  bi.lpfn = SelectInitial;
  // The pointer stays valid throughout, since Directory is not changed until the dialog returns.
  bi.lParam = Directory.empty() ? 0 : reinterpret_cast<LPARAM>(Directory.c_str());

  const CoTaskMem<ITEMIDLIST> chosen(SHBrowseForFolderA(&bi));
  if (!chosen) return false;
  char path[MAX_PATH] = {};
  if (!SHGetPathFromIDListA(chosen.get(), path)) return false;
  Directory = path;
  return true;
}

}  // namespace appkit

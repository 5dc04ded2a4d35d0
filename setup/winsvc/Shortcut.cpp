/*
 * Builds a shell link by making one shell-link object, filling its fields through IShellLinkA and
 * saving it through IPersistFile on that same object. The ".lnk" check runs before OLE is set up,
 * so a bad name touches nothing. A failed creation or interface query becomes a ShortcutError
 * carrying the system's message text.
 */
#include "Shortcut.h"

#include <windows.h>
#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>

#include "Ansi.h"
#include "OleScope.h"
#include "Owned.h"

namespace {

// A ".lnk" only counts when the last of ".", "\" or ":" is a dot: "C:\a.b\link" gives "" and
// "x.lnk" gives ".lnk".
std::string FileExtension(const std::string& path) {
  std::string::size_type dot = appkit::LastDelimiter(".\\:", path);
  if (dot == std::string::npos || path[dot] != '.') return {};
  return path.substr(dot);
}

// Everything up to and including the last "\" or ":"; empty when there is neither.
std::string FolderPart(const std::string& path) {
  std::string::size_type cut = appkit::LastDelimiter("\\:", path);
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

[[noreturn]] void ThrowComError(HRESULT code) {
  std::string message = appkit::SystemMessageText(static_cast<DWORD>(code));
  // Without system text the code is shown as "0x" and eight hex digits, 11 characters with the
  // zero, within the 16 of hex.
  if (message.empty()) {
    char hex[16];
    wsprintfA(hex, "0x%08lX", static_cast<unsigned long>(code));
    message = hex;
  }
  throw ShortcutError(message);
}

}  // namespace

void CreateShortcut(std::string Target, std::string Arguments, std::string LinkFile, std::string Description,
                    std::string IconFile) {
  // The extension is upper-cased first, so ".lnk" and ".Lnk" are both accepted.
  if (appkit::AsciiUpper(FileExtension(LinkFile)) != ".LNK")
    throw ShortcutError("\xBF\xEC\xBD\xDD\xB7\xBD\xCA\xBD\xB5\xC4\xC0\xA9\xD5\xB9\xC3\xFB\xB1\xD8\xD0\xEB\xCA\xC7"
                        "\".LNK\"!");  // 快捷方式的扩展名必须是".LNK"!

  // Declared first so that every interface below is released before OLE is uninitialised.
  OleScope ole;
  // Both interfaces are queried from this one object, so the fields set through the link are the
  // ones the file saves.
  appkit::ComPtr<IUnknown> object;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                                object.put_void());
  if (FAILED(hr)) ThrowComError(hr);
  appkit::ComPtr<IShellLinkA> link;
  if (FAILED(hr = object->QueryInterface(IID_IShellLinkA, link.put_void()))) ThrowComError(hr);
  appkit::ComPtr<IPersistFile> file;
  if (FAILED(hr = object->QueryInterface(IID_IPersistFile, file.put_void()))) ThrowComError(hr);

  link->SetPath(Target.c_str());
  link->SetArguments(Arguments.c_str());
  link->SetWorkingDirectory(FolderPart(Target).c_str());
  link->SetDescription(Description.c_str());
  link->SetIconLocation(IconFile.c_str(), 0);
  file->Save(appkit::AnsiToWide(LinkFile).c_str(), FALSE);
}

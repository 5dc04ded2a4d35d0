/*
 * Reads a shell link file back through the system's shell-link COM object. COM is initialised for
 * the call, the object loads the file read-only through its IPersistFile side, and each text field
 * is copied out, or replaced by "<failed>" where its getter fails.
 */
#include "ShellLinkReader.h"
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include "Ansi.h"
#include "Owned.h"

namespace testsupport {

ShellLinkFields ReadShellLink(const std::string& linkFile) {
  const HRESULT com = CoInitialize(nullptr);
  ShellLinkFields f;
  {
    appkit::ComPtr<IShellLinkA> link;
    appkit::ComPtr<IPersistFile> file;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   link.put_void())) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.put_void())) &&
        SUCCEEDED(file->Load(appkit::AnsiToWide(linkFile).c_str(), STGM_READ))) {
      f.loaded = true;
      char text[1024];
      // The getters all fill the one buffer, so take must copy it right after each call, before
      // the next getter overwrites it.
      auto take = [&](HRESULT hr) { return SUCCEEDED(hr) ? std::string(text) : std::string("<failed>"); };
      f.path = take(link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH));
      f.arguments = take(link->GetArguments(text, sizeof text));
      f.workingDir = take(link->GetWorkingDirectory(text, sizeof text));
      f.description = take(link->GetDescription(text, sizeof text));
      f.iconFile = take(link->GetIconLocation(text, sizeof text, &f.iconIndex));
    }
  }
  // The block above has already released both interfaces, so this uninitialise, paired with a
  // successful init, comes after the last COM object is gone.
  if (SUCCEEDED(com)) CoUninitialize();
  return f;
}

}  // namespace testsupport

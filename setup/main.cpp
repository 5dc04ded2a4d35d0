// The program entry: title, application object, the main form, the message loop.
#include <windows.h>
#include <exception>
#include "Application.h"
#include "Files.h"
#include "UnitMain.h"

namespace {

// A setup program runs elevated from a download folder: DLLs loaded from now on (GDI+ among them,
// delay-loaded) come from System32 only, never from beside the program. Missing before Windows 8
// without KB2533623; then the system's own order stays.
void RestrictDllSearch() {
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  const FARPROC proc = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
  if (proc)
    reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(proc))(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearch();
  // An install copies this file, by its name, as the uninstaller the system later starts elevated.
  // Held from the start, it cannot be moved aside and another program put under its name meanwhile.
  const appkit::FileHandle ownFile = appkit::HoldOwnFile();
  try {
    appkit::Application.SetTitle("Nimbara\xB0\xB2\xD7\xB0\xCF\xF2\xB5\xBC");  // Nimbara安装向导
    appkit::Application.Initialize();
    appkit::Application.CreateForm(FormMain);
    appkit::Application.Run();
  } catch (const std::exception& error) {
    // Only the form's construction can get here (event handlers report their own errors).
    appkit::Application.HandleException(error);
  }
  return 0;
}

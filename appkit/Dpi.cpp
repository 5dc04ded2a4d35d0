#include "Dpi.h"
#include <cmath>
#include "Owned.h"

namespace appkit {

UINT ScreenDpi() {
  // A memory DC is compatible with the screen and reports its DPI.
  const MemoryDC dc(CreateCompatibleDC(nullptr));
  const int dpi = dc ? GetDeviceCaps(dc.get(), LOGPIXELSX) : 0;
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

UINT WindowDpi(HWND window) {
  // Windows 10 1607 and later; before it every monitor has the system DPI for this program.
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto forWindow = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (forWindow)
    if (const UINT dpi = forWindow(window)) return dpi;
  return ScreenDpi();
}

int ToDpi(double design, UINT dpi) { return static_cast<int>(std::lround(design * dpi / kDesignDpi)); }

}  // namespace appkit

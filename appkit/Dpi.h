#pragma once
// Display scale. The program is per-monitor DPI aware (its manifest says so): Windows does not stretch
// its windows, it draws them at the DPI of the monitor they are on. Sizes are designed at 96 DPI and
// scaled to that DPI here.
#include <windows.h>

namespace appkit {

// The DPI the design's sizes are given at: 100 %.
constexpr UINT kDesignDpi = 96;

// The DPI windows are created at: the primary monitor's when the program started.
UINT ScreenDpi();
// The DPI of the monitor a window is on (the screen's where the system cannot tell monitors apart).
UINT WindowDpi(HWND window);
// A length or coordinate of the design in whole pixels at dpi, rounded half away from zero.
int ToDpi(double design, UINT dpi);

}  // namespace appkit

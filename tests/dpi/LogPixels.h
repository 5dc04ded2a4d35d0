#pragma once
// The display scale of the programs a test starts. Wine gives a process the DPI of the user's
// LogPixels setting as it was when the process started: programs started after this run at dpi,
// while the test program keeps the DPI it started with.
#include <gtest/gtest.h>
#include <windows.h>
#include "Owned.h"

namespace dpitest {

inline void StartProgramsAt(DWORD dpi) {
  appkit::RegKey desktop;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            desktop.put(), nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(desktop.get(), "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi),
            ERROR_SUCCESS);
}

}  // namespace dpitest

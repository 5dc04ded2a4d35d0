// Records how it was started: run as "start_recorder LOG WORD", it appends to the file LOG one line
// with WORD, a tab and the file name of the process that started it, then ends.
#include <windows.h>

#include <string>

#include "InstallDriver.h"
#include "Owned.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc != 3) return 2;
  const appkit::FileHandle log(
      CreateFileA(__argv[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr));
  if (!log) return 1;
  // One write, so a reader sees a whole line or none of it.
  const std::string line = std::string(__argv[2]) + "\t" + testsupport::StarterName(GetCurrentProcess()) + "\n";
  DWORD written = 0;
  return WriteFile(log.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ? 0 : 1;
}

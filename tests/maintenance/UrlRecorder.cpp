// Stands in for the user's web browser in a test prefix: started as "url_recorder LOG ADDRESS", it
// appends ADDRESS and a line break to the file LOG and ends.
#include <windows.h>
#include <cstdlib>
#include <string>

#include "Owned.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc != 3) return 2;
  const appkit::FileHandle log(
      CreateFileA(__argv[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr));
  if (!log) return 1;
  // One write, so a reader sees a whole line or none of it.
  const std::string line = std::string(__argv[2]) + "\n";
  DWORD written = 0;
  return WriteFile(log.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ? 0 : 1;
}

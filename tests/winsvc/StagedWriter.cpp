// A writer stopped between writing a file and putting it in place: started as
// "staged_writer FILE EVENT", it writes 2 MB for FILE beside it, signals the named event and waits
// until it is terminated.
#include <windows.h>

#include <string>

#include "Owned.h"
#include "StagedFile.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc != 3) return 2;
  try {
    StagedFile file(__argv[1]);
    const std::string data(2 << 20, 'n');
    file.Write(data.data(), data.size());
    appkit::KernelHandle written(OpenEventA(EVENT_MODIFY_STATE, FALSE, __argv[2]));
    if (!written || !SetEvent(written.get())) return 2;
    Sleep(INFINITE);
  } catch (...) {
    return 1;
  }
  return 3;
}

// Signals the event named on its command line once it runs, then waits until it is terminated.
// Ending on its own would give exit code 3, so an exit code of 0 means it was terminated with 0.
#include <windows.h>

#include "Owned.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  {
    appkit::KernelHandle ready(OpenEventA(EVENT_MODIFY_STATE, FALSE, commandLine));
    if (!ready || !SetEvent(ready.get())) return 2;
  }
  Sleep(INFINITE);
  return 3;
}

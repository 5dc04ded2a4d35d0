#include "Thread.h"
#include "Streams.h"

namespace appkit {

void Thread::Start() {
  // Created suspended so that the handle is stored before the body can run and delete the object.
  DWORD id = 0;
  handle_.reset(CreateThread(nullptr, 0, Run, this, CREATE_SUSPENDED, &id));
  if (!handle_) {
    DWORD code = GetLastError();
    throw SystemError("Cannot create a thread. " + SysErrorMessage(code), code);
  }
  ResumeThread(handle_.get());
}

DWORD WINAPI Thread::Run(void* self) {
  auto* thread = static_cast<Thread*>(self);
  try {
    thread->Execute();
  } catch (...) {
    thread->fatal_ = std::current_exception();
  }
  delete thread;
  return 0;
}

}  // namespace appkit

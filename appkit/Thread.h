#pragma once
// A worker thread that owns itself: the object is created with new, its body runs on a thread of its
// own, and the object deletes itself when the body ends. Nobody waits for it or keeps a pointer to it.
#include <windows.h>
#include <exception>
#include "Owned.h"

namespace appkit {

class Thread {
 public:
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

 protected:
  Thread() = default;
  // Only the object itself deletes itself, when its body has ended.
  virtual ~Thread() = default;

  // Starts the body. A derived class calls this as the last statement of its constructor and is
  // final, so the body only ever sees a completely constructed object. After Start returns the object
  // may already be gone. Raises SystemError when the system cannot create the thread.
  void Start();

  // The thread body. An error that leaves it is caught and kept (see FatalException) until the
  // object deletes itself.
  virtual void Execute() = 0;

  // The error that ended the body, or null. Readable from a derived destructor.
  std::exception_ptr FatalException() const { return fatal_; }

 private:
  static DWORD WINAPI Run(void* self);

  KernelHandle handle_;
  std::exception_ptr fatal_;
};

}  // namespace appkit

#pragma once
// OLE on the calling thread for the length of one operation of this layer.
#include <ole2.h>

// One OleInitialize of this thread, undone when the scope ends; a failed one is not undone, as that
// would take away the caller's own COM initialisation.
class OleScope {
 public:
  OleScope() : initialised_(SUCCEEDED(OleInitialize(nullptr))) {}
  OleScope(const OleScope&) = delete;
  OleScope& operator=(const OleScope&) = delete;
  ~OleScope() {
    if (initialised_) OleUninitialize();
  }

 private:
  bool initialised_;
};

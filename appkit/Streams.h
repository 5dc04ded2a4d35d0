#pragma once
// Streams over bytes: a module's resource read in place, a growable memory buffer, and the error
// raised when the system refuses.
#include <windows.h>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>
#include "Ansi.h"
#include "Owned.h"

namespace appkit {

// A refused system call. what() is ANSI text naming the object and the system's reason; Code() is the
// system error code (GetLastError) behind it.
class SystemError : public std::runtime_error {
 public:
  SystemError(const std::string& what, DWORD code) : std::runtime_error(what), code_(code) {}
  DWORD Code() const noexcept { return code_; }

 private:
  DWORD code_;
};

// The data of one resource of a loaded module, read where the loader mapped it: nothing is copied,
// and nothing needs releasing (the data lives as long as the module).
class ResourceStream {
 public:
  // Raises SystemError (ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND, ...) when the
  // module has no such resource. Names and types match without regard to case.
  ResourceStream(HMODULE module, const std::string& name, const std::string& type);

  const unsigned char* Memory() const { return data_; }
  std::size_t Size() const { return size_; }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

inline void ReleaseVirtual(void* region) { VirtualFree(region, 0, MEM_RELEASE); }
// A range of address space reserved with VirtualAlloc.
using VirtualRegion = Owned<HandleTraits<void*, ReleaseVirtual>>;

// A byte buffer that grows as it is written. Writing at a position inside the data overwrites it;
// writing past the end extends it (a gap reads as zeros).
//
// The bytes lie in reserved address space whose pages are committed as the data grows. Growth reserves
// the space right after the current range when it is free, so a growing buffer normally never moves and
// each page is touched once; only when that space is taken are the bytes moved once to a larger range.
class MemoryStream {
 public:
  MemoryStream() = default;
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  // Raises std::bad_alloc when no address space or memory is left.
  void Write(const void* data, std::size_t count);
  std::size_t Position() const { return position_; }
  void SetPosition(std::size_t position) { position_ = position; }
  std::size_t Size() const { return size_; }
  const char* Memory() const { return base_; }

 private:
  void Reserve(std::size_t needed);

  std::vector<VirtualRegion> regions_;  // contiguous, from base_ on
  char* base_ = nullptr;
  std::size_t reserved_ = 0;
  std::size_t committed_ = 0;
  std::size_t size_ = 0;
  std::size_t position_ = 0;
};

}  // namespace appkit

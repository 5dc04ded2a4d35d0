#include "Streams.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace appkit {

ResourceStream::ResourceStream(HMODULE module, const std::string& name, const std::string& type) {
  HRSRC info = FindResourceA(module, name.c_str(), type.c_str());
  HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) {
    DWORD code = GetLastError();
    throw SystemError("Resource " + name + " not found. " + SysErrorMessage(code), code);
  }
  data_ = static_cast<const unsigned char*>(data);
  size_ = SizeofResource(module, info);
}

namespace {

constexpr std::size_t Granularity = 64 * 1024;  // the system's allocation granularity

std::size_t RoundUp(std::size_t bytes) { return (bytes + Granularity - 1) / Granularity * Granularity; }

}  // namespace

void MemoryStream::Reserve(std::size_t needed) {
  if (needed <= committed_) return;
  if (needed > SIZE_MAX / 2) throw std::bad_alloc();
  if (needed > reserved_) {
    // Doubling keeps the number of steps logarithmic in the final size.
    std::size_t wanted = RoundUp(std::max(needed, 2 * reserved_));
    VirtualRegion next(base_ ? VirtualAlloc(base_ + reserved_, wanted - reserved_, MEM_RESERVE, PAGE_READWRITE)
                             : nullptr);
    if (next) {
      regions_.push_back(std::move(next));
    } else {
      // The space after ours is taken (or there is none yet): move to a new range of its own.
      VirtualRegion moved(VirtualAlloc(nullptr, wanted, MEM_RESERVE, PAGE_READWRITE));
      if (!moved) throw std::bad_alloc();
      char* to = static_cast<char*>(moved.get());
      if (size_ > 0) {
        if (!VirtualAlloc(to, size_, MEM_COMMIT, PAGE_READWRITE)) throw std::bad_alloc();
        std::memcpy(to, base_, size_);
      }
      regions_.clear();
      regions_.push_back(std::move(moved));
      base_ = to;
      committed_ = size_;
    }
    reserved_ = wanted;
  }
  std::size_t commit = std::min(reserved_, RoundUp(std::max(needed, 2 * committed_)));
  if (!VirtualAlloc(base_ + committed_, commit - committed_, MEM_COMMIT, PAGE_READWRITE)) throw std::bad_alloc();
  committed_ = commit;
}

void MemoryStream::Write(const void* data, std::size_t count) {
  if (count == 0) return;
  if (count > SIZE_MAX - position_) throw std::bad_alloc();
  std::size_t end = position_ + count;
  Reserve(end);
  // Committed pages start as zeros, so a gap before position_ reads as zeros.
  std::memcpy(base_ + position_, data, count);
  position_ = end;
  size_ = std::max(size_, end);
}

}  // namespace appkit

#pragma once
// Owning wrappers for the system's handles and COM interfaces: each releases its object exactly once,
// on every path, and can only be moved.
#include <windows.h>
#include <objbase.h>
#include <utility>

namespace appkit {

// Owns a value released by Traits::Close(value) unless it equals Traits::Invalid().
template <typename Traits>
class Owned {
 public:
  using T = typename Traits::Type;
  Owned() = default;
  explicit Owned(T value) : value_(value) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Owned(Owned&& other) noexcept : value_(std::exchange(other.value_, Traits::Invalid())) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) {
      reset();
      value_ = std::exchange(other.value_, Traits::Invalid());
    }
    return *this;
  }
  ~Owned() { reset(); }

  T get() const { return value_; }
  explicit operator bool() const { return value_ != Traits::Invalid(); }
  // For out-parameters: releases the current value and hands out the slot.
  T* put() {
    reset();
    return &value_;
  }
  T release() { return std::exchange(value_, Traits::Invalid()); }
  void reset(T value = Traits::Invalid()) {
    if (value_ != Traits::Invalid()) Traits::Close(value_);
    value_ = value;
  }

 private:
  T value_ = Traits::Invalid();
};

template <typename H, auto CloseFn, bool InvalidIsMinusOne = false>
struct HandleTraits {
  using Type = H;
  static H Invalid() { return InvalidIsMinusOne ? reinterpret_cast<H>(INVALID_HANDLE_VALUE) : H{}; }
  static void Close(H h) { CloseFn(h); }
};

inline void CloseKernelHandle(HANDLE h) { ::CloseHandle(h); }
inline void CloseFind(HANDLE h) { ::FindClose(h); }
inline void CloseRegKey(HKEY k) { ::RegCloseKey(k); }
inline void DeleteGdiObject(HGDIOBJ o) { ::DeleteObject(o); }
inline void UnloadModule(HMODULE m) { ::FreeLibrary(m); }
inline void DeleteMemoryDC(HDC dc) { ::DeleteDC(dc); }
template <typename T>
inline void FreeCoTaskMem(T* p) { ::CoTaskMemFree(p); }

// Threads, processes and tokens: "none" is null.
using KernelHandle = Owned<HandleTraits<HANDLE, CloseKernelHandle>>;
// CreateFile and CreateToolhelp32Snapshot fail with INVALID_HANDLE_VALUE.
using FileHandle = Owned<HandleTraits<HANDLE, CloseKernelHandle, true>>;
using FindHandle = Owned<HandleTraits<HANDLE, CloseFind, true>>;
using RegKey = Owned<HandleTraits<HKEY, CloseRegKey>>;
using GdiObject = Owned<HandleTraits<HGDIOBJ, DeleteGdiObject>>;
using Module = Owned<HandleTraits<HMODULE, UnloadModule>>;
// CreateCompatibleDC's device contexts.
using MemoryDC = Owned<HandleTraits<HDC, DeleteMemoryDC>>;
// Memory from the COM task allocator (the shell's item lists among others).
template <typename T>
using CoTaskMem = Owned<HandleTraits<T*, FreeCoTaskMem<T>>>;

// A COM interface pointer released once.
template <typename I>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  ~ComPtr() { reset(); }
  I* get() const { return p_; }
  I* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For QueryInterface/CoCreateInstance out-parameters.
  void** put_void() {
    reset();
    return reinterpret_cast<void**>(&p_);
  }
  void reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }

 private:
  I* p_ = nullptr;
};

}  // namespace appkit

#pragma once
// The program's pictures as the renderer decodes them, and the colour distance, for tests that compare
// what a window draws with the pictures it draws. Header only: its users bring GDI+ (and shlwapi) with
// the program's form, and need a running GDI+ session.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <shlwapi.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include "Owned.h"

namespace testsupport {

// A picture of the program's RCDATA resources, decoded; null when there is none.
inline std::unique_ptr<Gdiplus::Bitmap> LoadPicture(const char* name) {
  const HMODULE module = GetModuleHandleW(nullptr);
  HRSRC info = FindResourceA(module, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  HGLOBAL data = info ? LoadResource(module, info) : nullptr;
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) return nullptr;
  appkit::ComPtr<IStream> stream;
  *reinterpret_cast<IStream**>(stream.put_void()) =
      SHCreateMemStream(static_cast<const BYTE*>(bytes), SizeofResource(module, info));
  auto picture = std::make_unique<Gdiplus::Bitmap>(stream.get());
  if (picture->GetLastStatus() != Gdiplus::Ok) return nullptr;
  // Decode now, while the stream is alive.
  picture->GetWidth();
  Gdiplus::Color probe;
  picture->GetPixel(0, 0, &probe);
  return picture;
}

// Distance between two 0xAARRGGBB colours: the largest difference of the red, green or blue channel.
inline int Distance(DWORD a, DWORD b) {
  int d = 0;
  for (int shift = 0; shift < 24; shift += 8)
    d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return d;
}

}  // namespace testsupport

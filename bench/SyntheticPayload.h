#pragma once
// A large application entry made at bench time: synthetic data of a given size, and a copy of a setup
// program that carries it as its KORVANEEXE entry.
#include <windows.h>
#include <zlib.h>
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include "Streams.h"

namespace bench {

// Data with the mix of an executable: stretches of noise, of small-alphabet text, and of zeros. Zlib
// packs it to about 62 %.
inline std::string SyntheticPayload(std::size_t bytes) {
  std::string data(bytes, '\0');
  unsigned state = 0x2052u;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  for (std::size_t at = 0; at < bytes; at += 4096) {
    std::size_t end = std::min(bytes, at + 4096);
    unsigned kind = next() % 10;
    for (std::size_t i = at; i < end; ++i) {
      if (kind < 4)
        data[i] = static_cast<char>(next());
      else if (kind < 7)
        data[i] = static_cast<char>('A' + next() % 16);
    }
  }
  return data;
}

// Copies the setup program `source` to `copy` with its KORVANEEXE entry replaced by `data`, packed as
// the build packs it (one zlib stream).
inline void WriteSetupCarrying(const std::string& source, const std::string& copy, const std::string& data) {
  uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw std::runtime_error("cannot compress the synthetic entry");
  packed.resize(packedSize);
  if (!CopyFileA(source.c_str(), copy.c_str(), FALSE)) throw std::runtime_error("cannot copy to " + copy);
  HANDLE update = BeginUpdateResourceA(copy.c_str(), FALSE);
  if (!update ||
      !UpdateResourceA(update, "EXEFILE", "KORVANEEXE", MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED),
                       packed.data(), static_cast<DWORD>(packed.size())) ||
      !EndUpdateResourceA(update, FALSE))
    throw std::runtime_error("cannot put the synthetic entry into " + copy + ": " +
                             appkit::SysErrorMessage(GetLastError()));
}

}  // namespace bench

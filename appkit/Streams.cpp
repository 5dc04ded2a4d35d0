#include "Streams.h"
#include <cstring>
#include "Owned.h"

namespace appkit {

std::string SysErrorMessage(DWORD code) {
  char text[1024];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                sizeof text, nullptr);
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ')) --length;
  if (length == 0) return "error " + std::to_string(code);
  return std::string(text, length);
}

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

void MemoryStream::Write(const void* data, std::size_t count) {
  if (count == 0) return;
  const char* bytes = static_cast<const char*>(data);
  if (position_ == bytes_.size()) {
    // Appending: the vector grows geometrically, so a long series of small writes stays linear.
    bytes_.insert(bytes_.end(), bytes, bytes + count);
  } else {
    if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
    std::memcpy(bytes_.data() + position_, bytes, count);
  }
  position_ += count;
}

void MemoryStream::SetPosition(std::size_t position) { position_ = position; }

void MemoryStream::SaveToFile(const std::string& FileName) const {
  FileHandle file(CreateFileA(FileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
  if (!file) {
    DWORD code = GetLastError();
    throw SystemError("Cannot create file \"" + FileName + "\". " + SysErrorMessage(code), code);
  }
  DWORD written = 0;
  if (!WriteFile(file.get(), bytes_.data(), static_cast<DWORD>(bytes_.size()), &written, nullptr) ||
      written != bytes_.size()) {
    DWORD code = GetLastError();
    if (code == ERROR_SUCCESS) code = ERROR_HANDLE_DISK_FULL;  // a short write without an error is a full disk
    file.reset();
    DeleteFileA(FileName.c_str());
    throw SystemError("Cannot write file \"" + FileName + "\". " + SysErrorMessage(code), code);
  }
}

}  // namespace appkit

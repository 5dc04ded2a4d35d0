#include "StagedFile.h"

#include <atomic>
#include <cwchar>
#include <iterator>
#include <memory>

#include "Ansi.h"
#include "Streams.h"

namespace {

[[noreturn]] void Raise(const char* what, const std::wstring& file, DWORD code) {
  throw appkit::SystemError(
      std::string(what) + " \"" + appkit::WideToAnsi(file) + "\". " + appkit::SysErrorMessage(code), code);
}

bool MarkForDeletion(HANDLE file, bool marked) {
  FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(marked)};
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

// ERROR_SUCCESS when Path names nothing or something that may be deleted, else why it may not: asked
// the way a deletion asks (in use, read-only, a running program, no right to), without deleting.
DWORD DeletionRefused(const std::wstring& path) {
  const appkit::FileHandle file(CreateFileW(path.c_str(), DELETE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) {
    const DWORD code = GetLastError();
    return code == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : code;
  }
  if (!MarkForDeletion(file.get(), true)) return GetLastError();
  MarkForDeletion(file.get(), false);
  return ERROR_SUCCESS;
}

bool HoldsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

StagedFile::StagedFile(std::string FileName) : final_(appkit::AnsiToWide(FileName)) {
  // Beside the final file, so the move stays on its volume and the file gets that folder's rights.
  const std::wstring folder = final_.substr(0, final_.find_last_of(L"\\/") + 1);
  static std::atomic<unsigned> serial{0};
  DWORD code = ERROR_FILE_EXISTS;
  // CREATE_NEW: the file written is always one made here, never something that lay under the name.
  for (int attempt = 0; attempt < 100 && (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS); ++attempt) {
    wchar_t name[32];
    std::swprintf(name, std::size(name), L"~nb%lx-%x.tmp", GetCurrentProcessId(), serial++);
    temporary_ = folder + name;
    file_.reset(CreateFileW(temporary_.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    code = file_ ? ERROR_SUCCESS : GetLastError();
  }
  if (code != ERROR_SUCCESS) Raise("Cannot create file", final_, code);
  if (!MarkForDeletion(file_.get(), true)) {
    code = GetLastError();
    file_.reset();
    DeleteFileW(temporary_.c_str());
    Raise("Cannot create file", final_, code);
  }
}

void StagedFile::Write(const void* Data, std::size_t Size) {
  DWORD written = 0;
  if (Size > 0 && (!WriteFile(file_.get(), Data, static_cast<DWORD>(Size), &written, nullptr) || written != Size)) {
    DWORD code = GetLastError();
    if (code == ERROR_SUCCESS) code = ERROR_HANDLE_DISK_FULL;  // a short write without an error is a full disk
    Raise("Cannot write file", final_, code);
  }
}

std::optional<DWORD> StagedFile::Commit() {
  if (!FlushFileBuffers(file_.get())) Raise("Cannot write file", final_, GetLastError());
  // Still marked: a file that stays goes with the handle, here or when the object goes.
  if (const DWORD refused = DeletionRefused(final_); refused != ERROR_SUCCESS) {
    if (HoldsFile(final_)) return refused;
    Raise("Cannot create file", final_, refused);
  }
  if (!MarkForDeletion(file_.get(), false)) Raise("Cannot write file", final_, GetLastError());
  file_.reset();
  if (MoveFileExW(temporary_.c_str(), final_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return std::nullopt;
  const DWORD code = GetLastError();
  DeleteFileW(temporary_.c_str());
  if (HoldsFile(final_)) return code;
  Raise("Cannot create file", final_, code);
}

std::optional<DWORD> CopyFileStaged(std::string Source, std::string FileName) {
  const std::wstring source = appkit::AnsiToWide(Source);
  const appkit::FileHandle from(CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!from) Raise("Cannot open file", source, GetLastError());
  StagedFile copy(std::move(FileName));
  static constexpr DWORD Block = 64 * 1024;
  const auto buffer = std::make_unique<char[]>(Block);
  for (DWORD got = 0;; copy.Write(buffer.get(), got)) {
    if (!ReadFile(from.get(), buffer.get(), Block, &got, nullptr)) Raise("Cannot read file", source, GetLastError());
    if (got == 0) break;
  }
  return copy.Commit();
}

#pragma once
// Files put in place whole: written under a temporary name beside the final one, flushed, then moved
// over the final name in one step, so the final name holds the old file or the whole new one and
// never a part of it, whenever the program stops.
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

#include "Owned.h"
#include "Streams.h"  // appkit::SystemError

// One new file on its way to FileName. Until Commit has moved it there, the temporary file is marked
// for deletion, so it vanishes when the object goes, when an error leaves the scope, and when the
// process is killed while writing.
class StagedFile {
 public:
  // Creates a new temporary file in FileName's folder. Raises appkit::SystemError when it cannot (the
  // folder is missing or not writable).
  explicit StagedFile(std::string FileName);
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile() = default;

  // Appends Size bytes. Raises appkit::SystemError when they cannot all be written (a full disk).
  void Write(const void* Data, std::size_t Size);

  // Flushes the data to the disk and moves the file over FileName (MoveFileExW, replacing and writing
  // through). Nothing when the new file is in place. When the file at FileName cannot be replaced (in
  // use, read-only, not ours to delete) it stays as it was, the temporary file goes and the system's
  // reason is given back: the file is skipped. Raises appkit::SystemError when the data cannot be
  // flushed or FileName holds no file and still cannot be written (a folder of that name, ...).
  // Called once; the object is spent afterwards.
  std::optional<DWORD> Commit();

 private:
  std::wstring final_;
  std::wstring temporary_;
  appkit::FileHandle file_;
};

// Copies the file Source to FileName through a StagedFile; same outcome as StagedFile::Commit. Raises
// appkit::SystemError when Source cannot be read or the copy cannot be written.
std::optional<DWORD> CopyFileStaged(std::string Source, std::string FileName);

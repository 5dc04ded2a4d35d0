#pragma once
// The extraction worker: writes the payload entries of the program's own resources into the
// installation folder on a thread of its own, then tells the main window how it went.
#include <windows.h>
#include <optional>
#include <stdexcept>
#include <string>
#include "Streams.h"
#include "Thread.h"

// Posted once, after the last entry was written: wParam 0, lParam 1.
constexpr UINT WM_EXPORT_DONE = WM_USER + 10001;
// Posted instead of WM_EXPORT_DONE when an entry could not be written; the entries after it were not
// written. wParam 0; lParam is an ExportFailure* made with new. The receiver owns it and deletes it
// (the worker deletes it itself when the message cannot be posted).
constexpr UINT WM_EXPORT_FAILED = WM_USER + 10002;

struct ExportFailure {
  std::string FileName;   // the target file that was not written
  DWORD SystemError = 0;  // the system's error code (missing entry, file not creatable, no memory), or 0
  int ZlibError = 0;      // zlib's error code when the entry's data did not inflate, or 0 (Z_OK)
};

// ANSI text for a failure, for the user: the file on the first line, the reason on the second (the
// system's own text for its error, or that the setup data is damaged, with zlib's word for it).
std::string DescribeExportFailure(const ExportFailure& failure);

// Stored data that does not inflate: not a zlib stream, damaged, or cut short. Code() is zlib's error.
class InflateError : public std::runtime_error {
 public:
  InflateError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int Code() const noexcept { return code_; }

 private:
  int code_;
};

// Created with new and never kept: `new ThreadExport(InstallDir, Handle)`. It starts at once and
// deletes itself when its body ends.
class ThreadExport final : public appkit::Thread {
 public:
  // folder ends in a backslash; the worker keeps its own copy of it and of the window handle.
  ThreadExport(std::string folder, HWND window);

 private:
  ~ThreadExport() override = default;
  // Writes the entries in order; stops at the first failure and reports it (WM_EXPORT_FAILED).
  void Execute() override;

  HWND FWindow;
  std::string FFolder;
};

// Writes the own module's resource ResType/ResName, inflated, to FileName: the whole entry is inflated
// first, then written beside FileName and moved over it (StagedFile), so FileName holds its old file
// or the whole new one at every moment. Nothing when written. When the file at FileName cannot be
// replaced (in use, read-only, not ours to delete) it stays as it was and the entry is skipped: the
// system's reason is given back. Raises appkit::SystemError (no such entry, file not creatable, full
// disk) or InflateError; the file at FileName is then as it was, and no temporary file stays.
std::optional<DWORD> ExportResourceToFile(std::string ResName, std::string ResType, std::string FileName);

// Inflates the whole zlib stream in Source into Dest, from Dest's start.
void UnpackResourceStream(const appkit::ResourceStream& Source, appkit::MemoryStream& Dest);

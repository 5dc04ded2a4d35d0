#pragma once
// The extraction worker: writes the payload entries of the program's own resources into the
// installation folder on a thread of its own, then tells the main window how it went.
#include <windows.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include "Streams.h"
#include "Thread.h"

// Posted once, after the last entry was written: wParam 0, lParam 1. Like WM_EXPORT_FAILED it carries
// nothing to act on: the window reads how it went from the ExportResult it shares with its worker, and
// only once that result is stored, so a message posted by anyone else does nothing.
constexpr UINT WM_EXPORT_DONE = WM_USER + 10001;
// Posted instead of WM_EXPORT_DONE when an entry could not be written; the entries after it were not
// written. wParam 0, lParam 0.
constexpr UINT WM_EXPORT_FAILED = WM_USER + 10002;

struct ExportFailure {
  std::string FileName;   // the target file that was not written
  DWORD SystemError = 0;  // the system's error code (missing entry, file not creatable, no memory), or 0
  int ZlibError = 0;      // zlib's error code when the entry's data did not inflate, or 0 (Z_OK)
};

// A payload file left as it was because it could not be replaced (in use, read-only, ...).
struct SkippedFile {
  std::string FileName;
  DWORD Reason = 0;  // the system's error code
};

// How one extraction went, shared by its worker, which fills it, and the window, which reads it. The
// worker writes everything before Store; the window reads nothing before Stored() says true.
class ExportResult {
 public:
  // The worker's side. Each file is written inside Attempt: it runs write() unless the window has
  // abandoned the extraction, and then gives true; false once abandoned (nothing more is written).
  template <typename Fn>
  bool Attempt(Fn&& write) {
    const std::lock_guard<std::mutex> lock(writing_);
    if (abandoned_) return false;
    write();
    return true;
  }
  void Skip(SkippedFile file) { skipped_.push_back(std::move(file)); }
  // The outcome: done (no failure) or the failure; called once, last.
  void Store(std::optional<ExportFailure> failure) {
    failure_ = std::move(failure);
    stored_.store(true, std::memory_order_release);
  }

  // The window's side.
  bool Stored() const { return stored_.load(std::memory_order_acquire); }
  const std::optional<ExportFailure>& Failure() const { return failure_; }
  const std::vector<SkippedFile>& Skipped() const { return skipped_; }
  // No file is started after this; returns once the file being written (if any) is whole in place or
  // given up, so the program can end without leaving a temporary file.
  void Abandon() {
    const std::lock_guard<std::mutex> lock(writing_);
    abandoned_ = true;
  }

 private:
  std::mutex writing_;
  bool abandoned_ = false;  // under writing_
  std::vector<SkippedFile> skipped_;
  std::optional<ExportFailure> failure_;
  std::atomic<bool> stored_{false};
};

// ANSI text for a failure, for the user: the file on the first line, the reason on the second (the
// system's own text for its error, or that the setup data is damaged, with zlib's word for it).
std::string DescribeExportFailure(const ExportFailure& failure);

// ANSI text for a skipped file, for the user: its kind and name on the first line, the system's reason
// on the second.
std::string DescribeSkippedFile(const SkippedFile& file);

// Stored data that does not inflate: not a zlib stream, damaged, or cut short. Code() is zlib's error.
class InflateError : public std::runtime_error {
 public:
  InflateError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int Code() const noexcept { return code_; }

 private:
  int code_;
};

// Created with new and never kept: `new ThreadExport(InstallDir, Handle, result)`. It starts at once
// and deletes itself when its body ends.
class ThreadExport final : public appkit::Thread {
 public:
  // folder ends in a backslash; the worker keeps its own copy of it and of the window handle, and
  // shares result with the window.
  ThreadExport(std::string folder, HWND window, std::shared_ptr<ExportResult> result);

 private:
  ~ThreadExport() override = default;
  // Writes the entries in order, noting the skipped ones; stops at the first failure. Stores the
  // outcome in the result, then posts WM_EXPORT_DONE or WM_EXPORT_FAILED. Abandoned, it stops
  // between two files and stores and posts nothing.
  void Execute() override;

  HWND FWindow;
  std::string FFolder;
  std::shared_ptr<ExportResult> FResult;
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

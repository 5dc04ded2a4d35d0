#include "ThreadExportFile.h"
#include <zlib.h>
#include <memory>
#include <new>
#include "Files.h"
#include "InstallLayout.h"
#include "StagedFile.h"
#include "Texts.h"

namespace {

// Inflates one zlib stream that lies in memory, a block at a time, reading the input where it lies.
class InflateReader {
 public:
  InflateReader(const unsigned char* data, std::size_t size) {
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = static_cast<uInt>(size);
    int code = inflateInit(&stream_);
    if (code != Z_OK) throw InflateError(code, std::string("zlib: ") + zError(code));
  }
  ~InflateReader() { inflateEnd(&stream_); }
  InflateReader(const InflateReader&) = delete;
  InflateReader& operator=(const InflateReader&) = delete;

  // Fills buffer with up to count inflated bytes; fewer only when the end of the stream is reached.
  std::size_t Read(void* buffer, std::size_t count) {
    stream_.next_out = static_cast<Bytef*>(buffer);
    stream_.avail_out = static_cast<uInt>(count);
    while (stream_.avail_out > 0 && !ended_) {
      int code = inflate(&stream_, Z_NO_FLUSH);
      if (code == Z_STREAM_END) {
        ended_ = true;
      } else if (code == Z_BUF_ERROR) {
        // Output space is left, so zlib wants input that is not there: the stream was cut short.
        throw InflateError(Z_DATA_ERROR, "zlib: unexpected end of compressed data");
      } else if (code != Z_OK) {
        throw InflateError(code, std::string("zlib: ") + (stream_.msg ? stream_.msg : zError(code)));
      }
    }
    return count - stream_.avail_out;
  }

 private:
  z_stream stream_{};
  bool ended_ = false;
};

// What the window is told about the error being handled; called only inside a catch block.
ExportFailure CurrentFailure(const std::string& FileName) {
  ExportFailure failure{FileName, 0, Z_OK};
  try {
    throw;
  } catch (const appkit::SystemError& error) {
    failure.SystemError = error.Code();
  } catch (const InflateError& error) {
    failure.ZlibError = error.Code();
  } catch (const std::bad_alloc&) {
    failure.SystemError = ERROR_NOT_ENOUGH_MEMORY;
  } catch (...) {
    failure.SystemError = ERROR_INTERNAL_ERROR;
  }
  return failure;
}

}  // namespace

std::string DescribeExportFailure(const ExportFailure& failure) {
  std::string reason;
  if (failure.ZlibError != Z_OK) {
    reason = std::string(texts::DamagedDataText) + " (zlib: " + zError(failure.ZlibError) + ")";
  } else {
    reason = appkit::SysErrorMessage(failure.SystemError);
  }
  return failure.FileName + "\r\n" + reason;
}

std::string DescribeSkippedFile(const SkippedFile& file) {
  return std::string(texts::FileItem) + " " + file.FileName + "\n" + appkit::SysErrorMessage(file.Reason);
}

ThreadExport::ThreadExport(std::string folder, HWND window, std::shared_ptr<ExportResult> result)
    : FWindow(window), FFolder(std::move(folder)), FResult(std::move(result)) {
  Start();
}

void ThreadExport::Execute() {
  for (const layout::PayloadEntry& entry : layout::PayloadEntries) {
    std::string target = FFolder + entry.FileName;
    try {
      const bool attempted = FResult->Attempt([&] {
        if (const std::optional<DWORD> refused = ExportResourceToFile(entry.ResName, layout::PayloadResType, target))
          FResult->Skip({target, *refused});
      });
      if (!attempted) return;
    } catch (...) {
      FResult->Store(CurrentFailure(target));
      PostMessageA(FWindow, WM_EXPORT_FAILED, 0, 0);
      throw;  // ends the body; the thread keeps the error until it deletes itself
    }
  }
  FResult->Store(std::nullopt);
  PostMessageA(FWindow, WM_EXPORT_DONE, 0, 1);
}

std::optional<DWORD> ExportResourceToFile(std::string ResName, std::string ResType, std::string FileName) {
  appkit::ResourceStream entry(GetModuleHandleA(nullptr), ResName, ResType);
  appkit::MemoryStream buffer;
  UnpackResourceStream(entry, buffer);
  StagedFile file(std::move(FileName));
  file.Write(buffer.Memory(), buffer.Size());
  return file.Commit();
}

void UnpackResourceStream(const appkit::ResourceStream& Source, appkit::MemoryStream& Dest) {
  InflateReader reader(Source.Memory(), Source.Size());
  Dest.SetPosition(0);
  char block[4096];
  for (;;) {
    std::size_t got = reader.Read(block, sizeof block);
    Dest.Write(block, got);
    if (got < sizeof block) break;
  }
}

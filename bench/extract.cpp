// Extraction benchmark: the worker writing the payload entries into a fresh folder, against the floor,
// which inflates the same stored bytes with zlib into a buffer of the final size and writes each file
// with one WriteFile, on the calling thread. A third line times the worker's own steps
// (ExportResourceToFile for each entry) on the calling thread, which splits the thread's cost from the
// steps' cost.
//
//   extract [time [ROUNDS]]     this program's own payload: median times, ratio, peak working sets
//   extract large MB...         the same with KORVANEEXE replaced by a synthetic entry of MB megabytes
//
// (Internal: "peak worker|floor SIZES..." runs one extraction in a child process for its peak memory.)
#include <windows.h>
#include <psapi.h>
#include <zlib.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "InstallLayout.h"
#include "Owned.h"
#include "Streams.h"
#include "SyntheticPayload.h"
#include "ThreadExportFile.h"

namespace {

double Seconds() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}

double MiB(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

PROCESS_MEMORY_COUNTERS Memory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters;
}

std::string OwnPath() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, length);
}

std::string FreshFolder() {
  static int counter = 0;
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string folder = std::string(temp) + "extract-bench-" + std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(counter++) + "\\";
  if (!CreateDirectoryA(folder.c_str(), nullptr)) throw std::runtime_error("cannot create " + folder);
  return folder;
}

void RemoveFolder(const std::string& folder) {
  for (const layout::PayloadEntry& entry : layout::PayloadEntries) DeleteFileA((folder + entry.FileName).c_str());
  RemoveDirectoryA(folder.c_str());
}

SIZE_T FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) throw std::runtime_error("missing " + path);
  return data.nFileSizeLow;
}

// The worker, from its creation until the window's message loop receives its report.
double TimeWorker(const std::string& folder, HWND window) {
  double start = Seconds();
  const auto result = std::make_shared<ExportResult>();
  new ThreadExport(folder, window, result);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_EXPORT_DONE) break;
    if (msg.message == WM_EXPORT_FAILED)
      throw std::runtime_error("worker failed: " + DescribeExportFailure(*result->Failure()));
    DispatchMessageA(&msg);
  }
  return Seconds() - start;
}

// The window that receives the worker's messages: a message-only one.
HWND ReportWindow() {
  return CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// The worker's own steps without its thread and message: ExportResourceToFile for each entry here.
double TimeExportHere(const std::string& folder) {
  double start = Seconds();
  for (const layout::PayloadEntry& entry : layout::PayloadEntries)
    ExportResourceToFile(entry.ResName, layout::PayloadResType, folder + entry.FileName);
  return Seconds() - start;
}

// The least work that gives the same files: inflate straight into a buffer of the known final size,
// one write per file.
double TimeFloor(const std::string& folder, const std::vector<SIZE_T>& inflatedSizes) {
  double start = Seconds();
  for (std::size_t i = 0; i < std::size(layout::PayloadEntries); ++i) {
    const layout::PayloadEntry& entry = layout::PayloadEntries[i];
    appkit::ResourceStream stored(GetModuleHandleA(nullptr), entry.ResName, layout::PayloadResType);
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[inflatedSizes[i]]);
    z_stream z{};
    z.next_in = const_cast<Bytef*>(stored.Memory());
    z.avail_in = static_cast<uInt>(stored.Size());
    z.next_out = buffer.get();
    z.avail_out = static_cast<uInt>(inflatedSizes[i]);
    bool good = inflateInit(&z) == Z_OK && inflate(&z, Z_FINISH) == Z_STREAM_END;
    inflateEnd(&z);
    if (!good) throw std::runtime_error(std::string("floor cannot inflate ") + entry.ResName);
    appkit::FileHandle file(CreateFileA((folder + entry.FileName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file || !WriteFile(file.get(), buffer.get(), static_cast<DWORD>(inflatedSizes[i]), &written, nullptr))
      throw std::runtime_error("floor cannot write " + folder + entry.FileName);
  }
  return Seconds() - start;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs this program again with arguments and waits for it; its output goes to ours.
void RunChild(const std::string& exe, const std::string& arguments) {
  std::string commandLine = "\"" + exe + "\" " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
    throw std::runtime_error("cannot start " + commandLine);
  appkit::KernelHandle process(info.hProcess), thread(info.hThread);
  WaitForSingleObject(process.get(), INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.get(), &code);
  if (code != 0) throw std::runtime_error("failed: " + commandLine);
}

// One extraction in this process, then its peak working set above what the process held before.
int Peak(const std::string& method, const std::vector<SIZE_T>& inflatedSizes) {
  HWND window = ReportWindow();
  std::string folder = FreshFolder();
  SIZE_T before = Memory().WorkingSetSize;
  double seconds = method == "worker" ? TimeWorker(folder, window) : TimeFloor(folder, inflatedSizes);
  SIZE_T peak = Memory().PeakWorkingSetSize;
  RemoveFolder(folder);
  std::printf("  peak working set, %-6s %7.1f MiB (%.1f MiB before the extraction, +%.1f MiB; took %.3f s)\n",
              method.c_str(), MiB(peak), MiB(before), MiB(peak - before), seconds);
  return 0;
}

int Time(int rounds) {
  // A first, untimed round of each brings the stored pages in and tells the inflated sizes.
  HWND window = ReportWindow();
  std::string folder = FreshFolder();
  TimeWorker(folder, window);
  std::vector<SIZE_T> sizes;
  SIZE_T stored = 0, inflated = 0;
  for (const layout::PayloadEntry& entry : layout::PayloadEntries) {
    sizes.push_back(FileSize(folder + entry.FileName));
    inflated += sizes.back();
    stored += appkit::ResourceStream(GetModuleHandleA(nullptr), entry.ResName, layout::PayloadResType).Size();
  }
  RemoveFolder(folder);
  folder = FreshFolder();
  TimeFloor(folder, sizes);
  RemoveFolder(folder);

  std::vector<double> worker, here, floor;
  for (int round = 0; round < rounds; ++round) {
    // Rotate which goes first, so that none always meets a warmer system.
    for (int turn = 0; turn < 3; ++turn) {
      folder = FreshFolder();
      switch ((round + turn) % 3) {
        case 0: worker.push_back(TimeWorker(folder, window)); break;
        case 1: here.push_back(TimeExportHere(folder)); break;
        default: floor.push_back(TimeFloor(folder, sizes)); break;
      }
      RemoveFolder(folder);
    }
  }
  std::printf("payload: %zu entries, %.2f MiB stored, %.2f MiB inflated; %d rounds\n",
              std::size(layout::PayloadEntries), MiB(stored), MiB(inflated), rounds);
  auto line = [](const char* what, const std::vector<double>& times) {
    std::printf("  %-28s median %9.2f ms (min %.2f)\n", what, Median(times) * 1000,
                *std::min_element(times.begin(), times.end()) * 1000);
  };
  line("worker", worker);
  line("its steps without the thread", here);
  line("floor", floor);
  std::printf("  ratio worker/floor %.2f (goal <= 1.2)\n", Median(worker) / Median(floor));
  std::fflush(stdout);

  for (std::string arguments : {"peak worker", "peak floor"}) {
    for (SIZE_T size : sizes) arguments.append(" ").append(std::to_string(size));
    RunChild(OwnPath(), arguments);
  }
  return 0;
}

// Copies this program with its KORVANEEXE entry replaced by MB megabytes of synthetic data, then runs
// the timing in the copy.
int Large(int megabytes) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string copy = std::string(temp) + "extract-large-" + std::to_string(megabytes) + ".exe";
  bench::WriteSetupCarrying(OwnPath(), copy, bench::SyntheticPayload(static_cast<std::size_t>(megabytes) << 20));
  std::printf("synthetic KORVANEEXE: %d MiB inflated\n", megabytes);
  std::fflush(stdout);
  // Small payloads are quick and noisy: more rounds.
  RunChild(copy, megabytes <= 8 ? "time 15" : "time 3");
  DeleteFileA(copy.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::string mode = argc > 1 ? argv[1] : "time";
    if (mode == "time") return Time(argc > 2 ? std::atoi(argv[2]) : 15);
    if (mode == "peak" && argc == 3 + static_cast<int>(std::size(layout::PayloadEntries))) {
      std::vector<SIZE_T> sizes;
      for (int i = 3; i < argc; ++i) sizes.push_back(std::strtoul(argv[i], nullptr, 10));
      return Peak(argv[2], sizes);
    }
    if (mode == "large" && argc > 2) {
      for (int i = 2; i < argc; ++i) Large(std::atoi(argv[i]));
      return 0;
    }
    std::fprintf(stderr, "usage: extract [time [ROUNDS]] | extract large MB...\n");
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "extract: %s\n", error.what());
    return 1;
  }
}

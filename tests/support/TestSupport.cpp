/*
 * Shared helpers for the test programs: whole-file reading and writing, unique temporary folders,
 * a message pump with a deadline, a poll until the desktop shell answers, and a probe of the
 * shell-link object. Each helper that uses COM initialises it for its own call and uninitialises
 * it only when that initialisation succeeded.
 */
#include "TestSupport.h"
#include <exdisp.h>
#include <shlobj.h>
#include <atomic>
#include "Owned.h"

namespace testsupport {

// Both paths come from preprocessor macros, so they are fixed when this file is compiled.
std::string BuildDir() { return NIMBARA_BUILD_DIR; }
std::string SourceDir() { return NIMBARA_SOURCE_DIR; }

std::string ReadFileBytes(const std::string& path, bool* ok) {
  if (ok) *ok = false;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::string out;
  char buf[65536];
  DWORD got = 0;
  bool good = true;
  while ((good = ReadFile(h, buf, sizeof buf, &got, nullptr)) && got > 0) out.append(buf, got);
  CloseHandle(h);
  if (ok) *ok = good;
  return out;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  // Success needs every byte written by this single call, not just a true result from WriteFile.
  bool good = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) && put == bytes.size();
  CloseHandle(h);
  return good;
}

std::string MakeTempDir(const std::string& hint) {
  static std::atomic<int> counter{0};
  char tmp[MAX_PATH];
  GetTempPathA(MAX_PATH, tmp);
  for (;;) {
    std::string dir = std::string(tmp) + hint + "_" + std::to_string(GetCurrentProcessId()) + "_" +
                      std::to_string(counter++);
    if (CreateDirectoryA(dir.c_str(), nullptr)) return dir;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
}

bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
  const ULONGLONG end = GetTickCount64() + ms;
  for (;;) {
    MSG msg;
    const bool handled = PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    if (handled) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // At most one message is handled per turn, and done is checked after it.
    if (done && done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    // The thread waits only when the queue was empty, and never past the deadline. A steady stream
    // of messages is therefore still cut off by the time check.
    if (!handled) MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
  }
}

void Pump(DWORD ms) { PumpUntil(nullptr, ms); }

bool WaitForDesktopShell(DWORD ms) {
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  auto answers = [] {
    appkit::ComPtr<IShellWindows> windows;
    if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows,
                                windows.put_void())))
      return false;
    VARIANT location, root;
    VariantInit(&location);
    VariantInit(&root);
    location.vt = VT_I4;
    location.lVal = CSIDL_DESKTOP;
    LONG window = 0;
    appkit::ComPtr<IDispatch> desktop;
    // Only S_OK together with a dispatch pointer counts as an answer. Any other result means the
    // desktop is not registered yet.
    return windows->FindWindowSW(&location, &root, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                                 reinterpret_cast<IDispatch**>(desktop.put_void())) == S_OK &&
           desktop;
  };
  const ULONGLONG end = GetTickCount64() + ms;
  // The first try happens at once; later tries follow every 200 ms until the deadline.
  bool answered = answers();
  while (!answered && GetTickCount64() < end) {
    Sleep(200);
    answered = answers();
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return answered;
}

std::string ShellLinkObjectError() {
  if (OleInitialize(nullptr) != S_OK) return "OleInitialize failed";
  HRESULT code;
  {
    appkit::ComPtr<IUnknown> object;
    code = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                            object.put_void());
  }
  OleUninitialize();
  if (SUCCEEDED(code)) return {};
  char buffer[512] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(code), 0,
                 buffer, sizeof buffer, nullptr);
  std::string text = buffer;
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  if (text.empty()) {
    // Wine has no text for some codes; the code itself stands in.
    char hex[16];
    // A code of 5, for example, gives "0x00000005".
    wsprintfA(hex, "0x%08lX", static_cast<unsigned long>(code));
    text = hex;
  }
  return text;
}

}  // namespace testsupport

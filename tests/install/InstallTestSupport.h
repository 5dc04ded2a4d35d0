#pragma once
// What the install tests share: the build inputs of the payload entries, the web-page link file as it
// must read, and a hidden window that receives the extraction worker's messages in a message loop.
#include <windows.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "InstallLayout.h"
#include "TestSupport.h"
#include "ThreadExportFile.h"

namespace installtest {

// The build input of each payload entry, in the order of layout::PayloadEntries.
inline const std::vector<std::string>& PayloadInputs() {
  static const std::vector<std::string> inputs = {
      KORVANE_EXE_INPUT, KORVANE_ICO_INPUT, UNINSTALL_ICO_INPUT, IE_ICO_INPUT, WEB_URL_INPUT,
  };
  return inputs;
}

// The Internet Shortcut to the home page: seven lines, CR LF after each, no byte-order mark.
inline std::string ExpectedWebLink() {
  std::string url = layout::HomePageUrl;
  return "[DEFAULT]\r\nBASEURL=" + url +
         "\r\n[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,2\r\n[InternetShortcut]\r\nURL=" + url +
         "\r\nIDList=\r\n";
}

// What the window received.
struct Outcome {
  int Done = 0;
  int Failed = 0;
  WPARAM WParam = 0;  // of the last message
  LPARAM LParam = 0;
};

// A hidden top-level window that starts workers reporting to it; a message loop here delivers their
// posts, and the result it shares with its worker tells how the extraction went.
class ExportWatcher {
 public:
  ExportWatcher() {
    static const ATOM windowClass = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "InstallTestExportWatcher";
      return RegisterClassA(&wc);
    }();
    window_ = CreateWindowExA(0, MAKEINTATOM(windowClass), "", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&outcome_));
  }
  ~ExportWatcher() { DestroyWindow(window_); }
  ExportWatcher(const ExportWatcher&) = delete;
  ExportWatcher& operator=(const ExportWatcher&) = delete;

  // Starts a worker writing into folder (ending in a backslash).
  void Start(const std::string& folder) { new ThreadExport(folder, window_, result_); }
  ExportResult& Result() { return *result_; }

  // Runs the message loop until the worker has reported, then half a second longer, so that a second
  // report (which must never come) would be seen as well.
  const Outcome& Wait(DWORD timeoutMs = 60000) {
    testsupport::PumpUntil([this] { return outcome_.Done > 0 || outcome_.Failed > 0; }, timeoutMs);
    testsupport::Pump(500);
    return outcome_;
  }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* outcome = reinterpret_cast<Outcome*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_EXPORT_DONE || message == WM_EXPORT_FAILED) {
      ++(message == WM_EXPORT_DONE ? outcome->Done : outcome->Failed);
      outcome->WParam = wParam;
      outcome->LParam = lParam;
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  HWND window_ = nullptr;
  Outcome outcome_;
  std::shared_ptr<ExportResult> result_ = std::make_shared<ExportResult>();
};

}  // namespace installtest

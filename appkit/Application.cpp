#include "Application.h"
#include <objbase.h>
#include <ole2.h>
#include <utility>
#include "Form.h"

namespace appkit {

TApplication Application;

namespace {
const char kWindowClass[] = "TApplication";
}

void TApplication::SetTitle(const std::string& title) {
  title_ = title;
  if (handle_) SetWindowTextA(handle_, title_.c_str());
}

void TApplication::Initialize() {
  // OleInitialize gives the single-threaded apartment plus OLE's clipboard and drag services.
  comInitialized_ = SUCCEEDED(OleInitialize(nullptr));

  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WndProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, "MAINICON");
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kWindowClass;
  RegisterClassExA(&wc);
  // A zero-sized window with a caption: it is the taskbar button (title and icon) and the owner of
  // the forms, which therefore get no taskbar button of their own.
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
  handle_ = CreateWindowExA(0, kWindowClass, title_.c_str(),
                            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0,
                            nullptr, nullptr, instance, nullptr);
  if (wc.hIcon) SendMessageA(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(wc.hIcon));
}

void TApplication::Adopt(std::unique_ptr<Form> form) {
  if (!mainForm_) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

void TApplication::Run() {
  if (mainForm_ && !terminated_) {
    ShowWindow(handle_, SW_SHOWNOACTIVATE);
    mainForm_->Show();
    MSG msg;
    while (!terminated_ && GetMessageA(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  forms_.clear();
  mainForm_ = nullptr;
  if (handle_) DestroyWindow(std::exchange(handle_, nullptr));
  if (std::exchange(comInitialized_, false)) OleUninitialize();
}

void TApplication::Terminate() {
  terminated_ = true;
  // Wakes the loop if it is waiting; a nested modal loop just drops the empty message.
  if (handle_) PostMessageA(handle_, WM_NULL, 0, 0);
}

void TApplication::HandleException(const std::exception& error) {
  MessageBoxA(mainForm_ ? mainForm_->Handle() : handle_, error.what(), title_.c_str(), MB_OK | MB_ICONSTOP);
}

void TApplication::Minimize() { ShowWindow(handle_, SW_MINIMIZE); }

LRESULT CALLBACK TApplication::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Form* main = Application.mainForm_;
  switch (msg) {
    case WM_SETFOCUS:
      // Activating the taskbar button activates the main form.
      if (main && IsWindowVisible(main->Handle()) && IsWindowEnabled(main->Handle())) {
        SetFocus(main->Handle());
        return 0;
      }
      break;
    case WM_SIZE:
      // The forms go and come with the taskbar button (not every system does this by itself).
      if (wp == SIZE_MINIMIZED) ShowOwnedPopups(hwnd, FALSE);
      if (wp == SIZE_RESTORED) {
        ShowOwnedPopups(hwnd, TRUE);
        if (main && IsWindowVisible(main->Handle())) SetForegroundWindow(main->Handle());
      }
      break;
    case WM_CLOSE:  // "Close window" on the taskbar button
      if (main) main->Close();
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace appkit

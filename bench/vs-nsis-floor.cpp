// The floor of bench/vs-nsis: the least a Windows program does to show a window the size of the setup
// program's, with one button whose click shows the box an install ends with.
#include <windows.h>
#include "InstallLayout.h"
#include "Texts.h"

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) MessageBoxA(nullptr, texts::InstallDoneText, texts::MessageTitle, MB_OK | MB_ICONWARNING);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = "VsNsisFloor";
  if (!RegisterClassA(&windowClass)) return 1;
  HWND window = CreateWindowA("VsNsisFloor", "Nimbara", WS_OVERLAPPEDWINDOW, 243, 138, 854, 602, nullptr, nullptr,
                              instance, nullptr);
  if (!window) return 1;
  CreateWindowA("BUTTON", "\xBF\xEC\xCB\xD9\xB0\xB2\xD7\xB0", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 629 - 40, 497 - 14,
                80, 27, window, reinterpret_cast<HMENU>(IDOK), instance, nullptr);  // 快速安装
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

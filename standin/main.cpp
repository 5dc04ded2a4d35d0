// Korvane.exe, the application the setup program installs: one window titled "Nimbara" that stays
// open until the user (or a test, or an uninstall) closes it.
#include <windows.h>

namespace {

// WM_PAINT and WM_DESTROY are handled here; every other message goes to the default procedure.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      // A length of -1 makes DrawTextA measure the text up to its terminating zero.
      DrawTextA(dc, "Nimbara", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      // Posting WM_QUIT is what ends the message loop in WinMain once the window is closed.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// Returns 1 when the class or the window cannot be made; otherwise it returns the code carried by
// WM_QUIT, which is 0.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  // A system colour index plus one can stand in for a class background brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = "KorvaneMain";
  if (!RegisterClassA(&windowClass)) return 1;
  HWND window = CreateWindowA("KorvaneMain", "Nimbara", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 640, 480,
                              nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG message;
  // The loop stops on WM_QUIT, where GetMessageA returns 0, and also on an error, where it returns
  // -1.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

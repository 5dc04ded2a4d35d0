#include "Form.h"
#include <stdexcept>
#include "Ansi.h"
#include "Dpi.h"
#include "Timer.h"

namespace appkit {

Form::Form(const FormParams& params) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = StaticWndProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, "MAINICON");
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = params.ClassName;
  RegisterClassExW(&wc);  // fails harmlessly when the class is already there

  const UINT dpi = ScreenDpi();
  const int left = ToDpi(params.Left, dpi), top = ToDpi(params.Top, dpi);
  RECT r{left, top, left + ToDpi(params.ClientWidth, dpi), top + ToDpi(params.ClientHeight, dpi)};
  AdjustWindowRectEx(&r, params.Style, FALSE, params.ExStyle);
  // A Unicode window, so typed characters and IME results arrive as UTF-16 for the text box.
  handle_ = CreateWindowExW(params.ExStyle, params.ClassName, AnsiToWide(params.Caption).c_str(),
                            params.Style, r.left, r.top, r.right - r.left, r.bottom - r.top, Application.Handle(),
                            nullptr, instance, this);
  if (!handle_) throw std::runtime_error("cannot create the window");
}

Form::~Form() {
  if (handle_) {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
}

void Form::Show() {
  ShowWindow(handle_, SW_SHOW);
  SetForegroundWindow(handle_);
}

void Form::Close() {
  // Before any form is adopted, the one being created becomes the main form: closed from its creation
  // handler, it ends the program before it is shown.
  if (Application.MainForm() == this || !Application.MainForm())
    Application.Terminate();
  else
    ShowWindow(handle_, SW_HIDE);
}

void Form::OnMessage(UINT msg, std::function<void(Message&)> handler) { handlers_[msg] = std::move(handler); }

void Form::WndProc(Message& m) {
  if (auto it = handlers_.find(m.Msg); it != handlers_.end()) {
    it->second(m);
    return;
  }
  switch (m.Msg) {
    case WM_TIMER:
      for (Timer* t : timers_) {
        if (t->Id() == m.WParam) {
          t->Tick();
          return;
        }
      }
      break;
    case WM_CLOSE:
      Close();
      return;
    case WM_SYSCOMMAND:
      // The owner carries the taskbar button: minimising it hides this form, restoring shows it.
      if ((m.WParam & 0xFFF0) == SC_MINIMIZE && Application.MainForm() == this) {
        Application.Minimize();
        return;
      }
      break;
    default:
      break;
  }
  DefaultHandler(m);
}

void Form::DefaultHandler(Message& m) { m.Result = DefWindowProcW(handle_, m.Msg, m.WParam, m.LParam); }

LRESULT CALLBACK Form::StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Until the constructor has stored the handle, and after the destructor began, the defaults answer.
  if (!form || form->handle_ != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
  Message m{msg, wp, lp, 0};
  // Errors must not cross the system's frames: they end here, at the application's handler.
  form->Guarded([&] { form->WndProc(m); });
  return m.Result;
}

}  // namespace appkit

#pragma once
// A top-level window owned by the application's taskbar window, with message dispatch to handlers.
#include <windows.h>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "Application.h"

namespace appkit {

class Timer;

// One window message as a handler sees it; the handler sets Result when the message has one.
struct Message {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

struct FormParams {
  const wchar_t* ClassName;  // distinct per form class, so tests and tools can find the window
  DWORD Style;
  DWORD ExStyle;
  // Place and client size at 96 DPI; the window is created at the screen's DPI (ScreenDpi).
  int Left;
  int Top;
  int ClientWidth;
  int ClientHeight;
  std::string Caption;
};

class Form {
 public:
  // Creates the window, hidden. The application must be initialised.
  explicit Form(const FormParams& params);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  HWND Handle() const { return handle_; }
  void Show();
  // The main form ends the program: the loop stops once the calling handler has returned (or never
  // starts, when closed while the first form is being created). Any other form is hidden.
  void Close();

 protected:
  // Routes a message to a handler (the form's own handler dispatch is done by WndProc).
  void OnMessage(UINT msg, std::function<void(Message&)> handler);
  // Registered handlers, timers, then the defaults. Overrides call it for what they leave.
  virtual void WndProc(Message& message);
  void DefaultHandler(Message& message);

  // Runs an event handler; an error leaving it goes to the application's error handler.
  template <typename Fn>
  void Guarded(Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& error) {
      Application.HandleException(error);
    }
  }

 private:
  friend class Timer;
  static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  HWND handle_ = nullptr;
  std::map<UINT, std::function<void(Message&)>> handlers_;
  std::vector<Timer*> timers_;
};

}  // namespace appkit

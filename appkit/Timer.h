#pragma once
// A message-driven timer: its ticks arrive as WM_TIMER on the owner form's window, between the
// other messages of the GUI thread.
#include <windows.h>
#include <functional>

namespace appkit {

class Form;

class Timer {
 public:
  explicit Timer(Form& owner);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  UINT Interval() const { return interval_; }
  void SetInterval(UINT milliseconds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  void SetOnTimer(std::function<void(Timer& sender)> handler);

 private:
  friend class Form;
  void Update();
  void Tick();
  UINT_PTR Id() const { return reinterpret_cast<UINT_PTR>(this); }

  Form& owner_;
  UINT interval_ = 1000;
  bool enabled_ = true;
  bool running_ = false;
  std::function<void(Timer& sender)> onTimer_;
};

}  // namespace appkit

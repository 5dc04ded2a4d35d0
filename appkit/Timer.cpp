/*
 * Each timer adds itself to its owner form's timer list and takes its own address as the timer id,
 * so two live timers never share an id. Update starts the system timer only while the timer is
 * enabled, has a nonzero interval and has a handler, and stops it otherwise; each setter changes
 * its field and then calls Update.
 */
#include "Timer.h"
#include <algorithm>
#include "Form.h"

namespace appkit {

Timer::Timer(Form& owner) : owner_(owner) { owner_.timers_.push_back(this); }

Timer::~Timer() {
  if (running_) KillTimer(owner_.Handle(), Id());
  auto& list = owner_.timers_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Timer::SetInterval(UINT milliseconds) {
  if (interval_ == milliseconds) return;
  interval_ = milliseconds;
  if (running_) {  // start counting the new interval from now
    KillTimer(owner_.Handle(), Id());
    running_ = false;
  }
  Update();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Update();
}

void Timer::SetOnTimer(std::function<void(Timer& sender)> handler) {
  onTimer_ = std::move(handler);
  Update();
}

void Timer::Update() {
  const bool wanted = enabled_ && interval_ > 0 && static_cast<bool>(onTimer_);
  if (wanted && !running_) {
    // running_ becomes true only when SetTimer succeeds, so a failed start leaves the timer
    // stopped and lets a later Update try again.
    running_ = SetTimer(owner_.Handle(), Id(), interval_, nullptr) != 0;
  } else if (!wanted && running_) {
    KillTimer(owner_.Handle(), Id());
    running_ = false;
  }
}

void Timer::Tick() {
  // running_ is checked so that a WM_TIMER already queued before the timer was killed does not
  // call the handler.
  if (running_ && onTimer_) onTimer_(*this);
}

}  // namespace appkit

#pragma once
// The message boxes the form's install and maintenance handlers show: no owner window, the title "提示",
// an OK button; the caller waits until the user has dismissed the box.
#include <windows.h>
#include <string>
#include <vector>
#include "Texts.h"
#include "UnitMain.h"

// A window that takes no input for the object's lifetime, and takes it again afterwards if it did before.
class InputHeldOff {
 public:
  explicit InputHeldOff(HWND window) : window_(window && !EnableWindow(window, FALSE) ? window : nullptr) {}
  ~InputHeldOff() {
    if (window_) EnableWindow(window_, TRUE);
  }
  InputHeldOff(const InputHeldOff&) = delete;
  InputHeldOff& operator=(const InputHeldOff&) = delete;

 private:
  HWND window_;
};

// The box has no owner, so nothing else would keep a click on the wizard behind it from running a
// handler inside the box's own message loop: the form takes no input while the box is up.
inline void ShowNotice(const std::string& text, UINT icon = MB_ICONWARNING) {
  const InputHeldOff held(FormMain ? FormMain->Handle() : nullptr);
  MessageBoxA(nullptr, text.c_str(), texts::MessageTitle, MB_OK | icon);
}

// A heading followed by one line for each item, for reporting what an action could not do.
inline std::string ListedText(const std::string& heading, const std::vector<std::string>& items) {
  std::string text = heading;
  for (const auto& item : items) text += "\n" + item;
  return text;
}

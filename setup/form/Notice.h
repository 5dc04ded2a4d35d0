#pragma once
// The message boxes the form's install and maintenance handlers show: no owner window, the title "提示",
// an OK button; the caller waits until the user has dismissed the box.
#include <windows.h>
#include <string>
#include <vector>
#include "Texts.h"

inline void ShowNotice(const std::string& text, UINT icon = MB_ICONWARNING) {
  MessageBoxA(nullptr, text.c_str(), texts::MessageTitle, MB_OK | icon);
}

// A heading followed by one line for each item, for reporting what an action could not do.
inline std::string ListedText(const std::string& heading, const std::vector<std::string>& items) {
  std::string text = heading;
  for (const auto& item : items) text += "\n" + item;
  return text;
}

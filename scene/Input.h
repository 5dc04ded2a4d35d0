#pragma once
// Mouse and keyboard for the scene: presses, clicks on release, hover, the hand cursor, window
// dragging from painted background, keyboard focus order, radio groups by arrow keys, the keyboard
// cues and text box editing.
#include <windows.h>
#include "Objects.h"

namespace scene {

class TvxScene;

class SceneInput {
 public:
  explicit SceneInput(TvxScene& scene) : scene_(scene) {}
  // True when the message was the scene's; result then holds the answer.
  bool Handle(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // The window's DPI changes: a window being dragged keeps the same point of it under the cursor.
  void Rescaled(UINT fromDpi, UINT toDpi);

 private:
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);
  void EndPress();
  bool SetCursorAt(int x, int y);
  bool KeyDown(WPARAM key);
  bool Char(wchar_t ch);
  bool ImeComposition(LPARAM lp);
  void MoveFocus(bool backwards);
  // Arrow keys within a radio group: the next or previous of its radio buttons, round the end.
  bool MoveInGroup(TvxRadioButton& from, bool backwards);
  // The keyboard is in use: the focused object shows it from now on (the system's keyboard cues).
  void ShowFocusCues();
  TvxTextBox* FocusedTextBox() const;
  int CaretIndexAt(const TvxTextBox& box, int x) const;

  TvxScene& scene_;
  bool dragging_ = false;
  POINT dragOffset_{};  // cursor minus window origin, on the screen, in pixels
  bool tracking_ = false;
};

// Clipboard text for the text box.
std::wstring ClipboardText(HWND owner);
void SetClipboardText(HWND owner, const std::wstring& text);

}  // namespace scene

#pragma once
// Drives the real setup program from a test program in the same Wine prefix, as a user would:
// starts it with a command line, finds its window, clicks at design positions, answers its
// message boxes and waits for it to end.
#include <windows.h>
#include <string>
#include "Owned.h"

namespace testsupport {

// The path of the built setup program.
std::string SetupExePath();

struct MessageBoxSeen {
  std::string Title;  // ANSI, as the box shows it
  std::string Text;
  UINT Icon = 0;  // MB_ICONWARNING, MB_ICONERROR, ... as far as the box reveals it (0 if unknown)
};

// Waits for a message box of the process, returns what it says and presses its OK button.
MessageBoxSeen AnswerMessageBoxOf(DWORD pid, DWORD timeoutMs = 60000);

// What the folder-browse dialog showed before it was closed.
struct FolderDialogSeen {
  std::string Instruction;  // the text above the folder tree
  bool OwnerDisabled = false;  // the program's main window took no input while the dialog was open
};

class SetupProcess {
 public:
  // Starts `exe` with `arguments` (the part after the program name) and waits for its window.
  SetupProcess(const std::string& exe, const std::string& arguments);
  ~SetupProcess();  // ends the program if it still runs
  SetupProcess(const SetupProcess&) = delete;
  SetupProcess& operator=(const SetupProcess&) = delete;

  HWND Window() const { return window_; }
  DWORD ProcessId() const { return pid_; }
  // The window's top-left corner on the screen.
  POINT Origin() const;
  // A left click at client coordinates of the main window, delivered as real input at that screen point.
  void Click(int x, int y);
  // Selects all text of the focused object (Ctrl+A) and types text over it, as key presses (ASCII).
  void ReplaceFocusedText(const std::string& text);
  // One key pressed and released as real input, with Shift held when asked, to the focused window.
  void Press(WORD key, bool shift = false);
  // Waits for a message box of this process, returns what it says and presses its OK button.
  MessageBoxSeen AnswerMessageBox(DWORD timeoutMs = 60000);
  // Waits for the program's folder-browse dialog and closes it: with Cancel when folder is empty,
  // otherwise with OK after selecting folder in its tree: by its path (BFFM_SETSELECTION), or, where
  // Wine cannot find it so (below a drive), by typing its name into the tree, which then must show it
  // when the dialog opens (a child of the opening folder's parent).
  FolderDialogSeen AnswerFolderDialog(const std::string& folder, DWORD timeoutMs = 60000);
  // True when the program ended within the time; its exit code then in *code.
  bool WaitForExit(DWORD timeoutMs, DWORD* code = nullptr);
  bool Running() const;

 private:
  appkit::KernelHandle process_;
  DWORD pid_ = 0;
  HWND window_ = nullptr;
};

// One real mouse event at a screen point: a move there, with the button flags given (0 for a move only).
void MouseAt(POINT screen, DWORD flags);

// Top-level visible windows of a process with the given class name ("#32770" for dialogs).
HWND FindProcessWindow(DWORD pid, const char* className, DWORD timeoutMs);

}  // namespace testsupport

#pragma once
// The application object: the title shown on the taskbar, COM for the GUI thread, the forms, the
// message loop and the last-resort error handler for event handlers.
#include <windows.h>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace appkit {

class Form;

class TApplication {
 public:
  TApplication() = default;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // The taskbar button's text. The forms themselves have no caption.
  void SetTitle(const std::string& title);
  const std::string& Title() const { return title_; }

  // Puts COM into the single-threaded apartment for this thread (until Run ends) and creates the
  // hidden window that carries the title and the taskbar button and owns every form.
  void Initialize();

  // Creates a form; the first one becomes the main form. F's constructor builds the whole form.
  template <typename F>
  void CreateForm(F*& reference) {
    auto form = std::make_unique<F>();
    reference = form.get();
    Adopt(std::move(form));
  }

  // Shows the main form and dispatches messages until Terminate is called or WM_QUIT arrives (shows
  // nothing when Terminate came first); then destroys the forms and leaves COM.
  void Run();
  // Asks the loop to end after the current message has been handled; returns at once. A modal loop
  // running inside that handler (a message box) is not cut short.
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Shows an error that escaped an event handler and lets the program go on.
  void HandleException(const std::exception& error);

  HWND Handle() const { return handle_; }
  Form* MainForm() const { return mainForm_; }
  // Minimising the taskbar window hides the forms it owns; restoring it brings them back.
  void Minimize();

 private:
  void Adopt(std::unique_ptr<Form> form);
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  std::string title_;
  HWND handle_ = nullptr;
  bool comInitialized_ = false;
  bool terminated_ = false;
  std::vector<std::unique_ptr<Form>> forms_;
  Form* mainForm_ = nullptr;
};

// The program's one application object.
extern TApplication Application;

}  // namespace appkit

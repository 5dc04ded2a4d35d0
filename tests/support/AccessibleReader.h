#pragma once
// The running wizard as screen readers and UI test tools see it: its window's client object through
// Microsoft Active Accessibility, read from the test program's process, and clicks at the places it
// gives.
#include <windows.h>
#include <oleacc.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "Owned.h"
#include "SetupDriver.h"

namespace testsupport {

// One object as a screen reader hears it.
struct Heard {
  LONG Id = 0;  // the child id; CHILDID_SELF for the window's client itself
  std::string Name;  // ANSI (GBK)
  LONG Role = 0;
  LONG State = 0;
  std::string Value;  // ANSI; empty when it has none
  RECT Place{};  // on the screen
  bool Is(LONG state) const { return (State & state) != 0; }
};

// "push button", "check button", ... for the roles the wizard uses.
std::string RoleWord(LONG role);
// The states a reader announces, as words in a fixed order ("unavailable", "focusable checked", ...).
std::string StateWords(LONG state);

// COM's single-threaded apartment on the calling thread, for as long as the object lives.
class ComApartment {
 public:
  ComApartment();
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool entered_ = false;
};

class AccessibleWindow {
 public:
  // The client object of the window; throws when the window gives none.
  explicit AccessibleWindow(HWND window);
  IAccessible* get() const { return client_.get(); }

  Heard Client() const { return Read(CHILDID_SELF); }
  // The children in the order the client gives them.
  std::vector<Heard> Children() const;
  // The child shown with this name, if one is.
  std::optional<Heard> Child(const std::string& name) const;
  // Input and calls arrive at the program by different ways, so what input changes shows a little
  // later: waits until the child is shown and `until` holds of it, for at most timeoutMs (the program
  // runs emulated and may share the machine). Returns it as last seen; nothing when it was never shown.
  std::optional<Heard> WaitFor(const std::string& name, const std::function<bool(const Heard&)>& until = {},
                               DWORD timeoutMs = 60000) const;
  // Waits until no child of that name is shown; false when one still is after timeoutMs.
  bool WaitGone(const std::string& name, DWORD timeoutMs = 60000) const;
  // The child id holding the keyboard focus, CHILDID_SELF for the window itself; nothing when the
  // window does not have the focus.
  std::optional<LONG> Focus() const;
  HRESULT DoDefaultAction(LONG id) const;
  HRESULT SetValue(LONG id, const std::string& text) const;
  Heard Read(LONG id) const;

 private:
  ComApartment apartment_;
  appkit::ComPtr<IAccessible> client_;
};

// Clicks the middle of the object shown with this name, with real mouse input, once it is shown.
void ClickNamed(SetupProcess& setup, const std::string& name);

}  // namespace testsupport

#include "SetupDriver.h"
#include "TestSupport.h"
#include <stdexcept>

namespace testsupport {
namespace {

struct FindArgs {
  DWORD pid;
  const char* className;  // nullptr: the layered main window
  HWND found;
};

BOOL CALLBACK FindWindowOfProcess(HWND hwnd, LPARAM lp) {
  auto* args = reinterpret_cast<FindArgs*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != args->pid || !IsWindowVisible(hwnd)) return TRUE;
  if (args->className) {
    char cls[64] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    if (lstrcmpA(cls, args->className) != 0) return TRUE;
  } else if (!(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED)) {
    return TRUE;
  }
  args->found = hwnd;
  return FALSE;
}

HWND PollForWindow(DWORD pid, const char* className, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    FindArgs args{pid, className, nullptr};
    EnumWindows(FindWindowOfProcess, reinterpret_cast<LPARAM>(&args));
    if (args.found) return args.found;
    if (GetTickCount() - start > timeoutMs) return nullptr;
    Sleep(50);
  }
}

// Lets the target handle what was delivered so far.
void Settle(HWND hwnd) {
  Sleep(200);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
}

}  // namespace

std::string SetupExePath() { return BuildDir() + "\\NimbaraSetup.exe"; }

HWND FindProcessWindow(DWORD pid, const char* className, DWORD timeoutMs) {
  return PollForWindow(pid, className, timeoutMs);
}

SetupProcess::SetupProcess(const std::string& exe, const std::string& arguments) {
  std::string commandLine = "\"" + exe + "\"";
  if (!arguments.empty()) commandLine += " " + arguments;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    throw std::runtime_error("cannot start " + exe + ": error " + std::to_string(GetLastError()));
  process_.reset(pi.hProcess);
  CloseHandle(pi.hThread);
  pid_ = pi.dwProcessId;
  window_ = PollForWindow(pid_, nullptr, 60000);
  if (!window_) throw std::runtime_error("the setup program showed no window");
  Settle(window_);
}

SetupProcess::~SetupProcess() {
  if (Running()) {
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), 10000);
  }
}

POINT SetupProcess::Origin() const {
  POINT p{0, 0};
  ClientToScreen(window_, &p);
  return p;
}

void SetupProcess::Click(int x, int y) {
  const POINT o = Origin();
  SetCursorPos(o.x + x, o.y + y);
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof(INPUT));
  Settle(window_);
}

MessageBoxSeen SetupProcess::AnswerMessageBox(DWORD timeoutMs) {
  HWND box = PollForWindow(pid_, "#32770", timeoutMs);
  if (!box) throw std::runtime_error("no message box appeared");
  MessageBoxSeen seen;
  char text[2048] = {};
  GetWindowTextA(box, text, sizeof text);
  seen.Title = text;
  // A message box's text is the static control with id 0xFFFF; its icon the static with id 20.
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
  seen.Text = text;
  const auto icon = reinterpret_cast<HICON>(SendDlgItemMessageA(box, 20, STM_GETICON, 0, 0));
  if (icon && icon == LoadIcon(nullptr, IDI_WARNING)) seen.Icon = MB_ICONWARNING;
  if (icon && icon == LoadIcon(nullptr, IDI_ERROR)) seen.Icon = MB_ICONERROR;
  SendDlgItemMessageA(box, IDOK, BM_CLICK, 0, 0);
  for (DWORD start = GetTickCount(); IsWindow(box) && GetTickCount() - start < 10000;) Sleep(50);
  return seen;
}

bool SetupProcess::WaitForExit(DWORD timeoutMs, DWORD* code) {
  if (WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0) return false;
  if (code) GetExitCodeProcess(process_.get(), code);
  return true;
}

bool SetupProcess::Running() const { return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

}  // namespace testsupport

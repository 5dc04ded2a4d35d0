#include "SetupDriver.h"
#include "TestSupport.h"
#include <shlobj.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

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

// The pixels of a window's area as the screen shows them, top row first, one 0x00RRGGBB per pixel.
std::vector<DWORD> Pixels(HDC source, int x, int y, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const appkit::GdiObject bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const appkit::MemoryDC dc(CreateCompatibleDC(nullptr));
  if (!bitmap || !dc) return {};
  const HGDIOBJ old = SelectObject(dc.get(), bitmap.get());
  BitBlt(dc.get(), 0, 0, width, height, source, x, y, SRCCOPY);
  GdiFlush();
  std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + width * height);
  SelectObject(dc.get(), old);
  return pixels;
}

// The system icon a message box shows: its icon control's pixels on the screen against each candidate
// drawn here the same size on the same background (an icon handle of another process cannot be
// compared or drawn). 0 when none is close.
UINT IconShown(HWND box) {
  // Windows numbers the icon control 20; Wine's dialog template numbers it stc1.
  HWND control = GetDlgItem(box, 20);
  if (!control) control = GetDlgItem(box, 0x0440);
  RECT r;
  if (!control || !GetWindowRect(control, &r)) return 0;
  const int width = r.right - r.left, height = r.bottom - r.top;
  const HDC screen = GetDC(nullptr);
  const std::vector<DWORD> shown = Pixels(screen, r.left, r.top, width, height);
  ReleaseDC(nullptr, screen);
  if (shown.empty()) return 0;

  const struct {
    LPCTSTR id;
    UINT flag;
  } candidates[] = {{IDI_WARNING, MB_ICONWARNING}, {IDI_ERROR, MB_ICONERROR}, {IDI_INFORMATION, MB_ICONINFORMATION},
                    {IDI_QUESTION, MB_ICONQUESTION}};
  UINT best = 0;
  long long bestDistance = 0;
  for (const auto& candidate : candidates) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const appkit::GdiObject bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const appkit::MemoryDC dc(CreateCompatibleDC(nullptr));
    if (!bitmap || !dc) return 0;
    const HGDIOBJ old = SelectObject(dc.get(), bitmap.get());
    std::fill_n(static_cast<DWORD*>(bits), width * height, shown[0]);  // the corner is background
    DrawIconEx(dc.get(), 0, 0, LoadIcon(nullptr, candidate.id), width, height, 0, nullptr, DI_NORMAL);
    GdiFlush();
    long long distance = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
      const DWORD a = shown[i], b = static_cast<const DWORD*>(bits)[i];
      for (int shift = 0; shift < 24; shift += 8)
        distance += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    }
    SelectObject(dc.get(), old);
    if (!best || distance < bestDistance) {
      best = candidate.flag;
      bestDistance = distance;
    }
  }
  // Close means on average within a few levels per channel.
  return bestDistance <= static_cast<long long>(shown.size()) * 3 * 8 ? best : 0;
}

// BFFM_SETSELECTIONA takes a pointer that the dialog reads in its own process: the path is handed over
// in memory of that process. True when the dialog selected it.
bool SelectInFolderDialog(HANDLE process, HWND dialog, const std::string& folder) {
  void* remote = VirtualAllocEx(process, nullptr, folder.size() + 1, MEM_COMMIT, PAGE_READWRITE);
  if (!remote) return false;
  const bool selected = WriteProcessMemory(process, remote, folder.c_str(), folder.size() + 1, nullptr) &&
                        SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(remote));
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  return selected;
}

}  // namespace

void MouseAt(POINT screen, DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
  SendInput(1, &in, sizeof in);
}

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
  if (!WaitForDesktopShell(60000)) throw std::runtime_error("the desktop shell did not answer");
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
  // Moves there first, as a hand on the mouse does, then presses and releases.
  INPUT in[3] = {};
  for (INPUT& i : in) {
    i.type = INPUT_MOUSE;
    i.mi.dx = MulDiv(o.x + x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    i.mi.dy = MulDiv(o.y + y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    i.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  }
  in[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
  in[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
  SendInput(3, in, sizeof(INPUT));
  Settle(window_);
}

void SetupProcess::ReplaceFocusedText(const std::string& text) {
  std::vector<INPUT> keys;
  auto key = [&keys](WORD vk, WCHAR unicode, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = unicode;
    in.ki.dwFlags = (unicode ? KEYEVENTF_UNICODE : 0) | (up ? KEYEVENTF_KEYUP : 0);
    keys.push_back(in);
  };
  key(VK_CONTROL, 0, false);
  key('A', 0, false);
  key('A', 0, true);
  key(VK_CONTROL, 0, true);
  for (char c : text) {
    key(0, static_cast<unsigned char>(c), false);
    key(0, static_cast<unsigned char>(c), true);
  }
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  Settle(window_);
}

void SetupProcess::Press(WORD key, bool shift) {
  std::vector<INPUT> keys;
  auto add = [&keys](WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    keys.push_back(in);
  };
  if (shift) add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shift) add(VK_SHIFT, true);
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  Settle(window_);
}

MessageBoxSeen SetupProcess::AnswerMessageBox(DWORD timeoutMs) { return AnswerMessageBoxOf(pid_, timeoutMs); }

MessageBoxSeen AnswerMessageBoxOf(DWORD pid, DWORD timeoutMs) {
  HWND box = PollForWindow(pid, "#32770", timeoutMs);
  if (!box) throw std::runtime_error("no message box appeared");
  MessageBoxSeen seen;
  char text[2048] = {};
  GetWindowTextA(box, text, sizeof text);
  seen.Title = text;
  // A message box's text is the static control with id 0xFFFF; its icon the static with id 20.
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
  seen.Text = text;
  // The icon is compared as drawn: give the box time to paint it.
  for (const DWORD start = GetTickCount(); !seen.Icon && GetTickCount() - start < 3000; Sleep(100))
    seen.Icon = IconShown(box);
  SendDlgItemMessageA(box, IDOK, BM_CLICK, 0, 0);
  for (DWORD start = GetTickCount(); IsWindow(box) && GetTickCount() - start < 10000;) Sleep(50);
  return seen;
}

FolderDialogSeen SetupProcess::AnswerFolderDialog(const std::string& folder, DWORD timeoutMs) {
  HWND dialog = PollForWindow(pid_, "#32770", timeoutMs);
  if (!dialog) throw std::runtime_error("no folder dialog appeared");
  Sleep(1000);  // the dialog fills its tree and selects the opening folder after it is shown
  FolderDialogSeen seen;
  seen.OwnerDisabled = !IsWindowEnabled(window_);
  // The instruction is the dialog's first static text that is not empty.
  for (HWND child = GetWindow(dialog, GW_CHILD); child && seen.Instruction.empty();
       child = GetWindow(child, GW_HWNDNEXT)) {
    char cls[32] = {}, text[512] = {};
    GetClassNameA(child, cls, sizeof cls);
    GetWindowTextA(child, text, sizeof text);
    if (lstrcmpiA(cls, "Static") == 0) seen.Instruction = text;
  }
  if (!folder.empty() && !SelectInFolderDialog(process_.get(), dialog, folder)) {
    // Wine finds a folder below a drive by comparing item ids byte for byte, and those made from a
    // path differ from the tree's: pick it as a user does, by typing its name into the tree, which
    // shows the opening folder's parent expanded.
    const HWND tree = FindWindowExA(dialog, nullptr, "SysTreeView32", nullptr);
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(tree), TRUE);
    const LRESULT opening = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
    const std::string name = folder.substr(folder.find_last_of('\\') + 1);
    std::vector<INPUT> keys;
    for (char c : name) {
      for (bool up : {false, true}) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wScan = static_cast<unsigned char>(c);
        in.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
        keys.push_back(in);
      }
    }
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
    // Typed keys come after sent messages: wait until the selection has moved before pressing OK.
    for (DWORD start = GetTickCount(); SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0) == opening &&
                                       GetTickCount() - start < 10000;)
      Sleep(100);
    Sleep(500);  // the rest of the name
  }
  SendDlgItemMessageA(dialog, folder.empty() ? IDCANCEL : IDOK, BM_CLICK, 0, 0);
  for (DWORD start = GetTickCount(); IsWindow(dialog) && GetTickCount() - start < 10000;) Sleep(50);
  Settle(window_);
  return seen;
}

bool SetupProcess::WaitForExit(DWORD timeoutMs, DWORD* code) {
  if (WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0) return false;
  if (code) GetExitCodeProcess(process_.get(), code);
  return true;
}

bool SetupProcess::Running() const { return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

}  // namespace testsupport

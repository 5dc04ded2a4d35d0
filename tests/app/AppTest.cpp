// The real setup program started in the test's prefix, seen through its window as a user and a screen
// reader see it: the mode decision, the window, the mouse, and what it loads.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "AccessibleReader.h"
#include "SetupDriver.h"
#include "TestSupport.h"
#include "WizardTexts.h"

using testsupport::SetupExePath;
using testsupport::SetupProcess;

namespace {

using testsupport::AccessibleWindow;
using testsupport::Heard;

bool Checked(const AccessibleWindow& window, const std::string& name) {
  const auto h = window.Child(name);
  return h && h->Is(STATE_SYSTEM_CHECKED);
}

std::string ProgramFiles() {
  char path[MAX_PATH] = {};
  SHGetSpecialFolderPathA(nullptr, path, CSIDL_PROGRAM_FILES, FALSE);
  return path;
}

// "Korvane.exe" in the default installation folder, as a file or as a folder, for one test.
enum class Installed { No, File, Folder };
class InstalledApp {
 public:
  explicit InstalledApp(Installed what) : dir_(ProgramFiles() + "\\Nimbara"), what_(what) {
    if (what_ == Installed::No) return;
    CreateDirectoryA(dir_.c_str(), nullptr);
    if (what_ == Installed::File) {
      EXPECT_TRUE(testsupport::WriteFileBytes(dir_ + "\\Korvane.exe", "MZ"));
    } else {
      EXPECT_TRUE(CreateDirectoryA((dir_ + "\\Korvane.exe").c_str(), nullptr));
    }
  }
  ~InstalledApp() {
    if (what_ == Installed::No) return;
    DeleteFileA((dir_ + "\\Korvane.exe").c_str());
    RemoveDirectoryA((dir_ + "\\Korvane.exe").c_str());
    RemoveDirectoryA(dir_.c_str());
  }

 private:
  std::string dir_;
  Installed what_;
};

void Settle(HWND hwnd) {
  Sleep(300);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
}

// Real mouse input at a screen point.
void Mouse(POINT screen, DWORD flags) {
  testsupport::MouseAt(screen, flags);
}

POINT ScreenOf(HWND hwnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(hwnd, &p);
  return p;
}

// Press at a client point, move by (dx, dy) in steps, release.
void Drag(HWND hwnd, int x, int y, int dx, int dy) {
  const POINT from = ScreenOf(hwnd, x, y);
  Mouse(from, 0);
  Settle(hwnd);
  Mouse(from, MOUSEEVENTF_LEFTDOWN);
  Settle(hwnd);
  for (int step = 1; step <= 4; ++step) {
    Mouse({from.x + dx * step / 4, from.y + dy * step / 4}, 0);
    Settle(hwnd);
  }
  Mouse({from.x + dx, from.y + dy}, MOUSEEVENTF_LEFTUP);
  Settle(hwnd);
}

void Click(HWND hwnd, int x, int y) {
  const POINT p = ScreenOf(hwnd, x, y);
  Mouse(p, 0);
  Settle(hwnd);
  Mouse(p, MOUSEEVENTF_LEFTDOWN);
  Mouse(p, MOUSEEVENTF_LEFTUP);
  Settle(hwnd);
}

// Client coordinates of the body rectangle's (Rectangle1's) origin, where the pages lie.
constexpr int kPageX = 135 + 6, kPageY = 118;

}  // namespace

// The four rows of the mode decision and the rules for the first argument: the page the program opens
// on, and on the maintenance page the choice that is selected.
TEST(ModeDecision, FirstPageAndChoiceFollowArgumentAndInstalledFile) {
  struct Row {
    const char* arguments;
    Installed installed;
    std::string selected;  // the maintenance choice selected; empty for the welcome page
  };
  const std::string removeIcon = wizard::kRemoveIcon, repair = wizard::kRepair;
  const Row rows[] = {
      {"", Installed::No, ""},
      {"", Installed::File, removeIcon},
      {"uninstall", Installed::No, repair},
      {"uninstall", Installed::File, removeIcon},
      {"UNINSTALL", Installed::No, repair},
      {"Uninstall", Installed::No, repair},
      {"unInstall", Installed::No, repair},
      {"\"uninstall\" more", Installed::No, repair},
      {"\vuninstall\x01more", Installed::No, repair},  // control characters separate like blanks
      {"/uninstall", Installed::No, ""},
      {"uninstall.exe", Installed::No, ""},
      {"uninstalls", Installed::No, ""},
      {"\"un install\"", Installed::No, ""},
      {"repair uninstall", Installed::No, ""},
      {"", Installed::Folder, ""},
  };
  ASSERT_FALSE(ProgramFiles().empty());
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("arguments [") + row.arguments + "], installed " +
                 std::to_string(static_cast<int>(row.installed)));
    InstalledApp app(row.installed);
    SetupProcess setup(SetupExePath(), row.arguments);
    const AccessibleWindow window(setup.Window());
    const bool maintenance = !row.selected.empty();
    EXPECT_EQ(window.Child(wizard::kQuickInstall).has_value(), !maintenance);
    EXPECT_EQ(window.Child(wizard::kRepair).has_value(), maintenance);
    EXPECT_FALSE(window.Child(wizard::kBrowse).has_value());
    EXPECT_FALSE(window.Child(wizard::kFinish).has_value());
    if (!maintenance) continue;
    for (const std::string& choice : {wizard::kRemoveIcon, wizard::kRepair, wizard::kRemoveApp})
      EXPECT_EQ(Checked(window, choice), choice == row.selected) << choice;
  }
}

TEST(Window, PlacementStyleAndTitle) {
  SetupProcess setup(SetupExePath(), "");
  const HWND w = setup.Window();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 243);
  EXPECT_EQ(r.top, 138);
  GetClientRect(w, &r);
  EXPECT_EQ(r.right, 854);
  EXPECT_EQ(r.bottom, 602);
  EXPECT_EQ(GetWindowTextLengthA(w), 0);
  const LONG style = GetWindowLongA(w, GWL_STYLE), exStyle = GetWindowLongA(w, GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_LAYERED);
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_SYSMENU));
  // The taskbar button belongs to the owner, which carries the application title.
  const HWND owner = GetWindow(w, GW_OWNER);
  ASSERT_TRUE(owner);
  char title[64] = {};
  GetWindowTextA(owner, title, sizeof title);
  EXPECT_EQ(title, wizard::kTitle);
}

// Pressing on painted points without a hit-testable object moves the window; on a control it does not.
TEST(Mouse, DraggingMovesTheWindowOnlyFromTheBackground) {
  SetupProcess setup(SetupExePath(), "");
  const HWND w = setup.Window();
  struct Row {
    const char* what;
    int x, y;
    bool moves;
  };
  const Row rows[] = {
      {"empty page area", kPageX + 250, kPageY + 300, true},
      {"mascot (not hit-testable)", kPageX + 24 + 44, kPageY + 9 + 46, true},
      {"greeting line (not hit-testable)", kPageX + 121 + 30, kPageY + 19 + 13, true},
      {"quick install button", kPageX + 448 + 40, kPageY + 366 + 13, false},
      {"agreement check box", kPageX + 14 + 6, kPageY + 370 + 9, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SetWindowPos(w, nullptr, 243, 138, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle(w);
    Drag(w, row.x, row.y, 40, 30);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, row.moves ? 283 : 243);
    EXPECT_EQ(r.top, row.moves ? 168 : 138);
  }
  // A drag that ended away from the check box did not toggle it.
  EXPECT_TRUE(Checked(AccessibleWindow(w), wizard::kAgree));
}

namespace {
int g_beneathClicks = 0;
LRESULT CALLBACK BeneathProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_LBUTTONDOWN) ++g_beneathClicks;
  return DefWindowProcA(hwnd, msg, wp, lp);
}
}  // namespace

// The unpainted area around the body lets clicks through to the window beneath.
TEST(Mouse, ClicksOutsideTheBodyReachTheWindowBeneath) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = BeneathProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "Beneath";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  RegisterClassA(&wc);
  HWND beneath = CreateWindowExA(0, "Beneath", "beneath", WS_POPUP | WS_VISIBLE, 200, 100, 300, 200, nullptr, nullptr,
                                 wc.hInstance, nullptr);
  ASSERT_TRUE(beneath);
  SetupProcess setup(SetupExePath(), "");
  const HWND w = setup.Window();
  g_beneathClicks = 0;
  Click(w, 60, 60);  // screen 303,198: inside the wizard's window, outside the body
  testsupport::Pump(1500);
  EXPECT_GT(g_beneathClicks, 0);
  EXPECT_NE(GetForegroundWindow(), w);
  DestroyWindow(beneath);
}

// Radio buttons keep exactly one selected; the check box toggles on click.
TEST(Mouse, ClicksOnChoices) {
  {
    SetupProcess setup(SetupExePath(), "");
    const HWND w = setup.Window();
    Click(w, kPageX + 14 + 6, kPageY + 370 + 9);
    const AccessibleWindow window(w);
    EXPECT_FALSE(window.WaitFor(wizard::kAgree, [](const Heard& h) { return !h.Is(STATE_SYSTEM_CHECKED); })
                     ->Is(STATE_SYSTEM_CHECKED));
  }
  SetupProcess setup(SetupExePath(), "uninstall");
  const HWND w = setup.Window();
  const AccessibleWindow window(w);
  for (int pass = 0; pass < 2; ++pass) {  // the second click on the selected one keeps it selected
    Click(w, kPageX + 71 + 6, kPageY + 214 + 9);
    window.WaitFor(wizard::kRemoveApp, [](const Heard& h) { return h.Is(STATE_SYSTEM_CHECKED); });
    EXPECT_FALSE(Checked(window, wizard::kRemoveIcon));
    EXPECT_FALSE(Checked(window, wizard::kRepair));
    EXPECT_TRUE(Checked(window, wizard::kRemoveApp));
  }
}

// The system's minimise command hides the wizard with its taskbar button; restoring that brings it back.
TEST(Window, MinimiseAndRestoreThroughTheTaskbarButton) {
  SetupProcess setup(SetupExePath(), "");
  const HWND w = setup.Window();
  const HWND owner = GetWindow(w, GW_OWNER);
  PostMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Settle(w);
  EXPECT_TRUE(IsIconic(owner));
  EXPECT_FALSE(IsWindowVisible(w));
  SendMessageA(owner, WM_SYSCOMMAND, SC_RESTORE, 0);
  Settle(w);
  EXPECT_FALSE(IsIconic(owner));
  EXPECT_TRUE(IsWindowVisible(w));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 243);
  EXPECT_EQ(r.top, 138);
}

namespace {
// Names of the DLLs in an executable's import table (not its delay-load imports).
std::vector<std::string> ImportedDlls(const std::string& bytes) {
  std::vector<std::string> names;
  auto at = [&](size_t offset) { return bytes.data() + offset; };
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(at(0));
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(at(static_cast<size_t>(dos->e_lfanew)));
  const auto* sections = IMAGE_FIRST_SECTION(nt);
  auto fileOffset = [&](DWORD rva) -> size_t {
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
      const auto& s = sections[i];
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData))
        return rva - s.VirtualAddress + s.PointerToRawData;
    }
    return 0;
  };
  const DWORD importRva = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(at(fileOffset(importRva))); d->Name; ++d) {
    std::string name = at(fileOffset(d->Name));
    for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    names.push_back(name);
  }
  return names;
}
}  // namespace

// Only DLLs the loader always takes from the system are static imports.
TEST(DllPlanting, StaticImportsAreKnownSystemDlls) {
  bool ok = false;
  const std::string exe = testsupport::ReadFileBytes(SetupExePath(), &ok);
  ASSERT_TRUE(ok);
  const std::vector<std::string> allowed = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll",
                                            "shell32.dll",  "ole32.dll",  "oleaut32.dll", "comdlg32.dll",
                                            "shlwapi.dll",  "msvcrt.dll", "imm32.dll",    "ntdll.dll"};
  const std::vector<std::string> imports = ImportedDlls(exe);
  EXPECT_NE(std::find(imports.begin(), imports.end(), "kernel32.dll"), imports.end());
  for (const std::string& dll : imports)
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), dll), allowed.end()) << dll;
}

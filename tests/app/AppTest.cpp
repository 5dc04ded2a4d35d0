// The real setup program started in the test's prefix, seen through its window and its inspection
// reply: the mode decision, the window, the design, the mouse, and what it loads.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include "Inspection.h"
#include "FormInspect.h"
#include "SetupDriver.h"
#include "TestSupport.h"

using testsupport::SetupExePath;
using testsupport::SetupProcess;

namespace {

using testsupport::Fields;
using Snapshot = testsupport::FormSnapshot;

Snapshot Inspect(HWND form) { return testsupport::InspectForm(form); }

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

// The four rows of the mode decision and the rules for the first argument.
TEST(ModeDecision, FirstPageAndChoiceFollowArgumentAndInstalledFile) {
  struct Row {
    const char* arguments;
    Installed installed;
    bool maintenance;
    const char* selected;  // the maintenance choice that is selected
  };
  const Row rows[] = {
      {"", Installed::No, false, "RadioButton1"},
      {"", Installed::File, true, "RadioButton1"},
      {"uninstall", Installed::No, true, "RadioButton2"},
      {"uninstall", Installed::File, true, "RadioButton1"},
      {"UNINSTALL", Installed::No, true, "RadioButton2"},
      {"Uninstall", Installed::No, true, "RadioButton2"},
      {"unInstall", Installed::No, true, "RadioButton2"},
      {"\"uninstall\" more", Installed::No, true, "RadioButton2"},
      {"/uninstall", Installed::No, false, "RadioButton1"},
      {"uninstall.exe", Installed::No, false, "RadioButton1"},
      {"uninstalls", Installed::No, false, "RadioButton1"},
      {"\"un install\"", Installed::No, false, "RadioButton1"},
      {"repair uninstall", Installed::No, false, "RadioButton1"},
      {"", Installed::Folder, false, "RadioButton1"},
  };
  const std::string programFiles = ProgramFiles();
  ASSERT_FALSE(programFiles.empty());
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("arguments [") + row.arguments + "], installed " +
                 std::to_string(static_cast<int>(row.installed)));
    InstalledApp app(row.installed);
    SetupProcess setup(SetupExePath(), row.arguments);
    const Snapshot s = Inspect(setup.Window());
    ASSERT_FALSE(s.Objects.empty());
    EXPECT_EQ(s["Layout1"].at("visible"), row.maintenance ? "0" : "1");
    EXPECT_EQ(s["Layout4"].at("visible"), row.maintenance ? "1" : "0");
    EXPECT_EQ(s["Layout2"].at("visible"), "0");
    EXPECT_EQ(s["Layout3"].at("visible"), "0");
    for (const char* radio : {"RadioButton1", "RadioButton2", "RadioButton3"})
      EXPECT_EQ(s[radio].at("checked"), std::string(radio) == row.selected ? "1" : "0") << radio;
    // The setup state right after creation, the same in every mode.
    EXPECT_EQ(s.Form.at("InstallDir"), programFiles);
    EXPECT_EQ(s.Form.at("BaseDir"), programFiles);
    EXPECT_EQ(s["TextBox2_path"].at("text"), programFiles);
    EXPECT_EQ(s.Form.at("ProgressCount"), "0");
    EXPECT_EQ(s["btnKSAZ"].at("tag"), "0");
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
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER));
  // The taskbar button belongs to the owner, which carries the application title.
  const HWND owner = GetWindow(w, GW_OWNER);
  ASSERT_TRUE(owner);
  char title[64] = {};
  GetWindowTextA(owner, title, sizeof title);
  EXPECT_STREQ(title, "Nimbara\xB0\xB2\xD7\xB0\xCF\xF2\xB5\xBC");  // Nimbara安装向导
  const Snapshot s = Inspect(w);
  EXPECT_EQ(s.Form.at("Timer1.Enabled"), "0");
  EXPECT_EQ(s.Form.at("Timer1.Interval"), "1");
}

// Spot checks of the object tree against the design: kinds, parents, resolved geometry, texts, states.
TEST(Design, ObjectTreeMatchesTheDesign) {
  SetupProcess setup(SetupExePath(), "");
  const Snapshot s = Inspect(setup.Window());
  struct Row {
    const char *name, *kind, *parent;
    const char *x, *y, *w, *h;
    Fields more;
  };
  const Row rows[] = {
      {"Root1", "TvxBackground", "vxScene1", "0", "0", "854", "602", {{"hittest", "0"}}},
      {"LayoutBody", "TvxLayout", "Root1", "135", "118", "550", "400", {}},
      {"Image3", "TvxImage", "LayoutBody", "544", "0", "6", "400", {{"picture", "BORDER_RIGHT"}}},
      {"Rectangle1", "TvxRectangle", "LayoutBody", "6", "0", "538", "400", {{"hittest", "0"}}},
      {"BitmapStateButton2", "TvxBitmapStateButton", "LayoutTop", "516", "0", "28", "23", {{"tab", "1"}}},
      {"Text1", "TvxText", "Rectangle1", "121", "19", "342", "26",
       {{"text", "Hi~ \xBB\xB6\xD3\xAD\xCA\xB9\xD3\xC3Nimbara\xA3\xA1"},  // Hi~ 欢迎使用Nimbara！
        {"color", "FFFFFFFF"}, {"bold", "1"}, {"size", "14"}, {"font", "\xCB\xCE\xCC\xE5"}, {"hittest", "0"},
        {"halign", "leading"}}},
      {"Layout2", "TvxLayout", "Rectangle1", "0", "0", "538", "400", {{"visible", "0"}}},
      {"btnKSAZ", "TvxButton", "Layout1", "448", "366", "80", "27",
       {{"text", "\xBF\xEC\xCB\xD9\xB0\xB2\xD7\xB0"}, {"enabled", "1"}, {"font", "Tahoma"}, {"size", "11"}}},
      {"CheckBox1", "TvxCheckBox", "Layout1", "14", "370", "116", "19", {{"checked", "1"}, {"cursor", "hand"}}},
      {"btnZDY", "TvxText", "Layout1", "385", "369", "50", "22",
       {{"color", "FF1D758E"}, {"size", "12"}, {"hittest", "1"}, {"halign", "center"}}},
      {"Text4", "TvxText", "Layout1", "120", "374", "67", "15", {{"cursor", "hand"}, {"valign", "leading"}}},
      {"Image6", "TvxImage", "Layout4", "-4", "117", "547", "240", {{"wrap", "tile"}, {"hittest", "0"}}},
      {"Image7", "TvxImage", "Image6", "330", "196", "200", "27", {}},
      {"Text5", "TvxText", "Layout3", "68", "138", "366", "23", {{"valign", "trailing"}, {"color", "FF000000"}}},
      {"btnOver", "TvxButton", "Layout3", "448", "366", "80", "27",
       {{"enabled", "0"}, {"text", "\xCD\xEA\xB3\xC9"}}},  // 完成
      {"ProgressBar1", "TvxProgressBar", "Layout3", "33", "301", "420", "11",
       {{"value", "0"}, {"max", "100"}, {"resource", "ProgressBar1Style1"}}},
      {"BitmapStateButton5", "TvxBitmapStateButton", "Layout5", "89", "0", "74", "74", {{"hittest", "0"}}},
      {"BitmapStateButton7", "TvxBitmapStateButton", "Layout5", "287", "0", "74", "74", {}},
      {"Image8", "TvxImage", "Layout2", "-4", "117", "546", "240", {}},
      {"TextBox2_path", "TvxTextBox", "Image8", "85", "78", "329", "22", {{"tab", "1"}}},
      {"Button4", "TvxButton", "Image8", "422", "78", "80", "22", {{"text", "\xE4\xAF\xC0\xC0. . ."}}},  // 浏览. . .
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Fields& f = s[row.name];
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f.at("kind"), row.kind);
    EXPECT_EQ(f.at("parent"), row.parent);
    EXPECT_EQ(f.at("x") + "," + f.at("y") + " " + f.at("w") + "x" + f.at("h"),
              std::string(row.x) + "," + row.y + " " + row.w + "x" + row.h);
    for (const auto& [key, value] : row.more) EXPECT_EQ(f.at(key), value) << key;
  }
  // Children of the body rectangle in drawing order: the pages over the pictures, Layout2 topmost.
  std::vector<std::string> underBody;
  for (const std::string& name : s.Order)
    if (s[name].at("parent") == "Rectangle1") underBody.push_back(name);
  EXPECT_EQ(underBody, (std::vector<std::string>{"Image1", "Text1", "Text2", "Image4", "Layout1", "Layout4",
                                                 "Layout3", "Layout2"}));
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
  EXPECT_EQ(Inspect(w)["CheckBox1"].at("checked"), "1");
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

// Radio buttons keep exactly one selected; a hidden page takes no clicks; the check box toggles on click.
TEST(Mouse, ClicksOnChoicesAndHiddenPages) {
  {
    SetupProcess setup(SetupExePath(), "");  // welcome page: the maintenance page is hidden
    const HWND w = setup.Window();
    Click(w, kPageX + 71 + 6, kPageY + 214 + 9);  // where RadioButton3 lies, hidden
    Snapshot s = Inspect(w);
    EXPECT_EQ(s["RadioButton1"].at("checked"), "1");
    EXPECT_EQ(s["RadioButton3"].at("checked"), "0");
    Click(w, kPageX + 14 + 6, kPageY + 370 + 9);
    EXPECT_EQ(Inspect(w)["CheckBox1"].at("checked"), "0");
  }
  SetupProcess setup(SetupExePath(), "uninstall");
  const HWND w = setup.Window();
  for (int pass = 0; pass < 2; ++pass) {  // the second click on the selected one keeps it selected
    Click(w, kPageX + 71 + 6, kPageY + 214 + 9);
    const Snapshot s = Inspect(w);
    EXPECT_EQ(s["RadioButton1"].at("checked"), "0");
    EXPECT_EQ(s["RadioButton2"].at("checked"), "0");
    EXPECT_EQ(s["RadioButton3"].at("checked"), "1");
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

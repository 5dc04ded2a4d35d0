// The real setup program as a screen reader and a keyboard user meet it: every page read through
// Microsoft Active Accessibility from this process, the events it sends, and an install done with
// the keyboard alone.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>
#include <shellapi.h>
#include <shlobj.h>
#include <algorithm>
#include <string>
#include <vector>
#include "AccessibleReader.h"
#include "InstallDriver.h"
#include "SetupDriver.h"
#include "TestSupport.h"
#include "WizardTexts.h"

using testsupport::AccessibleWindow;
using testsupport::Heard;
using testsupport::SetupExePath;
using testsupport::SetupProcess;

namespace {

const std::string kRepaired = "Nimbara\xD0\xDE\xB8\xB4\xB3\xC9\xB9\xA6\xA3\xA1";  // Nimbara修复成功！
const std::string kInstallDone = "\xB0\xB2\xD7\xB0\xCD\xEA\xB3\xC9\xA3\xA1";  // 安装完成！

// A child as the table writes it: name | role | states | value.
std::string Line(const Heard& h) {
  return h.Name + " | " + testsupport::RoleWord(h.Role) + " | " + testsupport::StateWords(h.State) + " | " + h.Value;
}

std::vector<std::string> Page(const AccessibleWindow& window) {
  std::vector<std::string> lines;
  for (const Heard& h : window.Children()) lines.push_back(Line(h));
  return lines;
}

// Reads the page once the child `marker` shows, as `until` wants it.
std::vector<std::string> PageWhen(const AccessibleWindow& window, const std::string& marker,
                                  const std::function<bool(const Heard&)>& until = {}) {
  EXPECT_TRUE(window.WaitFor(marker, until).has_value()) << marker;
  return Page(window);
}

LONG IdOf(const AccessibleWindow& window, const std::string& name) {
  const auto h = window.WaitFor(name);
  if (!h) ADD_FAILURE() << "not shown: " << name;
  return h ? h->Id : 0;
}

// What arrives of the program's WinEvents for its window's client, while this thread handles messages.
class EventLog {
 public:
  explicit EventLog(DWORD pid) {
    current_ = this;
    hook_ = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, Record, pid, 0, WINEVENT_OUTOFCONTEXT);
  }
  ~EventLog() {
    if (hook_) UnhookWinEvent(hook_);
    current_ = nullptr;
  }
  bool Hooked() const { return hook_ != nullptr; }
  // Handles messages until the event for the child has come, for at most timeoutMs.
  bool WaitFor(DWORD event, LONG child, DWORD timeoutMs = 30000) {
    for (const DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(20)) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      if (std::find(seen_.begin(), seen_.end(), std::make_pair(event, child)) != seen_.end()) return true;
    }
    return false;
  }
  void Clear() { seen_.clear(); }

 private:
  static void CALLBACK Record(HWINEVENTHOOK, DWORD event, HWND, LONG object, LONG child, DWORD, DWORD) {
    if (current_ && object == OBJID_CLIENT) current_->seen_.emplace_back(event, child);
  }
  static inline EventLog* current_ = nullptr;
  HWINEVENTHOOK hook_ = nullptr;
  std::vector<std::pair<DWORD, LONG>> seen_;
};

// The tests that install remove the installation again, so that the next one starts on the welcome page.
class Accessibility : public ::testing::Test {
 protected:
  void TearDown() override {
    testsupport::EndProcessesNamed("Korvane.exe");
    // Two terminating zeros end the list of one path.
    const std::string installed = testsupport::ShellFolderPath(CSIDL_PROGRAM_FILES) + "\\Nimbara" + '\0';
    SHFILEOPSTRUCTA remove{};
    remove.wFunc = FO_DELETE;
    remove.pFrom = installed.c_str();
    remove.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationA(&remove);
  }
};

}  // namespace

// Every page as a screen reader reads it, child by child: the welcome page before and after the
// agreement is cleared, the custom-folder page, the maintenance page and the progress page at the end
// of a repair. Pages are changed through the readers' own default action.
TEST_F(Accessibility, EveryPageReadsAsTheTableSays) {
  using namespace wizard;
  const std::string programFiles = testsupport::ShellFolderPath(CSIDL_PROGRAM_FILES);
  const std::string greeting = kGreeting + " | static text | read-only | ";
  const std::string slogan = kSlogan + " | static text | read-only | ";
  const std::string minimise = kMinimise + " | push button | focusable | ";
  const std::string close = kClose + " | push button | focusable | ";
  {
    SetupProcess setup(SetupExePath(), "");
    const AccessibleWindow window(setup.Window());
    const Heard client = window.Client();
    EXPECT_EQ(client.Name, kTitle);
    EXPECT_EQ(testsupport::RoleWord(client.Role), "client");

    EXPECT_EQ(PageWhen(window, kQuickInstall), (std::vector<std::string>{
                                                   greeting,
                                                   slogan,
                                                   kQuickInstall + " | push button | focusable | ",
                                                   kAgree + " | check button | focusable checked | ",
                                                   kCustom + " | link | linked | ",
                                                   kLicence + " | link | linked | ",
                                                   minimise,
                                                   close,
                                               }));

    ASSERT_EQ(window.DoDefaultAction(IdOf(window, kAgree)), S_OK);
    EXPECT_EQ(PageWhen(window, kAgree, [](const Heard& h) { return !h.Is(STATE_SYSTEM_CHECKED); }),
              (std::vector<std::string>{
                  greeting,
                  slogan,
                  kQuickInstall + " | push button | unavailable | ",
                  kAgree + " | check button | focusable | ",
                  kCustom + " | link | unavailable linked | ",
                  kLicence + " | link | linked | ",
                  minimise,
                  close,
              }));

    ASSERT_EQ(window.DoDefaultAction(IdOf(window, kAgree)), S_OK);
    window.WaitFor(kCustom, [](const Heard& h) { return !h.Is(STATE_SYSTEM_UNAVAILABLE); });
    ASSERT_EQ(window.DoDefaultAction(IdOf(window, kCustom)), S_OK);
    EXPECT_EQ(PageWhen(window, kPathBox), (std::vector<std::string>{
                                              greeting,
                                              slogan,
                                              kPathBox + " | editable text | focusable | " + programFiles,
                                              kBrowse + " | push button | focusable | ",
                                              kBack + " | push button | focusable | ",
                                              kNext + " | push button | focusable | ",
                                              minimise,
                                              close,
                                          }));
  }

  SetupProcess setup(SetupExePath(), "uninstall");
  const AccessibleWindow window(setup.Window());
  EXPECT_EQ(PageWhen(window, kRepair), (std::vector<std::string>{
                                           greeting,
                                           slogan,
                                           kRemoveIcon + " | radio button | focusable | ",
                                           kRepair + " | radio button | focusable checked | ",
                                           kRemoveApp + " | radio button | focusable | ",
                                           kCancel + " | push button | focusable | ",
                                           kNext + " | push button | focusable | ",
                                           minimise,
                                           close,
                                       }));

  ASSERT_EQ(window.DoDefaultAction(IdOf(window, kNext)), S_OK);
  EXPECT_EQ(setup.AnswerMessageBox(120000).Text, kRepaired);
  EXPECT_EQ(PageWhen(window, kFinish, [](const Heard& h) { return !h.Is(STATE_SYSTEM_UNAVAILABLE); }),
            (std::vector<std::string>{
                greeting,
                slogan,
                kServiceLine1 + " | static text | read-only | ",
                kServiceLine2 + " | static text | read-only | ",
                kFinish + " | push button | focusable | ",
                kProgress + " | progress bar | read-only | 100%",
                minimise,
                close,
            }));
}

// What a reader does and is told on the way through a custom install: focus, hit-testing, the check
// box's and the gated objects' states, the page change, an object that went away, the path typed
// through the value, the bar's progress, and a window that is gone.
TEST_F(Accessibility, ReadersActAndAreToldOfChanges) {
  using namespace wizard;
  SetupProcess setup(SetupExePath(), "");
  const AccessibleWindow window(setup.Window());
  EventLog events(setup.ProcessId());
  ASSERT_TRUE(events.Hooked());
  const LONG quick = IdOf(window, kQuickInstall), agree = IdOf(window, kAgree), custom = IdOf(window, kCustom);

  setup.Press(VK_TAB);
  EXPECT_TRUE(events.WaitFor(EVENT_OBJECT_FOCUS, quick));
  EXPECT_EQ(window.Focus(), quick);
  EXPECT_TRUE(window.Read(quick).Is(STATE_SYSTEM_FOCUSED));

  // The object under a point: the check box at its middle, the client on the body's empty background,
  // nothing where the window is not painted.
  VARIANT hit;
  const RECT box = window.Read(agree).Place;
  ASSERT_EQ(window.get()->accHitTest((box.left + box.right) / 2, (box.top + box.bottom) / 2, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, agree);
  const POINT origin = setup.Origin();
  ASSERT_EQ(window.get()->accHitTest(origin.x + 141 + 250, origin.y + 118 + 300, &hit), S_OK);
  EXPECT_EQ(hit.lVal, CHILDID_SELF);
  EXPECT_EQ(window.get()->accHitTest(origin.x + 20, origin.y + 20, &hit), S_FALSE);
  EXPECT_EQ(hit.vt, VT_EMPTY);

  // Clearing the agreement changes the states of the box and of both ways forward.
  ASSERT_EQ(window.DoDefaultAction(agree), S_OK);
  for (const LONG changed : {agree, quick, custom}) EXPECT_TRUE(events.WaitFor(EVENT_OBJECT_STATECHANGE, changed));
  EXPECT_EQ(window.DoDefaultAction(quick), E_FAIL);
  ASSERT_EQ(window.DoDefaultAction(agree), S_OK);
  ASSERT_TRUE(window.WaitFor(kCustom, [](const Heard& h) { return !h.Is(STATE_SYSTEM_UNAVAILABLE); }));

  events.Clear();
  ASSERT_EQ(window.DoDefaultAction(custom), S_OK);
  EXPECT_TRUE(events.WaitFor(EVENT_OBJECT_REORDER, CHILDID_SELF));
  const LONG path = IdOf(window, kPathBox);
  // The welcome page's button has gone; an id that never named anything is wrong.
  BSTR name = nullptr;
  VARIANT gone{};
  gone.vt = VT_I4;
  gone.lVal = quick;
  EXPECT_EQ(window.get()->get_accName(gone, &name), CO_E_OBJNOTCONNECTED);
  gone.lVal = 0x7FFFFFF0;
  EXPECT_EQ(window.get()->get_accName(gone, &name), E_INVALIDARG);
  EXPECT_EQ(window.DoDefaultAction(quick), CO_E_OBJNOTCONNECTED);

  // The first child and the next one after it.
  VARIANT self{}, to{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  ASSERT_EQ(window.get()->accNavigate(NAVDIR_FIRSTCHILD, self, &to), S_OK);
  EXPECT_EQ(window.Read(to.lVal).Name, kGreeting);
  ASSERT_EQ(window.get()->accNavigate(NAVDIR_NEXT, to, &to), S_OK);
  EXPECT_EQ(window.Read(to.lVal).Name, kSlogan);

  // Focus given by the reader, and the path put in as typed.
  VARIANT target{};
  target.vt = VT_I4;
  target.lVal = path;
  events.Clear();
  ASSERT_EQ(window.get()->accSelect(SELFLAG_TAKEFOCUS, target), S_OK);
  EXPECT_TRUE(events.WaitFor(EVENT_OBJECT_FOCUS, path));
  EXPECT_EQ(window.Focus(), path);
  const std::string folder = testsupport::MakeTempDir("reader");
  ASSERT_EQ(window.SetValue(path, folder + "\r\nsecond line"), S_OK);
  EXPECT_TRUE(events.WaitFor(EVENT_OBJECT_VALUECHANGE, path));
  EXPECT_EQ(window.Read(path).Value, folder);

  ASSERT_EQ(window.DoDefaultAction(IdOf(window, kNext)), S_OK);
  const LONG bar = IdOf(window, kProgress);
  EXPECT_TRUE(events.WaitFor(EVENT_OBJECT_VALUECHANGE, bar));
  EXPECT_EQ(setup.AnswerMessageBox(120000).Text, kInstallDone);
  ASSERT_TRUE(setup.WaitForExit(30000));
  EXPECT_TRUE(testsupport::FileExists(folder + "\\Nimbara\\Korvane.exe"));
  // The window has gone with its program: calls fail, they do not crash the reader.
  LONG count = 0;
  EXPECT_TRUE(FAILED(window.get()->get_accChildCount(&count)));
}

// A quick install with the keyboard alone: Tab to the button, Space and Enter on the check box,
// Shift+Tab back, Enter on the button and on the closing message.
TEST_F(Accessibility, QuickInstallByKeyboardAlone) {
  using namespace wizard;
  SetupProcess setup(SetupExePath(), "");
  const AccessibleWindow window(setup.Window());
  ASSERT_EQ(GetForegroundWindow(), setup.Window());
  auto focused = [](const Heard& h) { return h.Is(STATE_SYSTEM_FOCUSED); };

  setup.Press(VK_TAB);
  EXPECT_TRUE(window.WaitFor(kQuickInstall, focused)->Is(STATE_SYSTEM_FOCUSED));
  setup.Press(VK_TAB);
  EXPECT_TRUE(window.WaitFor(kAgree, focused)->Is(STATE_SYSTEM_FOCUSED));
  setup.Press(VK_SPACE);
  EXPECT_FALSE(window.WaitFor(kAgree, [](const Heard& h) { return !h.Is(STATE_SYSTEM_CHECKED); })->Is(STATE_SYSTEM_CHECKED));
  EXPECT_TRUE(window.Child(kQuickInstall)->Is(STATE_SYSTEM_UNAVAILABLE));
  setup.Press(VK_RETURN);
  EXPECT_TRUE(window.WaitFor(kAgree, [](const Heard& h) { return h.Is(STATE_SYSTEM_CHECKED); })->Is(STATE_SYSTEM_CHECKED));
  setup.Press(VK_TAB, true);
  EXPECT_TRUE(window.WaitFor(kQuickInstall, focused)->Is(STATE_SYSTEM_FOCUSED));
  setup.Press(VK_RETURN);
  ASSERT_TRUE(window.WaitFor(kFinish).has_value());

  ASSERT_TRUE(testsupport::FindProcessWindow(setup.ProcessId(), "#32770", 120000));
  Sleep(1000);  // the box takes the keyboard once it is shown
  setup.Press(VK_RETURN);
  EXPECT_TRUE(setup.WaitForExit(30000));
  const std::string installDir = testsupport::ShellFolderPath(CSIDL_PROGRAM_FILES) + "\\Nimbara\\";
  EXPECT_TRUE(testsupport::FileExists(installDir + "Korvane.exe"));
  EXPECT_FALSE(testsupport::ProcessesNamed("Korvane.exe").empty());
}

// Arrow keys move within the maintenance choices, selecting the one they move to, round the ends.
TEST_F(Accessibility, ArrowsMoveWithinTheChoices) {
  using namespace wizard;
  SetupProcess setup(SetupExePath(), "uninstall");
  const AccessibleWindow window(setup.Window());
  auto focusedAndChecked = [](const Heard& h) { return h.Is(STATE_SYSTEM_FOCUSED) && h.Is(STATE_SYSTEM_CHECKED); };
  setup.Press(VK_TAB);
  ASSERT_TRUE(window.WaitFor(kRemoveIcon, [](const Heard& h) { return h.Is(STATE_SYSTEM_FOCUSED); })
                  ->Is(STATE_SYSTEM_FOCUSED));
  EXPECT_TRUE(window.Child(kRepair)->Is(STATE_SYSTEM_CHECKED));
  struct Step {
    WORD key;
    std::string to;
  };
  for (const Step& step : {Step{VK_DOWN, kRepair}, Step{VK_RIGHT, kRemoveApp}, Step{VK_DOWN, kRemoveIcon},
                           Step{VK_UP, kRemoveApp}, Step{VK_LEFT, kRepair}}) {
    setup.Press(step.key);
    EXPECT_TRUE(focusedAndChecked(*window.WaitFor(step.to, focusedAndChecked))) << step.to;
    for (const std::string& other : {kRemoveIcon, kRepair, kRemoveApp}) {
      if (other == step.to) continue;
      EXPECT_FALSE(window.Child(other)->Is(STATE_SYSTEM_CHECKED)) << other;
    }
  }
}

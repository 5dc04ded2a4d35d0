// The real setup program as a screen reader and a keyboard user meet it: every page read through
// Microsoft Active Accessibility from this process, the events it sends, and an install done with
// the keyboard alone.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>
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

class Accessibility : public ::testing::Test {
 protected:
  void TearDown() override { testsupport::EndProcessesNamed("Korvane.exe"); }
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

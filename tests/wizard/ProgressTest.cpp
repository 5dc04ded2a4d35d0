// The progress timer and the completion message, in the form itself: this program creates the wizard's
// form and hands it its messages one kind at a time, so that the test decides whether the timer reaches
// 100 first or the extraction ends first.
#include <gtest/gtest.h>
#include <windows.h>
#include <functional>
#include <future>
#include <string>
#include "Ansi.h"
#include "Application.h"
#include "SetupDriver.h"
#include "TestSupport.h"
#include "InstallTestSupport.h"
#include "ThreadExportFile.h"
#include "UnitMain.h"

namespace {

const std::string kRepaired = "Nimbara\xD0\xDE\xB8\xB4\xB3\xC9\xB9\xA6\xA3\xA1";  // Nimbara修复成功！

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    appkit::Application.Initialize();
    appkit::Application.CreateForm(FormMain);
    form_ = FormMain;
    form_->TextBox2_path->SetText(appkit::AnsiToWide(testsupport::MakeTempDir("progress")));
    // As a repair: the form stays open after its message and starts nothing.
    form_->btnKSAZ->Tag = 1;
  }
  void TearDown() override {
    appkit::Application.Terminate();
    appkit::Application.Run();  // returns at once, releasing the form
  }

  // Hands the form the next message of this kind, waiting for it to come.
  bool Deliver(UINT message, DWORD timeoutMs = 60000) {
    for (const DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(1)) {
      MSG msg;
      if (PeekMessageA(&msg, form_->Handle(), message, message, PM_REMOVE)) {
        DispatchMessageA(&msg);
        return true;
      }
    }
    return false;
  }
  // Waits until the worker has posted its completion, leaving it in the queue.
  bool CompletionWaiting(DWORD timeoutMs = 60000) {
    MSG msg;
    for (const DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(10))
      if (PeekMessageA(&msg, form_->Handle(), WM_EXPORT_DONE, WM_EXPORT_DONE, PM_NOREMOVE)) return true;
    return false;
  }
  // Delivers the completion; its message box is answered on another thread.
  testsupport::MessageBoxSeen Complete() {
    auto box = std::async(std::launch::async, [] { return testsupport::AnswerMessageBoxOf(GetCurrentProcessId()); });
    EXPECT_TRUE(Deliver(WM_EXPORT_DONE));
    return box.get();
  }
  // Runs fn; true when a message box came up meanwhile or within 3 seconds of the start (it is
  // answered on another thread, so a handler showing one still returns).
  bool BoxShownDuring(const std::function<void()>& fn) {
    auto box = std::async(std::launch::async, [] {
      const HWND shown = testsupport::FindProcessWindow(GetCurrentProcessId(), "#32770", 3000);
      if (shown) SendDlgItemMessageA(shown, IDOK, BM_CLICK, 0, 0);
      return shown != nullptr;
    });
    fn();
    return box.get();
  }
  // Every timer tick that comes within the time.
  void DeliverTicksFor(DWORD ms) {
    for (const DWORD start = GetTickCount(); GetTickCount() - start < ms;) Deliver(WM_TIMER, 10);
  }

  TFormMain* form_ = nullptr;
};

}  // namespace

TEST_F(Progress, ExtractionEndingFirstFillsTheBarAndStopsTheTimer) {
  form_->btnKSAZClick();
  while (form_->ProgressCount < 30) ASSERT_TRUE(Deliver(WM_TIMER));
  EXPECT_EQ(form_->ProgressBar1->Value(), 30);
  EXPECT_TRUE(form_->Timer1->Enabled());
  EXPECT_FALSE(form_->btnOver->Enabled());

  EXPECT_EQ(Complete().Text, kRepaired);
  EXPECT_EQ(form_->ProgressBar1->Value(), 100);
  EXPECT_FALSE(form_->Timer1->Enabled());
  EXPECT_TRUE(form_->btnOver->Enabled());
  DeliverTicksFor(300);
  EXPECT_EQ(form_->ProgressCount, 30);
}

TEST_F(Progress, TimerReachingFullFirstWaitsForCompletion) {
  form_->btnKSAZClick();
  while (form_->Timer1->Enabled()) ASSERT_TRUE(Deliver(WM_TIMER));
  EXPECT_EQ(form_->ProgressCount, 100);
  EXPECT_EQ(form_->ProgressBar1->Value(), 100);

  ASSERT_TRUE(CompletionWaiting());
  DeliverTicksFor(300);
  EXPECT_EQ(form_->ProgressCount, 100);
  EXPECT_FALSE(form_->btnOver->Enabled());

  EXPECT_EQ(Complete().Text, kRepaired);
  EXPECT_TRUE(form_->btnOver->Enabled());
  EXPECT_EQ(form_->ProgressBar1->Value(), 100);
}

// The worker's messages reaching the form before its worker has stored an outcome (sent at once after
// the start; the extraction takes a few hundred milliseconds): the form does nothing with them. The
// worker's own report then completes as usual, once.
TEST_F(Progress, ReportsBeforeTheWorkerStoredItsOutcomeAreIgnored) {
  form_->btnKSAZClick();
  EXPECT_FALSE(BoxShownDuring([this] {
    for (const LPARAM value : {LPARAM{0}, LPARAM{1}, LPARAM{0x12345679}}) {
      SendMessageA(form_->Handle(), WM_EXPORT_DONE, 0, value);
      SendMessageA(form_->Handle(), WM_EXPORT_FAILED, 0, value);
    }
  }));
  EXPECT_FALSE(form_->btnOver->Enabled());
  EXPECT_TRUE(form_->Timer1->Enabled());
  EXPECT_LT(form_->ProgressBar1->Value(), 100);

  EXPECT_EQ(Complete().Text, kRepaired);
  EXPECT_TRUE(form_->btnOver->Enabled());
  // The worker's own report once more: no second message.
  ASSERT_TRUE(PostMessageA(form_->Handle(), WM_EXPORT_DONE, 0, 1));
  EXPECT_FALSE(BoxShownDuring([this] { EXPECT_TRUE(Deliver(WM_EXPORT_DONE)); }));
}

// The window closed during the extraction (at once after the start): when the form is gone, every
// payload file in the folder is whole, no temporary file is there, and no file is started after.
TEST_F(Progress, ClosingDuringTheExtractionStopsItBetweenTwoFiles) {
  form_->btnKSAZClick();
  const std::string folder = form_->InstallDir;
  appkit::Application.Terminate();
  appkit::Application.Run();  // returns at once, releasing the form as when its window closes
  const auto listing = [&folder] {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const appkit::FindHandle find(FindFirstFileA((folder + "*").c_str(), &found));
    for (BOOL more = static_cast<bool>(find); more; more = FindNextFileA(find.get(), &found))
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    return names;
  };
  const std::vector<std::string> written = listing();
  ASSERT_LT(written.size(), std::size(layout::PayloadEntries)) << "every file written: the close did not stop the extraction";
  for (const std::string& name : written) {
    std::size_t entry = 0;
    while (entry < std::size(layout::PayloadEntries) && name != layout::PayloadEntries[entry].FileName) ++entry;
    ASSERT_LT(entry, std::size(layout::PayloadEntries)) << "left in the folder: " << name;
    EXPECT_TRUE(testsupport::ReadFileBytes(folder + name) ==
                testsupport::ReadFileBytes(installtest::PayloadInputs()[entry]))
        << name << " is not whole";
  }
  Sleep(2000);
  EXPECT_EQ(listing(), written) << "the extraction went on after the window closed";
}

// The maintenance page's "下一步" with "修复软件" selected: the repair flag is set, the button's caption
// becomes "完成", the progress page shows, and the repair ends with its own message.
TEST_F(Progress, RepairFromTheMaintenancePage) {
  form_->btnKSAZ->Tag = 0;
  form_->ShowPage(*form_->Layout4, *form_->Rectangle1);
  form_->RadioButton2->SetIsChecked(true);
  form_->Button3Click();
  EXPECT_EQ(form_->btnKSAZ->Tag, 1);
  EXPECT_EQ(form_->Button3->Text(), "\xCD\xEA\xB3\xC9");  // 完成
  EXPECT_TRUE(form_->Layout3->Visible());
  EXPECT_FALSE(form_->Layout4->Visible());
  EXPECT_EQ(Complete().Text, kRepaired);
  EXPECT_TRUE(form_->btnOver->Enabled());
}

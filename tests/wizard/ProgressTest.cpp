// The progress timer and the completion message, in the form itself: this program creates the wizard's
// form and hands it its messages one kind at a time, so that the test decides whether the timer reaches
// 100 first or the extraction ends first.
#include <gtest/gtest.h>
#include <windows.h>
#include <future>
#include <string>
#include "Ansi.h"
#include "Application.h"
#include "SetupDriver.h"
#include "TestSupport.h"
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

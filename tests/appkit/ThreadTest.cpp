// The self-owning thread: the body runs on its own thread, an error leaving it is caught and kept,
// and the object deletes itself when the body ends.
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include "Owned.h"
#include "Thread.h"

namespace {

// Tells the test, from its destructor, on which thread its body ran and what error it kept.
class Probe final : public appkit::Thread {
 public:
  struct Report {
    appkit::KernelHandle Deleted{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    DWORD BodyThread = 0;
    std::string Kept = "(not deleted)";
  };

  Probe(Report* report, const char* error) : report_(report), error_(error) { Start(); }

 private:
  ~Probe() override {
    report_->Kept = "none";
    if (std::exception_ptr kept = FatalException()) {
      try {
        std::rethrow_exception(kept);
      } catch (const std::exception& e) {
        report_->Kept = e.what();
      }
    }
    SetEvent(report_->Deleted.get());
  }

  void Execute() override {
    report_->BodyThread = GetCurrentThreadId();
    if (error_) throw std::runtime_error(error_);
  }

  Report* report_;
  const char* error_;
};

TEST(Thread, BodyRunsOnItsOwnThreadAndTheObjectDeletesItselfKeepingTheError) {
  struct Case {
    const char* Error;
    std::string Kept;
  } cases[] = {{nullptr, "none"}, {"body failed", "body failed"}};
  for (const Case& c : cases) {
    Probe::Report report;
    new Probe(&report, c.Error);
    ASSERT_EQ(WaitForSingleObject(report.Deleted.get(), 30000), WAIT_OBJECT_0);
    EXPECT_NE(report.BodyThread, 0u);
    EXPECT_NE(report.BodyThread, GetCurrentThreadId());
    EXPECT_EQ(report.Kept, c.Kept);
  }
}

}  // namespace

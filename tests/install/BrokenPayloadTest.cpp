// A program whose payload is broken at one entry (BROKEN_INDEX): the worker writes the entries before
// it, stops there, never posts done, and posts the failure naming that entry's file.
#include "InstallTestSupport.h"
#include "TestSupport.h"

namespace {

TEST(ExtractWorker, StopsAtTheBrokenEntryAndReportsIt) {
  std::string folder = testsupport::MakeTempDir("broken") + "\\";
  const std::size_t broken = BROKEN_INDEX;
  // The broken entry's old file is only ever replaced by a whole new one, so it must stay as it was.
  ASSERT_TRUE(testsupport::WriteFileBytes(folder + layout::PayloadEntries[broken].FileName, "old"));

  installtest::ExportWatcher watcher;
  watcher.Start(folder);
  const installtest::Outcome& outcome = watcher.Wait();

  EXPECT_EQ(outcome.Done, 0);
  EXPECT_EQ(outcome.Failed, 1);
  ASSERT_TRUE(watcher.Result().Stored());
  const std::optional<ExportFailure>& failure = watcher.Result().Failure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->FileName, folder + layout::PayloadEntries[broken].FileName);
  EXPECT_EQ(failure->SystemError, static_cast<DWORD>(BROKEN_SYSTEM_ERROR));
  EXPECT_EQ(failure->ZlibError, BROKEN_ZLIB_ERROR);
  for (std::size_t i = 0; i < std::size(layout::PayloadEntries); ++i) {
    std::string file = folder + layout::PayloadEntries[i].FileName;
    SCOPED_TRACE(file);
    if (i < broken)
      EXPECT_TRUE(testsupport::ReadFileBytes(file) == testsupport::ReadFileBytes(installtest::PayloadInputs()[i]));
    else if (i == broken)
      EXPECT_EQ(testsupport::ReadFileBytes(file), "old");
    else
      EXPECT_FALSE(testsupport::FileExists(file));
  }
}

}  // namespace

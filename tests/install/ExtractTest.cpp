// The extraction worker writing the payload into real folders of the prefix, and reporting to a real
// window through its message loop.
#include <zlib.h>
#include "InstallTestSupport.h"
#include "Owned.h"
#include "TestSupport.h"

namespace {

using installtest::ExportWatcher;
using installtest::PayloadInputs;

std::string Target(const std::string& folder, std::size_t entry) {
  return folder + layout::PayloadEntries[entry].FileName;
}

int CountFiles(const std::string& folder) {
  WIN32_FIND_DATAA data;
  appkit::FindHandle find(FindFirstFileA((folder + "*").c_str(), &data));
  int count = 0;
  if (find) {
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (FindNextFileA(find.get(), &data));
  }
  return count;
}

TEST(ExtractWorker, WritesTheFiveFilesThenPostsDoneOnce) {
  std::string folder = testsupport::MakeTempDir("extract") + "\\";
  ExportWatcher watcher;
  watcher.Start(folder);
  const installtest::Outcome& outcome = watcher.Wait();

  EXPECT_EQ(outcome.Done, 1);
  EXPECT_EQ(outcome.Failed, 0);
  EXPECT_EQ(outcome.WParam, 0u);
  EXPECT_EQ(outcome.LParam, 1);
  ASSERT_TRUE(watcher.Result().Stored());
  EXPECT_FALSE(watcher.Result().Failure());
  EXPECT_TRUE(watcher.Result().Skipped().empty());
  for (std::size_t i = 0; i < std::size(layout::PayloadEntries); ++i) {
    SCOPED_TRACE(Target(folder, i));
    bool read = false;
    std::string written = testsupport::ReadFileBytes(Target(folder, i), &read);
    ASSERT_TRUE(read);
    EXPECT_TRUE(written == testsupport::ReadFileBytes(PayloadInputs()[i])) << written.size() << " bytes";
  }
  EXPECT_EQ(testsupport::ReadFileBytes(folder + layout::WebLinkFile), installtest::ExpectedWebLink());
  EXPECT_EQ(CountFiles(folder), 5);
}

// A repair over an existing installation: deletable files are replaced in full, a file in use, a
// read-only one and one that is open and so cannot be moved over are left as they are and noted with
// the system's reason, no temporary file stays, and completion is reported as usual.
TEST(ExtractWorker, ReplacesDeletableFilesAndSkipsOnesThatCannotBeDeleted) {
  std::string folder = testsupport::MakeTempDir("repair") + "\\";
  const std::string old(100000, 'o');  // longer than every entry: a partial overwrite would show
  for (std::size_t i = 0; i < 4; ++i) ASSERT_TRUE(testsupport::WriteFileBytes(Target(folder, i), old));
  // Korvane.exe is in use (open without sharing), uninstall.ico is read-only, ie.ico is open but may be
  // deleted, Korvane.ico is none of these.
  appkit::FileHandle inUse(
      CreateFileA(Target(folder, 0).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(inUse);
  ASSERT_TRUE(SetFileAttributesA(Target(folder, 2).c_str(), FILE_ATTRIBUTE_READONLY));
  appkit::FileHandle open(CreateFileA(Target(folder, 3).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(open);

  ExportWatcher watcher;
  watcher.Start(folder);
  const installtest::Outcome& outcome = watcher.Wait();
  inUse.reset();
  open.reset();
  SetFileAttributesA(Target(folder, 2).c_str(), FILE_ATTRIBUTE_NORMAL);

  EXPECT_EQ(outcome.Done, 1);
  EXPECT_EQ(outcome.Failed, 0);
  ASSERT_TRUE(watcher.Result().Stored());
  EXPECT_FALSE(watcher.Result().Failure());
  const std::vector<SkippedFile>& skipped = watcher.Result().Skipped();
  ASSERT_EQ(skipped.size(), 3u);
  const std::size_t skippedEntries[] = {0, 2, 3};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(skipped[i].FileName, Target(folder, skippedEntries[i]));
    EXPECT_NE(skipped[i].Reason, static_cast<DWORD>(ERROR_SUCCESS)) << skipped[i].FileName;
  }
  EXPECT_EQ(skipped[0].Reason, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(skipped[1].Reason, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // For the window: kind and file, then the system's own words for the reason.
  EXPECT_EQ(DescribeSkippedFile(skipped[0]), "\xCE\xC4\xBC\xFE " + Target(folder, 0) + "\n" +  // 文件
                                                 appkit::SysErrorMessage(ERROR_SHARING_VIOLATION));
  const bool keptOld[] = {true, false, true, true, false};
  for (std::size_t i = 0; i < std::size(layout::PayloadEntries); ++i) {
    SCOPED_TRACE(Target(folder, i));
    std::string expected = keptOld[i] ? old : testsupport::ReadFileBytes(PayloadInputs()[i]);
    EXPECT_TRUE(testsupport::ReadFileBytes(Target(folder, i)) == expected);
  }
  EXPECT_EQ(CountFiles(folder), 5);
}

TEST(ExtractWorker, MissingFolderReportsTheFirstFileAndWritesNothing) {
  std::string folder = testsupport::MakeTempDir("missing") + "\\not there\\";
  ExportWatcher watcher;
  watcher.Start(folder);
  const installtest::Outcome& outcome = watcher.Wait();

  EXPECT_EQ(outcome.Done, 0);
  EXPECT_EQ(outcome.Failed, 1);
  EXPECT_EQ(outcome.WParam, 0u);
  EXPECT_EQ(outcome.LParam, 0);  // no pointer: the failure is in the shared result
  ASSERT_TRUE(watcher.Result().Stored());
  ASSERT_TRUE(watcher.Result().Failure());
  const ExportFailure& failure = *watcher.Result().Failure();
  EXPECT_EQ(failure.FileName, folder + layout::AppExe);
  EXPECT_EQ(failure.SystemError, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(failure.ZlibError, Z_OK);
  EXPECT_FALSE(testsupport::IsFolder(folder));

  // For the window: the file, then the system's own words for the error.
  std::string text = DescribeExportFailure(failure);
  EXPECT_EQ(text, failure.FileName + "\r\n" + appkit::SysErrorMessage(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(text.find("error "), std::string::npos) << "the system has a text for this code: " << text;
}

// The window going during the extraction (at once after the start: the whole extraction takes a few
// hundred milliseconds): once Abandon returns, each payload file is absent or whole, no temporary file
// is there, nothing more is written, and the worker stores and posts nothing.
TEST(ExtractWorker, AbandonedWorkerLeavesWholeFilesOnlyAndStops) {
  std::string folder = testsupport::MakeTempDir("abandon") + "\\";
  ExportWatcher watcher;
  watcher.Start(folder);
  watcher.Result().Abandon();
  const int written = CountFiles(folder);
  for (std::size_t i = 0; i < std::size(layout::PayloadEntries); ++i) {
    bool read = false;
    const std::string got = testsupport::ReadFileBytes(Target(folder, i), &read);
    if (read) {
      EXPECT_TRUE(got == testsupport::ReadFileBytes(PayloadInputs()[i])) << Target(folder, i);
    }
  }
  ASSERT_LT(written, 5) << "the worker was through before the abandon: nothing was shown";
  const installtest::Outcome& outcome = watcher.Wait(2000);
  EXPECT_EQ(outcome.Done + outcome.Failed, 0);
  EXPECT_FALSE(watcher.Result().Stored());
  EXPECT_EQ(CountFiles(folder), written) << "a file was started after the abandon";
}

TEST(ExportResourceToFile, InflatedSizeAnExactMultipleOf4096IsWrittenExactly) {
  std::string file = testsupport::MakeTempDir("exact") + "\\exact.bin";
  ExportResourceToFile("Exact8192", "exefile", file);
  std::string input = testsupport::ReadFileBytes(TEST_ENTRY_DIR "\\exact8192.bin");
  ASSERT_EQ(input.size(), 8192u);
  EXPECT_TRUE(testsupport::ReadFileBytes(file) == input);
}

// An entry that cannot be written raises; the old file stays as it was and no temporary file is left.
TEST(ExportResourceToFile, BadEntriesRaiseAndKeepTheOldFile) {
  struct Case {
    const char* ResName;
    int ZlibError;
    DWORD SystemError;
  } cases[] = {
      {"NotZlib", Z_DATA_ERROR, 0},
      {"BadChecksum", Z_DATA_ERROR, 0},
      {"Truncated", Z_DATA_ERROR, 0},
      {"NoSuchEntry", Z_OK, ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  std::string folder = testsupport::MakeTempDir("bad") + "\\";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ResName);
    std::string file = folder + c.ResName + ".bin";
    ASSERT_TRUE(testsupport::WriteFileBytes(file, "old content"));
    int zlibError = Z_OK;
    DWORD systemError = 0;
    try {
      ExportResourceToFile(c.ResName, "exefile", file);
      ADD_FAILURE() << "no error";
    } catch (const InflateError& error) {
      zlibError = error.Code();
    } catch (const appkit::SystemError& error) {
      systemError = error.Code();
    }
    EXPECT_EQ(zlibError, c.ZlibError);
    EXPECT_EQ(systemError, c.SystemError);
    EXPECT_EQ(testsupport::ReadFileBytes(file), "old content");
  }
  EXPECT_EQ(CountFiles(folder), static_cast<int>(std::size(cases)));
}

TEST(ExportResourceToFile, TargetThatIsAFolderRaisesAndStays) {
  std::string folder = testsupport::MakeTempDir("dir") + "\\";
  std::string target = folder + layout::WebLinkFile;
  ASSERT_TRUE(CreateDirectoryA(target.c_str(), nullptr));
  EXPECT_THROW(ExportResourceToFile("web", "exefile", target), appkit::SystemError);
  EXPECT_TRUE(testsupport::IsFolder(target));
  EXPECT_EQ(CountFiles(folder), 0);
}

TEST(DescribeExportFailure, DamagedDataNamesZlibsError) {
  ExportFailure failure{"C:\\x\\ie.ico", 0, Z_DATA_ERROR};
  std::string text = DescribeExportFailure(failure);
  EXPECT_EQ(text.rfind("C:\\x\\ie.ico\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("data error"), std::string::npos) << text;
}

}  // namespace

// Files put in place whole: the old file stays until the new one is complete, a file that cannot be
// deleted is left as it is, and no temporary file outlives the writer, even a killed one.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "Owned.h"
#include "StagedFile.h"
#include "TestSupport.h"

namespace {

// Collects the names of plain files directly inside folder. Directory entries, including "." and
// "..", are skipped, and a folder that cannot be listed gives an empty list.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA data;
  appkit::FindHandle find(FindFirstFileA((folder + "\\*").c_str(), &data));
  if (find) {
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (FindNextFileA(find.get(), &data));
  }
  return names;
}

TEST(StagedFile, WriterKilledBeforeTheMoveLeavesTheOldFileAndNoTemporaryOne) {
  const std::string folder = testsupport::MakeTempDir("killed");
  const std::string target = folder + "\\Korvane.exe";
  ASSERT_TRUE(testsupport::WriteFileBytes(target, "old"));

  // The process id in the event name keeps concurrent runs of this test from signalling each
  // other's writer. The event is manual-reset and starts unsignalled.
  const std::string event = "nimbara_staged_written_" + std::to_string(GetCurrentProcessId());
  const appkit::KernelHandle written(CreateEventA(nullptr, TRUE, FALSE, event.c_str()));
  const std::string exe = testsupport::BuildDir() + "\\tests\\staged_writer.exe";
  // Both paths are quoted so that spaces in them survive. The event name has none.
  std::string commandLine = "\"" + exe + "\" \"" + target + "\" " + event;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  const appkit::KernelHandle process(pi.hProcess), thread(pi.hThread);
  const HANDLE waits[] = {written.get(), process.get()};
  // The writer's process handle is in the wait too, so a writer that exits early fails the test at
  // once instead of after 60 seconds. The event is listed first, so WAIT_OBJECT_0 means it was
  // set.
  ASSERT_EQ(WaitForMultipleObjects(2, waits, FALSE, 60000), WAIT_OBJECT_0) << "the writer did not get to its pause";

  // Written beside the old file, which is still whole.
  EXPECT_EQ(FilesIn(folder).size(), 2u);
  EXPECT_EQ(testsupport::ReadFileBytes(target), "old");

  // The writer is killed while paused, so none of its cleanup code runs. The checks below
  // therefore show that the temporary file's removal does not rest on the writer finishing.
  ASSERT_TRUE(TerminateProcess(process.get(), 9));
  // Waits until the process is really gone, so its open files are closed before the folder is
  // listed.
  ASSERT_EQ(WaitForSingleObject(process.get(), 30000), WAIT_OBJECT_0);
  EXPECT_EQ(testsupport::ReadFileBytes(target), "old");
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Korvane.exe"});
}

// The file at the final name as each case leaves it while the copy is put in place.
enum class Hold { Nothing, Absent, InUse, ReadOnly, OpenButDeletable };

// Each case prepares the target, copies the source over it, then deletes the target, so every case
// starts from a folder holding only source.bin.
TEST(CopyFileStaged, ReplacesTheFileWholeOrSkipsOneThatCannotBeDeleted) {
  const struct Case {
    const char* name;
    Hold hold;
    std::optional<DWORD> skipped;  // the reason given back; none: written
  } cases[] = {
      {"absent", Hold::Absent, std::nullopt},
      {"replaced", Hold::Nothing, std::nullopt},
      {"in use, not to be deleted", Hold::InUse, ERROR_SHARING_VIOLATION},
      {"read-only", Hold::ReadOnly, ERROR_ACCESS_DENIED},
      // Deletable, but a file that is open cannot be moved over.
      {"open, deletable", Hold::OpenButDeletable, ERROR_ACCESS_DENIED},
  };
  const std::string folder = testsupport::MakeTempDir("copy");
  const std::string source = folder + "\\source.bin";
  std::string content(300000, '\0');
  // Byte i is (i * 7) mod 256, for example i = 37 gives 259, stored as 3. The pattern shifts along
  // the file, so a misplaced block would not match.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  ASSERT_TRUE(testsupport::WriteFileBytes(source, content));
  const std::string old(500000, 'o');  // longer than the new content: a partial overwrite would show

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = folder + "\\target.bin";
    if (c.hold != Hold::Absent) {
      ASSERT_TRUE(testsupport::WriteFileBytes(target, old));
    }
    appkit::FileHandle held;
    if (c.hold == Hold::InUse || c.hold == Hold::OpenButDeletable) {
      // Sharing only reading makes deletion fail with a sharing violation. Adding
      // FILE_SHARE_DELETE allows deletion while the handle stays open.
      const DWORD share = FILE_SHARE_READ | (c.hold == Hold::OpenButDeletable ? FILE_SHARE_DELETE : 0);
      held.reset(CreateFileA(target.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr));
      ASSERT_TRUE(held);
    }
    if (c.hold == Hold::ReadOnly) {
      ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    }

    // CopyFileStaged returns no value when the copy is in place, or the error code when it left
    // the target alone.
    EXPECT_EQ(CopyFileStaged(source, target), c.skipped);

    // The handle is closed before reading and deleting, so it cannot block the cleanup.
    held.reset();
    EXPECT_TRUE(testsupport::ReadFileBytes(target) == (c.skipped ? old : content));
    // The two files are source.bin and target.bin.
    EXPECT_EQ(FilesIn(folder).size(), 2u) << "a temporary file was left behind";
    // Read-only is cleared first, or DeleteFileA would refuse the file.
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(target.c_str());
  }
}

// Unlike a skip, these errors throw appkit::SystemError carrying the system error code.
TEST(CopyFileStaged, FailuresRaiseAndLeaveTheOldFile) {
  const std::string folder = testsupport::MakeTempDir("fail");
  const std::string target = folder + "\\target.bin";
  ASSERT_TRUE(testsupport::WriteFileBytes(target, "old"));
  const struct Case {
    std::string source, target;
    DWORD code;
  } cases[] = {
      {folder + "\\no such file", target, ERROR_FILE_NOT_FOUND},
      {target, folder + "\\no folder\\copy.bin", ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + " -> " + c.target);
    try {
      CopyFileStaged(c.source, c.target);
      ADD_FAILURE() << "no error";
    } catch (const appkit::SystemError& error) {
      EXPECT_EQ(error.Code(), c.code);
    }
  }
  EXPECT_EQ(testsupport::ReadFileBytes(target), "old");
  // After either failure, nothing besides the original target is left in the folder.
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"target.bin"});
}

}  // namespace

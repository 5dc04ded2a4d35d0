// Folder-tree removal on the prefix's file system.
#include <gtest/gtest.h>

#include <windows.h>
#include <winioctl.h>

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "DirTree.h"
#include "Owned.h"
#include "TestSupport.h"

namespace {

using testsupport::IsFolder;
using testsupport::FileExists;

// Entries ending in "\" are folders, the rest files; parents come before their children.
void MakeTree(const std::string& root, std::initializer_list<std::string> entries) {
  for (const std::string& e : entries) {
    std::string path = root + "\\" + e;
    if (e.back() == '\\')
      ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
    else
      ASSERT_TRUE(testsupport::WriteFileBytes(path, "data")) << path;
  }
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class DirTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE((base_ = testsupport::MakeTempDir("dirtree")).empty()); }
  std::string base_;
};

TEST_F(DirTreeTest, RemovesAWholeTreeGivenWithOrWithoutTrailingBackslash) {
  struct Case {
    const char* name;
    bool trailingBackslash;
  };
  const Case cases[] = {
      {"plain", false},
      {"plain2", true},
      {"\x81\x5C", false},  // 乗: its second byte is the byte of "\"
      {"\x82\x5C", true},   // 俓
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = base_ + "\\" + c.name;
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
    MakeTree(dir, {"a.txt", "noext", "sub\\", "sub\\b.dat", "sub\\deeper\\", "sub\\deeper\\c", "empty\\",
                   "hidden.txt", "system.sys", "hiddendir\\", "hiddendir\\x"});
    SetFileAttributesA((dir + "\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA((dir + "\\system.sys").c_str(), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA((dir + "\\hiddendir").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);

    EXPECT_TRUE(DeleteDirTree(c.trailingBackslash ? dir + "\\" : dir));
    EXPECT_FALSE(Exists(dir));
  }
  EXPECT_TRUE(IsFolder(base_));
}

TEST_F(DirTreeTest, ReadOnlyFileKeepsItselfAndEveryFolderAboveIt) {
  std::string dir = base_ + "\\Nimbara";
  ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
  MakeTree(dir, {"a\\", "a\\b\\", "a\\b\\locked.txt", "a\\b\\other.txt", "a\\side\\", "a\\side\\s.txt",
                 "a\\f.txt", "z\\", "z\\y.txt", "top.txt"});
  ASSERT_TRUE(SetFileAttributesA((dir + "\\a\\b\\locked.txt").c_str(), FILE_ATTRIBUTE_READONLY));

  EXPECT_FALSE(DeleteDirTree(dir));

  for (const char* kept : {"", "\\a", "\\a\\b"}) EXPECT_TRUE(IsFolder(dir + kept)) << kept;
  EXPECT_TRUE(FileExists(dir + "\\a\\b\\locked.txt"));
  EXPECT_EQ(GetFileAttributesA((dir + "\\a\\b\\locked.txt").c_str()) & FILE_ATTRIBUTE_READONLY,
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  for (const char* gone : {"\\a\\b\\other.txt", "\\a\\side", "\\a\\f.txt", "\\z", "\\top.txt"})
    EXPECT_FALSE(Exists(dir + gone)) << gone;
}

TEST_F(DirTreeTest, RemovesDeepNesting) {
  std::string dir = base_ + "\\d";
  std::string path = dir;
  ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
  // As deep as an ANSI path allows.
  while (path.size() + 2 + 6 < MAX_PATH) {
    ASSERT_TRUE(testsupport::WriteFileBytes(path + "\\f", "x"));
    path += "\\n";
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path;
  }
  ASSERT_TRUE(testsupport::WriteFileBytes(path + "\\f", "x"));

  EXPECT_TRUE(DeleteDirTree(dir));
  EXPECT_FALSE(Exists(dir));
}

TEST_F(DirTreeTest, MissingFolderIsAlreadyGone) {
  EXPECT_TRUE(DeleteDirTree(base_ + "\\missing"));
  EXPECT_TRUE(DeleteDirTree(base_ + "\\missing\\deeper\\"));
  EXPECT_TRUE(IsFolder(base_));
}

TEST_F(DirTreeTest, EmptyPathIsNotTheRootOfTheCurrentDrive) {
  ASSERT_TRUE(SetCurrentDirectoryA(base_.c_str()));
  const std::string probe = "\\nimbara_dirtree_probe.txt";  // in the root of the current drive
  ASSERT_TRUE(testsupport::WriteFileBytes(probe, "keep"));
  testsupport::WriteFileBytes(base_ + "\\f.txt", "keep");

  EXPECT_FALSE(DeleteDirTree(""));
  EXPECT_TRUE(FileExists(probe));
  EXPECT_TRUE(FileExists(base_ + "\\f.txt"));
  DeleteFileA(probe.c_str());
}

TEST_F(DirTreeTest, FileThatIsNotAFolderStays) {
  std::string file = base_ + "\\plain.txt";
  ASSERT_TRUE(testsupport::WriteFileBytes(file, "x"));
  EXPECT_FALSE(DeleteDirTree(file));
  EXPECT_TRUE(FileExists(file));
}

bool IsFolderLink(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Folder links. Each maker answers whether the link is there (Wine 8 reports success for a symbolic
// link it does not make).
bool MakeSymbolicLink(const std::string& link, const std::string& target) {
  return CreateSymbolicLinkA(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) && IsFolderLink(link);
}

bool MakeJunction(const std::string& link, const std::string& target) {
  if (!CreateDirectoryA(link.c_str(), nullptr)) return false;
  // The mount-point layout of a reparse buffer: substitute name, then print name, each zero-ended.
  std::wstring substitute = L"\\??\\" + std::wstring(target.begin(), target.end());
  std::wstring print(target.begin(), target.end());
  std::wstring names = substitute + L'\0' + print + L'\0';
  struct MountPointBuffer {
    DWORD ReparseTag;
    WORD ReparseDataLength;
    WORD Reserved;
    WORD SubstituteNameOffset;
    WORD SubstituteNameLength;
    WORD PrintNameOffset;
    WORD PrintNameLength;
    WCHAR PathBuffer[MAX_PATH * 2];
  } buffer{};
  buffer.ReparseTag = IO_REPARSE_TAG_MOUNT_POINT;
  buffer.SubstituteNameOffset = 0;
  buffer.SubstituteNameLength = static_cast<WORD>(substitute.size() * sizeof(WCHAR));
  buffer.PrintNameOffset = static_cast<WORD>((substitute.size() + 1) * sizeof(WCHAR));
  buffer.PrintNameLength = static_cast<WORD>(print.size() * sizeof(WCHAR));
  names.copy(buffer.PathBuffer, names.size());
  buffer.ReparseDataLength = static_cast<WORD>(8 + names.size() * sizeof(WCHAR));
  const DWORD total = offsetof(MountPointBuffer, SubstituteNameOffset) + buffer.ReparseDataLength;

  appkit::FileHandle dir(CreateFileA(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  DWORD returned = 0;
  bool made = dir && DeviceIoControl(dir.get(), FSCTL_SET_REPARSE_POINT, &buffer, total, nullptr, 0, &returned, nullptr);
  dir.reset();
  if (made && IsFolderLink(link)) return true;
  RemoveDirectoryA(link.c_str());
  return false;
}

TEST_F(DirTreeTest, FolderLinkInsideTheTreeGoesButItsTargetSurvives) {
  struct Case {
    const char* kind;
    bool (*make)(const std::string& link, const std::string& target);
  };
  const Case cases[] = {{"symbolic link", MakeSymbolicLink}, {"junction", MakeJunction}};
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::string target = base_ + "\\target_" + c.kind[0];
    std::string dir = base_ + "\\tree_" + c.kind[0];
    ASSERT_TRUE(CreateDirectoryA(target.c_str(), nullptr));
    MakeTree(target, {"precious.txt", "inner\\", "inner\\more.txt"});
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
    MakeTree(dir, {"a.txt", "sub\\"});
    if (!c.make(dir + "\\sub\\link", target)) {
      std::printf("cannot make a %s here\n", c.kind);
      continue;
    }
    ++made;
    ASSERT_TRUE(FileExists(dir + "\\sub\\link\\precious.txt"));

    EXPECT_TRUE(DeleteDirTree(dir));
    EXPECT_FALSE(Exists(dir));
    EXPECT_TRUE(FileExists(target + "\\precious.txt"));
    EXPECT_TRUE(FileExists(target + "\\inner\\more.txt"));
  }
  if (made == 0) GTEST_SKIP() << "this system makes neither symbolic links nor junctions to folders";
}

// Prepared by the test set-up on the host side, where a folder link can be made.
TEST_F(DirTreeTest, HostFolderLinkIsNeverEntered) {
  const std::string fixture = testsupport::BuildDir() + "\\tests\\winsvc-links";
  if (!IsFolder(fixture + "\\tree")) GTEST_SKIP() << "no prepared link tree at " << fixture;
  const std::string tree = fixture + "\\tree", target = fixture + "\\target";
  ASSERT_TRUE(IsFolderLink(tree + "\\sub\\link"));
  ASSERT_TRUE(FileExists(tree + "\\sub\\link\\precious.txt"));

  bool gone = DeleteDirTree(tree);
  EXPECT_EQ(gone, !Exists(tree));
  EXPECT_FALSE(Exists(tree + "\\a.txt"));
  EXPECT_TRUE(FileExists(target + "\\precious.txt"));
  EXPECT_TRUE(FileExists(target + "\\inner\\more.txt"));
  // Windows removes a link with RemoveDirectoryA; Wine 8 refuses to for a host link, so there the link
  // and the folders above it stay, and the result says so.
  if (!gone) std::printf("the link was not removed: %s\n", Exists(tree + "\\sub\\link") ? "still there" : "?");
}

}  // namespace

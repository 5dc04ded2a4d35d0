// Folder-tree removal on the prefix's file system.
#include <gtest/gtest.h>

#include <windows.h>
#include <winioctl.h>

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>

#include "Ansi.h"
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


// Names the ANSI code page cannot hold are taken as the file system spells them.
TEST_F(DirTreeTest, EntriesNamedOutsideTheCodePageGoToo) {
  const std::string dir = base_ + "\\named";
  const std::wstring wide = appkit::AnsiToWide(dir);
  ASSERT_TRUE(CreateDirectoryW(wide.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW((wide + L"\\\xD55C\xAE00").c_str(), nullptr));  // 한글
  for (const std::wstring file : {L"\\\xD55C\xAE00\\x", L"\\\xAC00.txt", L"\\ok.txt"}) {
    appkit::FileHandle made(CreateFileW((wide + file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(made);
  }
  EXPECT_TRUE(DeleteDirTree(dir));
  EXPECT_FALSE(Exists(dir));
}

// --- Links. Wine 8 makes none itself (CreateSymbolicLink reports success and makes nothing, setting a
// junction's reparse data is not supported), so there a link is made by the host's "ln -s", which Wine
// starts for a Windows path that names a Unix program. Wine shows a host link to a folder as a
// directory reparse point, one to a file as a plain file.

// The host's path for a Windows path, where Wine runs this program; empty elsewhere.
std::string HostPath(const std::string& path) {
  using Convert = char*(CDECL*)(LPCWSTR);
  static const auto convert = reinterpret_cast<Convert>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  char* host = convert ? convert(appkit::AnsiToWide(path).c_str()) : nullptr;
  if (!host) return {};
  std::string result(host);
  HeapFree(GetProcessHeap(), 0, host);
  return result;
}

// Starts a shell script on the host. Wine hands back no handle to wait on: the caller watches for
// what the script does.
bool StartOnHost(const std::string& script) {
  std::string command = "sh -c \"" + script + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA("Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

bool WaitFor(const std::string& path, DWORD timeoutMs = 20000) {
  for (const DWORD start = GetTickCount(); !Exists(path); Sleep(50))
    if (GetTickCount() - start > timeoutMs) return false;
  return true;
}

bool IsLink(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A symbolic link: the system's own where it makes one, else the host's.
bool MakeSymbolicLink(const std::string& link, const std::string& target, bool folder) {
  if (CreateSymbolicLinkA(link.c_str(), target.c_str(), folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) && IsLink(link))
    return true;
  const std::string hostLink = HostPath(link), hostTarget = HostPath(target);
  return !hostLink.empty() && StartOnHost("ln -s '" + hostTarget + "' '" + hostLink + "'") && WaitFor(link);
}

bool MakeFolderSymlink(const std::string& link, const std::string& target) {
  return MakeSymbolicLink(link, target, true);
}

bool MakeFileSymlink(const std::string& link, const std::string& target) {
  return MakeSymbolicLink(link, target + "\\precious.txt", false);
}

bool MakeJunction(const std::string& link, const std::string& target) {
  if (!CreateDirectoryA(link.c_str(), nullptr)) return false;
  // The mount-point layout of a reparse buffer: substitute name, then print name, each zero-ended.
  const std::wstring print = appkit::AnsiToWide(target), substitute = L"\\??\\" + print;
  const std::wstring names = substitute + L'\0' + print + L'\0';
  struct MountPointBuffer {
    DWORD ReparseTag;
    WORD ReparseDataLength;
    WORD Reserved;
    WORD SubstituteNameOffset;
    WORD SubstituteNameLength;
    WORD PrintNameOffset;
    WORD PrintNameLength;
    WCHAR PathBuffer[MAX_PATH * 2];
  } buffer{IO_REPARSE_TAG_MOUNT_POINT,
           static_cast<WORD>(8 + names.size() * sizeof(WCHAR)),
           0,
           0,
           static_cast<WORD>(substitute.size() * sizeof(WCHAR)),
           static_cast<WORD>((substitute.size() + 1) * sizeof(WCHAR)),
           static_cast<WORD>(print.size() * sizeof(WCHAR)),
           {}};
  names.copy(buffer.PathBuffer, names.size());
  const DWORD total = offsetof(MountPointBuffer, SubstituteNameOffset) + buffer.ReparseDataLength;
  appkit::FileHandle dir(CreateFileA(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  DWORD returned = 0;
  const bool made =
      dir && DeviceIoControl(dir.get(), FSCTL_SET_REPARSE_POINT, &buffer, total, nullptr, 0, &returned, nullptr);
  dir.reset();
  if (made && IsLink(link)) return true;
  RemoveDirectoryA(link.c_str());
  return false;
}

// The folder a planted link points at, with content that must survive.
void MakeTarget(const std::string& target) {
  ASSERT_TRUE(CreateDirectoryA(target.c_str(), nullptr));
  MakeTree(target, {"precious.txt", "inner\\", "inner\\more.txt"});
}

void ExpectTargetWhole(const std::string& target) {
  EXPECT_EQ(testsupport::ReadFileBytes(target + "\\precious.txt"), "data");
  EXPECT_EQ(testsupport::ReadFileBytes(target + "\\inner\\more.txt"), "data");
}

// A link planted as the folder to remove, or anywhere inside it: the link goes as a link where the
// system can remove it, what it points at is never touched, and the result says whether the folder
// is gone.
TEST_F(DirTreeTest, LinksAreNeverEntered) {
  struct Case {
    const char* kind;
    bool (*make)(const std::string& link, const std::string& target);
    const char* link;  // inside the tree; empty: the tree itself is the link
  };
  const Case cases[] = {
      {"folder symlink as the tree", MakeFolderSymlink, ""},
      {"junction as the tree", MakeJunction, ""},
      {"folder symlink inside", MakeFolderSymlink, "\\sub\\link"},
      {"junction inside", MakeJunction, "\\sub\\link"},
      {"file symlink inside", MakeFileSymlink, "\\sub\\link.txt"},
  };
  int made = 0;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.kind);
    const std::string target = base_ + "\\target" + std::to_string(i), tree = base_ + "\\tree" + std::to_string(i);
    MakeTarget(target);
    if (*c.link) {
      ASSERT_TRUE(CreateDirectoryA(tree.c_str(), nullptr));
      MakeTree(tree, {"a.txt", "sub\\", "sub\\b.txt", "z\\", "z\\c.txt"});
    }
    if (!c.make(tree + c.link, target)) {
      std::printf("cannot make a %s here\n", c.kind);
      DeleteDirTree(tree);
      continue;
    }
    ++made;

    const bool gone = DeleteDirTree(tree);
    ExpectTargetWhole(target);
    EXPECT_EQ(gone, !Exists(tree));
    if (*c.link) {
      for (const char* removed : {"\\a.txt", "\\sub\\b.txt", "\\z"}) EXPECT_FALSE(Exists(tree + removed)) << removed;
    }
    if (!gone) std::printf("%s: the link was left in place\n", c.kind);
  }
  if (made == 0) GTEST_SKIP() << "no link can be made here";
}

// A folder inside the tree is swapped for a link to the target and back, over and over, while the tree
// is removed again and again: whenever the swap falls, nothing of the target goes.
TEST_F(DirTreeTest, FolderSwappedForALinkDuringTheWalkLeadsNowhere) {
  const std::string target = base_ + "\\target", tree = base_ + "\\tree";
  MakeTarget(target);
  const std::string host = HostPath(base_);
  if (host.empty()) GTEST_SKIP() << "the swapping is done by the host's shell under Wine";
  // Swaps for two minutes at most, so that it never outlives the test.
  const std::string script = "exec 2>/dev/null; cd '" + host + "' && touch started && end=$(($(date +%s) + 120)) && "
                             "while [ ! -e stop ] && [ $(date +%s) -lt $end ]; do "
                             "if mv -T tree/sub tree/.real 2>/dev/null; then "
                             "ln -s -T ../target tree/sub; sleep 0.01; rm -f tree/sub; "
                             "mv -T tree/.real tree/sub 2>/dev/null; fi; done; touch stopped";
  ASSERT_TRUE(StartOnHost(script));
  ASSERT_TRUE(WaitFor(base_ + "\\started"));

  int left = 0;
  const int rounds = 40;
  for (int round = 0; round < rounds; ++round) {
    CreateDirectoryA(tree.c_str(), nullptr);
    // Filled aside and moved in, so that nothing is written through the link.
    const std::string fresh = tree + "\\.new";
    CreateDirectoryA(fresh.c_str(), nullptr);
    for (int f = 0; f < 5; ++f) testsupport::WriteFileBytes(fresh + "\\f" + std::to_string(f), "x");
    MoveFileExA(fresh.c_str(), (tree + "\\sub").c_str(), 0);
    if (!DeleteDirTree(tree)) ++left;
    ExpectTargetWhole(target);
    if (HasFailure()) break;
  }
  testsupport::WriteFileBytes(base_ + "\\stop", "");
  EXPECT_TRUE(WaitFor(base_ + "\\stopped"));
  ExpectTargetWhole(target);
  std::printf("%d of %d rounds left something behind (a link met during the walk)\n", left, rounds);
}

}  // namespace

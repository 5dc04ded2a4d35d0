// Shell links, read back through the shell and byte by byte against the Shell Link (.LNK) format.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "Owned.h"
#include "ShellLinkReader.h"
#include "Shortcut.h"
#include "TestSupport.h"

namespace {

using testsupport::FileExists;

// The text ShortcutError must carry, byte for byte, when a name is refused for its extension; the
// extension test compares e.what() to it with strcmp.
const char kExtensionError[] =
    "\xBF\xEC\xBD\xDD\xB7\xBD\xCA\xBD\xB5\xC4\xC0\xA9\xD5\xB9\xC3\xFB\xB1\xD8\xD0\xEB\xCA\xC7"
    "\".LNK\"!";  // 快捷方式的扩展名必须是".LNK"!

// Converts ANSI code-page text to UTF-16 and sizes the buffer to the byte count, since one byte
// never gives more than one UTF-16 unit. It then shrinks to the count that MultiByteToWideChar
// returns: a two-byte double-byte character becomes one unit, and a failed conversion returns 0
// and so gives an empty string.
std::wstring Wide(const std::string& ansi) {
  std::wstring wide(ansi.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(),
                                  static_cast<int>(wide.size())));
  return wide;
}

// COM for this thread while in scope.
class ComScope {
 public:
  // The result is kept so that only a successful CoInitialize (S_OK or S_FALSE) is balanced by
  // CoUninitialize.
  ComScope() : hr_(CoInitialize(nullptr)) {}
  // Copying is deleted so that each initialisation is undone exactly once.
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }

 private:
  HRESULT hr_;
};

// The parts of a link file this program sets, walked as the published format lays them out.
struct LinkFileFields {
  // Set only at the end of a walk that read every flagged string without running past the data.
  bool parsed = false;
  uint32_t headerSize = 0, flags = 0;
  GUID clsid{};
  // Starts at -1 so that an unread index cannot pass the tests' expectation of 0.
  int32_t iconIndex = -1;
  std::wstring name, workingDir, arguments, iconLocation;
};

// Bits of the header's flags field, which sits after the 4-byte size and the 16-byte class id.
enum : uint32_t {
  HasLinkTargetIDList = 0x1,
  HasLinkInfo = 0x2,
  HasName = 0x4,
  HasRelativePath = 0x8,
  HasWorkingDir = 0x10,
  HasArguments = 0x20,
  HasIconLocation = 0x40,
  IsUnicode = 0x80,
};

// Each failed read returns the fields so far with parsed still false, so a short or cut file fails
// the test's ASSERT instead of reading out of bounds.
LinkFileFields ParseLinkFile(const std::string& bytes) {
  LinkFileFields f;
  size_t at = 0;
  // Copies n bytes at the cursor and advances it, refusing any read that would pass the end.
  auto read = [&](void* out, size_t n) {
    if (at + n > bytes.size()) return false;
    std::memcpy(out, bytes.data() + at, n);
    at += n;
    return true;
  };
  // A full 0x4C-byte header is required because the icon index is taken straight from offset 0x38
  // rather than through read.
  if (!read(&f.headerSize, 4) || !read(&f.clsid, 16) || !read(&f.flags, 4) || bytes.size() < 0x4C) return f;
  std::memcpy(&f.iconIndex, bytes.data() + 0x38, 4);
  // Continues after the header by its own size field; the tests check separately that this is
  // 0x4C.
  at = f.headerSize;
  if (f.flags & HasLinkTargetIDList) {
    uint16_t size = 0;
    // The ID list starts with a 2-byte count of the bytes that follow, so the skip is that count
    // after the count itself.
    if (!read(&size, 2)) return f;
    at += size;
  }
  if (f.flags & HasLinkInfo) {
    uint32_t size = 0;
    // The LinkInfo size includes its own 4 bytes, so only size - 4 remains; a size below 4 would
    // make that subtraction wrap.
    if (!read(&size, 4) || size < 4) return f;
    at += size - 4;
  }
  std::wstring relativePath;
  // The sections are stored in this fixed order, so the pairs must keep it. The relative path is
  // read only to step past it.
  for (auto [bit, out] : {std::pair{HasName, &f.name}, std::pair{HasRelativePath, &relativePath},
                          std::pair{HasWorkingDir, &f.workingDir}, std::pair{HasArguments, &f.arguments},
                          std::pair{HasIconLocation, &f.iconLocation}}) {
    if (!(f.flags & bit)) continue;
    uint16_t count = 0;
    if (!read(&count, 2)) return f;
    // In Unicode the count is in UTF-16 units, so a count of 5 reads 10 bytes.
    if (f.flags & IsUnicode) {
      out->resize(count);
      if (!read(out->data(), count * 2u)) return f;
    } else {
      std::string ansi(count, '\0');
      if (!read(ansi.data(), count)) return f;
      *out = Wide(ansi);
    }
    // The format counts no terminating zero; Wine's writer counts and writes one.
    if (!out->empty() && out->back() == L'\0') out->pop_back();
  }
  // The skips above move the cursor without a bounds check, so a skip past the end still leaves
  // parsed false.
  f.parsed = at <= bytes.size();
  return f;
}

// An unreadable file gives default fields, so parsed is false.
LinkFileFields ReadLinkFile(const std::string& linkFile) {
  bool ok = false;
  std::string bytes = testsupport::ReadFileBytes(linkFile, &ok);
  return ok ? ParseLinkFile(bytes) : LinkFileFields{};
}

// When FindFirstFileA finds nothing, as for a missing folder, the folder counts as empty; entries
// other than "." and ".." make it non-empty.
bool FolderIsEmpty(const std::string& dir) {
  WIN32_FIND_DATAA entry;
  appkit::FindHandle listing(FindFirstFileA((dir + "\\*").c_str(), &entry));
  if (!listing) return true;
  do {
    if (std::strcmp(entry.cFileName, ".") && std::strcmp(entry.cFileName, "..")) return false;
  } while (FindNextFileA(listing.get(), &entry));
  return true;
}

class ShortcutTest : public ::testing::Test {
 protected:
  // Each test gets a fresh folder with a real target and icon file, so the shell sees an existing
  // target, which the format test's ID-list and LinkInfo checks rely on.
  void SetUp() override {
    ASSERT_FALSE((dir_ = testsupport::MakeTempDir("shortcut")).empty());
    target_ = dir_ + "\\Korvane.exe";
    icon_ = dir_ + "\\Korvane.ico";
    ASSERT_TRUE(testsupport::WriteFileBytes(target_, "MZ"));
    ASSERT_TRUE(testsupport::WriteFileBytes(icon_, "icon"));
  }
  std::string dir_, target_, icon_;
};

const char kDescription[] = "Nimbara \xC1\xB4\xBD\xD3";  // Nimbara 链接

TEST_F(ShortcutTest, FieldsReadBackThroughTheShell) {
  for (const char* arguments : {"", "-x \"a b\""}) {
    SCOPED_TRACE(arguments);
    std::string link = dir_ + "\\Nimbara.lnk";
    CreateShortcut(target_, arguments, link, kDescription, icon_);
    testsupport::ShellLinkFields f = testsupport::ReadShellLink(link);
    ASSERT_TRUE(f.loaded);
    EXPECT_EQ(f.path, target_);
    EXPECT_EQ(f.arguments, arguments);
    // The working folder is the target's folder part with its trailing backslash.
    EXPECT_EQ(f.workingDir, dir_ + "\\");
    EXPECT_EQ(f.description, kDescription);
    EXPECT_EQ(f.iconFile, icon_);
    EXPECT_EQ(f.iconIndex, 0);
  }
}

TEST_F(ShortcutTest, FileFollowsTheShellLinkFormat) {
  // The shell-link class id, the same one whose CLSID key the unregistered test deletes.
  const GUID linkClsid = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  for (const char* arguments : {"", "/s"}) {
    SCOPED_TRACE(arguments);
    std::string link = dir_ + "\\Format.lnk";
    CreateShortcut(target_, arguments, link, kDescription, icon_);
    LinkFileFields f = ReadLinkFile(link);
    ASSERT_TRUE(f.parsed);
    EXPECT_EQ(f.headerSize, 0x4Cu);
    EXPECT_TRUE(IsEqualGUID(f.clsid, linkClsid));
    // The shell describes an existing target by its ID list and its location.
    EXPECT_TRUE(f.flags & HasLinkTargetIDList);
    EXPECT_TRUE(f.flags & HasLinkInfo);
    EXPECT_TRUE(f.flags & HasName);
    EXPECT_TRUE(f.flags & HasWorkingDir);
    EXPECT_TRUE(f.flags & HasIconLocation);
    // Empty arguments: Windows leaves the field out; Wine writes it empty. Either way there are none.
    if (*arguments) {
      EXPECT_TRUE(f.flags & HasArguments);
    }
    EXPECT_EQ(f.name, Wide(kDescription));
    EXPECT_EQ(f.workingDir, Wide(dir_ + "\\"));
    EXPECT_EQ(f.arguments, Wide(arguments));
    EXPECT_EQ(f.iconLocation, Wide(icon_));
    EXPECT_EQ(f.iconIndex, 0);
  }
}

TEST_F(ShortcutTest, ExtensionMustBeLnkInAnyCase) {
  const std::string links = dir_ + "\\links";
  ASSERT_TRUE(CreateDirectoryA(links.c_str(), nullptr));
  // A real folder named sub.lnk lets the case "sub.lnk\\inside" reach an existing folder whose
  // last name part has no .lnk ending.
  ASSERT_TRUE(CreateDirectoryA((links + "\\sub.lnk").c_str(), nullptr));
  struct Case {
    const char* name;
    bool accepted;
  };
  const Case cases[] = {
      {"a.lnk", true},      {"b.LNK", true},        {"c.LnK", true},   {"d.x.lnk", true},
      {"e.lnk.bak", false}, {"noextension", false}, {"f.lnk ", false}, {"sub.lnk\\inside", false},
      {"g.ln", false},      {"h.lnkx", false},      {"i.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string link = links + "\\" + c.name;
    if (c.accepted) {
      EXPECT_NO_THROW(CreateShortcut(target_, "", link, "d", icon_));
      EXPECT_TRUE(FileExists(link));
      DeleteFileA(link.c_str());
    } else {
      // Each refused name must throw ShortcutError with exactly the expected text.
      try {
        CreateShortcut(target_, "", link, "d", icon_);
        ADD_FAILURE() << "accepted";
      } catch (const ShortcutError& e) {
        EXPECT_STREQ(e.what(), kExtensionError);
      }
    }
  }
  // The refused names wrote nothing.
  EXPECT_TRUE(FolderIsEmpty(links + "\\sub.lnk"));
  // Accepted links were deleted one by one, so once this folder is gone, links must have nothing
  // left.
  ASSERT_TRUE(RemoveDirectoryA((links + "\\sub.lnk").c_str()));
  EXPECT_TRUE(FolderIsEmpty(links));
}

TEST_F(ShortcutTest, WorkingDirectoryIsTheTargetsFolderPartCutByCharacters) {
  struct Case {
    const char* target;
    const char* workingDir;
  };
  // The expected value is everything up to and including the last real backslash, cut by
  // characters, so a double-byte character's 0x5C trail byte never ends the folder.
  const Case cases[] = {
      {"C:\\A\\B.exe", "C:\\A\\"},
      {"B.exe", ""},
      {"C:B.exe", "C:"},
      {"C:\\A\\\\B.exe", "C:\\A\\\\"},                      // a doubled backslash stays doubled
      {"C:\\A\\\x81\x5C.exe", "C:\\A\\"},                   // 乗.exe: its trail byte is no separator
      {"C:\\\x81\x5C\\B.exe", "C:\\\x81\x5C\\"},            // the folder 乗
      {"C:\\A\\\x82\x5C", "C:\\A\\"},                       // ends in 俓
      {"\x81\x5C\x82\x5C.exe", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    std::string link = dir_ + "\\WorkDir.lnk";
    CreateShortcut(c.target, "", link, "d", icon_);
    // Read through the shell and from the raw file, so a difference between what the shell reports
    // and what is stored shows up.
    testsupport::ShellLinkFields shell = testsupport::ReadShellLink(link);
    ASSERT_TRUE(shell.loaded);
    EXPECT_EQ(shell.workingDir, c.workingDir);
    LinkFileFields file = ReadLinkFile(link);
    ASSERT_TRUE(file.parsed);
    EXPECT_EQ(file.workingDir, Wide(c.workingDir));
  }
}

TEST_F(ShortcutTest, ExistingFileIsReplaced) {
  std::string link = dir_ + "\\Repair.lnk";
  // A 4096-byte junk file stands in the link's place and must be overwritten rather than loaded.
  ASSERT_TRUE(testsupport::WriteFileBytes(link, std::string(4096, 'x')));
  CreateShortcut(target_, "-old", link, "old", icon_);
  EXPECT_EQ(testsupport::ReadShellLink(link).description, "old");

  // The empty arguments must remove the earlier "-old", which shows the file is rewritten and not
  // merged.
  CreateShortcut(target_, "", link, "new", icon_);
  testsupport::ShellLinkFields f = testsupport::ReadShellLink(link);
  EXPECT_EQ(f.description, "new");
  EXPECT_EQ(f.arguments, "");
  LinkFileFields bytes = ReadLinkFile(link);
  ASSERT_TRUE(bytes.parsed);
  EXPECT_EQ(bytes.name, L"new");
  EXPECT_EQ(bytes.arguments, L"");
}

TEST_F(ShortcutTest, ChineseNameIsSavedUnderItsUtf16Name) {
  // 链接测试.lnk
  const std::string name = "\xC1\xB4\xBD\xD3\xB2\xE2\xCA\xD4.lnk";
  const std::wstring wideName = L"\u94FE\u63A5\u6D4B\u8BD5.lnk";
  CreateShortcut(target_, "", dir_ + "\\" + name, kDescription, icon_);

  WIN32_FIND_DATAW entry;
  appkit::FindHandle listing(FindFirstFileW((Wide(dir_) + L"\\*.lnk").c_str(), &entry));
  ASSERT_TRUE(listing);
  EXPECT_EQ(std::wstring(entry.cFileName), wideName);
  // The shortcut must be the only .lnk in the folder.
  EXPECT_FALSE(FindNextFileW(listing.get(), &entry));
  EXPECT_TRUE(testsupport::ReadShellLink(dir_ + "\\" + name).loaded);
}

// Whether this thread's COM state is the given one: a thread without COM takes a multithreaded
// apartment; one in a single-threaded apartment refuses it.
HRESULT ProbeApartment() {
  // Undoes a successful probe at once, so probing leaves the thread's COM state as it was.
  HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (SUCCEEDED(hr)) CoUninitialize();
  return hr;
}

// The first thread starts without COM, and both the successful call and the refused one must leave
// it without COM. The second thread holds a single-threaded apartment through ComScope, which must
// survive the call.
TEST_F(ShortcutTest, OleStateIsAsBeforeOnEveryPath) {
  std::string ok = dir_ + "\\Ole.lnk", bad = dir_ + "\\Ole.txt";
  HRESULT bare = E_FAIL, bareAfterError = E_FAIL, nested = E_FAIL, stillInitialised = E_FAIL;
  std::thread([&] {
    CreateShortcut(target_, "", ok, "d", icon_);
    bare = ProbeApartment();
    try {
      // The .txt extension is refused, so this call throws before anything is written.
      CreateShortcut(target_, "", bad, "d", icon_);
    } catch (const ShortcutError&) {
    }
    bareAfterError = ProbeApartment();
  }).join();
  std::thread([&] {
    // The GUI thread already has COM; the shortcut's OLE use nests on top of it.
    ComScope com;
    CreateShortcut(target_, "", ok, "d", icon_);
    nested = ProbeApartment();
    stillInitialised = CoInitialize(nullptr);
    if (SUCCEEDED(stillInitialised)) CoUninitialize();
  }).join();
  EXPECT_EQ(bare, S_OK);
  EXPECT_EQ(bareAfterError, S_OK);
  // RPC_E_CHANGED_MODE shows the thread is still in its single-threaded apartment.
  EXPECT_EQ(nested, RPC_E_CHANGED_MODE);
  // S_FALSE means COM was already initialised, so ComScope's own initialisation was not undone by
  // CreateShortcut.
  EXPECT_EQ(stillInitialised, S_FALSE);
  EXPECT_TRUE(FileExists(ok));
  EXPECT_FALSE(FileExists(bad));
}

}  // namespace

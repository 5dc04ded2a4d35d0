// The payload the build packs into the setup program: five EXEFILE resources in upper case, language
// 2052, each exactly one zlib stream that inflates to its build input (the vendor's file or the
// stand-in and drawn icons) byte for byte.
#include <zlib.h>
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include "InstallTestSupport.h"
#include "Owned.h"
#include "TestSupport.h"

namespace {

// Callback for EnumResourceNamesA: it appends each name to the vector passed through the LONG_PTR.
// An entry with a numeric id becomes "#number", so it can never match an expected name. Returning
// TRUE keeps the enumeration going.
BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names) {
  reinterpret_cast<std::vector<std::string>*>(names)->push_back(IS_INTRESOURCE(name) ? "#number" : name);
  return TRUE;
}

// Adds each language a name exists in to the set, so a repeated language counts once and the test
// sees only which languages are present.
BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR languages) {
  reinterpret_cast<std::set<WORD>*>(languages)->insert(language);
  return TRUE;
}

// Inflates one zlib stream; ok only when the stream ends exactly at the end of the data.
std::string Inflate(const unsigned char* data, DWORD size, bool* whole) {
  // Value-initialising leaves zalloc, zfree and opaque null, so inflateInit uses zlib's default
  // allocator.
  z_stream z{};
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = size;
  std::string out;
  *whole = false;
  // If init fails, the output stays empty and whole stays false.
  if (inflateInit(&z) != Z_OK) return out;
  char block[65536];
  int code;
  // Each pass fills a 64 KiB block and appends what inflate produced (block size less the
  // remaining avail_out). The loop ends on any code but Z_OK: Z_STREAM_END, Z_BUF_ERROR when the
  // input runs out first, or Z_DATA_ERROR. Bytes left over after the stream end make whole false.
  do {
    z.next_out = reinterpret_cast<Bytef*>(block);
    z.avail_out = sizeof block;
    code = inflate(&z, Z_NO_FLUSH);
    out.append(block, sizeof block - z.avail_out);
  } while (code == Z_OK);
  *whole = code == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return out;
}

std::string Upper(std::string text) {
  // The unsigned char parameter keeps bytes above 127 from reaching toupper as negative values.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

TEST(BuiltPayload, FiveUpperCaseEntriesInLanguage2052EachOneZlibStreamOfItsInput) {
  std::string exe = testsupport::BuildDir() + "\\NimbaraSetup.exe";
  // These flags map the setup program only for reading its resources, without running its code or
  // resolving its imports.
  appkit::Module module(
      LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  ASSERT_TRUE(module) << exe << " error " << GetLastError();

  std::vector<std::string> names;
  // Both lists are sorted so that enumeration order does not matter, while a duplicate or extra
  // name still fails the comparison.
  EnumResourceNamesA(module.get(), "EXEFILE", CollectName, reinterpret_cast<LONG_PTR>(&names));
  std::vector<std::string> expectedNames;
  for (const layout::PayloadEntry& entry : layout::PayloadEntries) expectedNames.push_back(Upper(entry.ResName));
  std::sort(names.begin(), names.end());
  std::sort(expectedNames.begin(), expectedNames.end());
  EXPECT_EQ(names, expectedNames);

  for (std::size_t i = 0; i < std::size(layout::PayloadEntries); ++i) {
    std::string name = Upper(layout::PayloadEntries[i].ResName);
    SCOPED_TRACE(name);
    std::set<WORD> languages;
    EnumResourceLanguagesA(module.get(), "EXEFILE", name.c_str(), CollectLanguage,
                           reinterpret_cast<LONG_PTR>(&languages));
    // Each entry must exist in language 2052 and in no other language.
    EXPECT_EQ(languages, std::set<WORD>{2052});

    HRSRC info = FindResourceExA(module.get(), "EXEFILE", name.c_str(), 2052);
    ASSERT_NE(info, nullptr);
    auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(module.get(), info)));
    DWORD size = SizeofResource(module.get(), info);
    // Six bytes is the least a zlib stream can be: a 2-byte header plus the 4-byte Adler-32
    // trailer.
    ASSERT_GE(size, 6u);
    EXPECT_EQ(data[0], 0x78);
    EXPECT_EQ(data[1], 0x9C);

    bool whole = false;
    std::string inflated = Inflate(data, size, &whole);
    EXPECT_TRUE(whole) << "not exactly one complete zlib stream";
    bool read = false;
    std::string input = testsupport::ReadFileBytes(installtest::PayloadInputs()[i], &read);
    ASSERT_TRUE(read) << installtest::PayloadInputs()[i];
    // A missing or empty build input would make an empty inflated stream match, so an empty input
    // fails here.
    EXPECT_FALSE(input.empty());
    EXPECT_TRUE(inflated == input) << "inflated " << inflated.size() << " bytes, input " << input.size();
  }
}

TEST(BuiltPayload, WebEntryIsTheHomePageShortcut) {
  EXPECT_EQ(testsupport::ReadFileBytes(installtest::PayloadInputs()[4]), installtest::ExpectedWebLink());
}

// Korvane.ico, uninstall.ico and ie.ico as the build draws them (a vendor's own icons are theirs to
// make): icon files holding several distinct sizes.
TEST(BuiltPayload, DrawnIconsAreMultiSizeIcons) {
  // An input counts as drawn only if its path starts with PAYLOAD_DIR, after its slashes are made
  // backslashes. The others are passed over, and if none is drawn the test is skipped.
  const std::string drawnDir = PAYLOAD_DIR "\\";
  int drawn = 0;
  // Entries 1 to 3 are the three icons, in PayloadInputs order.
  for (std::size_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(installtest::PayloadInputs()[i]);
    std::string path = installtest::PayloadInputs()[i];
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.compare(0, drawnDir.size(), drawnDir) != 0) continue;
    ++drawn;
    std::string ico = testsupport::ReadFileBytes(path);
    ASSERT_GE(ico.size(), 6u);
    // Reads a little-endian 16-bit value at a byte offset, as the icon header stores it.
    auto word = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(ico[at]) |
                                                                   static_cast<unsigned char>(ico[at + 1]) << 8); };
    EXPECT_EQ(word(0), 0u);  // reserved
    EXPECT_EQ(word(2), 1u);  // icon, not cursor
    unsigned count = word(4);
    ASSERT_GE(count, 3u);
    // A 6-byte header is followed by 16-byte directory entries whose first byte is the width, so a
    // count of 3 needs at least 54 bytes. The set has count members only if no two images share a
    // width.
    ASSERT_GE(ico.size(), 6 + 16 * count);
    std::set<unsigned> widths;
    for (unsigned n = 0; n < count; ++n) widths.insert(static_cast<unsigned char>(ico[6 + 16 * n]));
    EXPECT_EQ(widths.size(), count);
  }
  if (drawn == 0) GTEST_SKIP() << "every icon is the vendor's own";
}

// EnumWindows callback: it records the first visible window of the process whose title is exactly
// "Nimbara", and returns FALSE to stop. Titles longer than 63 characters are cut off and so never
// match.
BOOL CALLBACK FindNimbaraWindow(HWND window, LPARAM param) {
  auto* found = reinterpret_cast<std::pair<DWORD, HWND>*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char title[64] = "";
  GetWindowTextA(window, title, sizeof title);
  if (pid == found->first && IsWindowVisible(window) && std::string(title) == "Nimbara") {
    found->second = window;
    return FALSE;
  }
  return TRUE;
}

// The stand-in application: a window titled Nimbara that stays open until it is closed.
TEST(StandIn, ShowsNimbaraWindowUntilClosed) {
  std::string exe = STANDIN_EXE;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(CreateProcessA(exe.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  appkit::KernelHandle process(info.hProcess), thread(info.hThread);

  std::pair<DWORD, HWND> found{info.dwProcessId, nullptr};
  // Polls for the window up to 300 times, 100 ms apart, which is about 30 seconds.
  for (int i = 0; i < 300 && !found.second; ++i) {
    EnumWindows(FindNimbaraWindow, reinterpret_cast<LPARAM>(&found));
    if (!found.second) Sleep(100);
  }
  ASSERT_NE(found.second, nullptr) << "no visible window titled Nimbara";
  EXPECT_EQ(WaitForSingleObject(process.get(), 1000), static_cast<DWORD>(WAIT_TIMEOUT)) << "ended by itself";
  PostMessageA(found.second, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(process.get(), 30000), WAIT_OBJECT_0);
  // Starting at 1 means that if GetExitCodeProcess fails, the expected 0 is not met.
  DWORD code = 1;
  GetExitCodeProcess(process.get(), &code);
  EXPECT_EQ(code, 0u);
}

}  // namespace

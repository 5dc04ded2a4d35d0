// Registry values, against the test prefix's real registry.
#include <gtest/gtest.h>

#include "Owned.h"
#include "Registry.h"

namespace {

const char kTestRoot[] = "Software\\NimbaraTest";

struct StoredValue {
  LONG status = ERROR_FILE_NOT_FOUND;
  DWORD type = REG_NONE;
  std::string bytes;
  DWORD wideSize = 0;  // the data size as the registry answers the wide entry point
};

// Neither query adds a terminating zero that is not stored.
StoredValue ReadValue(const std::string& subKey, const std::string& name) {
  StoredValue v;
  appkit::RegKey key;
  if ((v.status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, KEY_READ, key.put())) != ERROR_SUCCESS)
    return v;
  char data[256];
  DWORD size = sizeof data;
  v.status = RegQueryValueExA(key.get(), name.c_str(), nullptr, &v.type, reinterpret_cast<BYTE*>(data), &size);
  if (v.status == ERROR_SUCCESS) v.bytes.assign(data, size);
  std::wstring wideName(name.begin(), name.end());
  RegQueryValueExW(key.get(), wideName.c_str(), nullptr, nullptr, nullptr, &v.wideSize);
  return v;
}

bool KeyExists(const std::string& subKey) {
  appkit::RegKey key;
  return RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

DWORD ValueCount(const std::string& subKey) {
  appkit::RegKey key;
  DWORD count = ~0u;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS)
    RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                     nullptr, nullptr);
  return count;
}

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { RegDeleteTreeA(HKEY_LOCAL_MACHINE, kTestRoot); }
  void TearDown() override { RegDeleteTreeA(HKEY_LOCAL_MACHINE, kTestRoot); }
  const std::string deepKey_ = std::string(kTestRoot) + "\\Uninstall\\Level2\\Level3";
};

// The text's bytes go to the registry with the text's length as size. The registry itself (NT does so,
// and Wine after it) counts one zero byte that follows the data in memory, so a non-empty text is stored
// with exactly one terminating zero; an empty one is stored as zero bytes.
TEST_F(RegistryTest, WriteCreatesMissingLevelsAndStoresTheTextAsGiven) {
  struct Case {
    std::string text;
    std::string stored;
    DWORD wideSize;
  };
  const Case cases[] = {
      {"", "", 0},
      {"abc", std::string("abc\0", 4), 8},
      {"\xB2\xE2\xCA\xD4", std::string("\xB2\xE2\xCA\xD4\0", 5), 6},  // 测试: two double-byte characters
      {"%SystemRoot%\\x", std::string("%SystemRoot%\\x\0", 15), 30},  // stored as given, never expanded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kTestRoot);
    ASSERT_FALSE(KeyExists(kTestRoot));
    EXPECT_TRUE(WriteRegValue(HKEY_LOCAL_MACHINE, deepKey_, "DisplayName", c.text));
    StoredValue v = ReadValue(deepKey_, "DisplayName");
    ASSERT_EQ(v.status, ERROR_SUCCESS);
    EXPECT_EQ(v.type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(v.bytes, c.stored);
    EXPECT_EQ(v.wideSize, c.wideSize);
  }
}

TEST_F(RegistryTest, WriteReplacesAValueOfAnotherType) {
  appkit::RegKey key;
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, deepKey_.c_str(), key.put()), ERROR_SUCCESS);
  DWORD number = 7;
  ASSERT_EQ(RegSetValueExA(key.get(), "DisplayIcon", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), sizeof number),
            ERROR_SUCCESS);
  key.reset();

  EXPECT_TRUE(WriteRegValue(HKEY_LOCAL_MACHINE, deepKey_, "DisplayIcon", "C:\\x.exe"));
  StoredValue v = ReadValue(deepKey_, "DisplayIcon");
  EXPECT_EQ(v.type, static_cast<DWORD>(REG_EXPAND_SZ));
  EXPECT_STREQ(v.bytes.c_str(), "C:\\x.exe");
}

TEST_F(RegistryTest, WriteReportsFalseWhenTheKeyOrTheValueCannotBeMade) {
  appkit::RegKey closed;
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, kTestRoot, closed.put()), ERROR_SUCCESS);
  HKEY staleRoot = closed.get();
  closed.reset();
  EXPECT_FALSE(WriteRegValue(staleRoot, "Sub", "DisplayName", "x"));

  const std::string tooLongName(20000, 'n');  // value names end at 16383 characters
  EXPECT_FALSE(WriteRegValue(HKEY_LOCAL_MACHINE, deepKey_, tooLongName, "x"));
  EXPECT_EQ(ValueCount(deepKey_), 0u);
}

TEST_F(RegistryTest, DeleteRemovesOnlyTheValueAndKeepsTheEmptiedKey) {
  ASSERT_TRUE(WriteRegValue(HKEY_LOCAL_MACHINE, deepKey_, "UninstallString", "x"));
  DeleteRegValue(HKEY_LOCAL_MACHINE, deepKey_, "UninstallString");
  EXPECT_EQ(ReadValue(deepKey_, "UninstallString").status, ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(KeyExists(deepKey_));
  EXPECT_EQ(ValueCount(deepKey_), 0u);
}

TEST_F(RegistryTest, DeletingAMissingValueOrKeyChangesNothing) {
  ASSERT_TRUE(WriteRegValue(HKEY_LOCAL_MACHINE, deepKey_, "Keep", "k"));
  DeleteRegValue(HKEY_LOCAL_MACHINE, deepKey_, "Missing");
  EXPECT_STREQ(ReadValue(deepKey_, "Keep").bytes.c_str(), "k");
  EXPECT_EQ(ValueCount(deepKey_), 1u);

  const std::string missingKey = std::string(kTestRoot) + "\\Missing\\Key";
  DeleteRegValue(HKEY_LOCAL_MACHINE, missingKey, "Keep");
  EXPECT_FALSE(KeyExists(missingKey));
  EXPECT_STREQ(ReadValue(deepKey_, "Keep").bytes.c_str(), "k");
}

}  // namespace

// The runtime's streams: the resource reader, the memory buffer and saving it to a file.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "Owned.h"
#include "Streams.h"
#include "TestSupport.h"

namespace {

std::string Contents(const appkit::MemoryStream& stream) { return std::string(stream.Memory(), stream.Size()); }

TEST(MemoryStream, WritesOverwriteInsideAndExtendPastTheEnd) {
  appkit::MemoryStream stream;
  stream.Write("abcdef", 6);
  stream.SetPosition(2);
  stream.Write("XY", 2);
  EXPECT_EQ(Contents(stream), "abXYef");
  EXPECT_EQ(stream.Position(), 4u);
  stream.SetPosition(5);
  stream.Write("123", 3);
  EXPECT_EQ(Contents(stream), "abXYe123");
  stream.SetPosition(10);
  stream.Write("!", 1);
  EXPECT_EQ(Contents(stream), std::string("abXYe123\0\0!", 11));
}

// Growing keeps every byte, both when the buffer grows where it is and when the address space after
// it is taken and it has to move.
TEST(MemoryStream, GrowingKeepsEveryByteWhetherInPlaceOrMoved) {
  for (bool spaceAfterTaken : {false, true}) {
    SCOPED_TRACE(spaceAfterTaken ? "space after taken" : "space after free");
    appkit::MemoryStream stream;
    stream.Write("x", 1);
    const char* first = stream.Memory();
    // When this reservation fails, something else holds that space already: just as good.
    appkit::VirtualRegion taken;
    if (spaceAfterTaken)
      taken.reset(VirtualAlloc(const_cast<char*>(first) + 64 * 1024, 64 * 1024, MEM_RESERVE, PAGE_NOACCESS));
    std::string expected = "x";
    char block[4096];
    for (int i = 0; i < 1000; ++i) {
      std::memset(block, 'a' + i % 26, sizeof block);
      stream.Write(block, sizeof block);
      expected.append(block, sizeof block);
    }
    ASSERT_EQ(stream.Size(), expected.size());
    EXPECT_TRUE(std::string(stream.Memory(), stream.Size()) == expected);
    if (spaceAfterTaken) {
      EXPECT_NE(stream.Memory(), first);
    }
  }
}

// The reader gives the entry's bytes where the loader mapped them inside the module, copying nothing.
TEST(ResourceStream, ReadsTheEntryInPlaceInTheModule) {
  HMODULE module = GetModuleHandleA(nullptr);
  appkit::ResourceStream entry(module, "sample", "exefile");
  std::string packed = testsupport::ReadFileBytes(SAMPLE_ENTRY_FILE);
  ASSERT_FALSE(packed.empty());
  ASSERT_EQ(entry.Size(), packed.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.Memory()), entry.Size()), packed);

  auto* base = reinterpret_cast<const unsigned char*>(module);
  auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  EXPECT_GE(entry.Memory(), base);
  EXPECT_LE(entry.Memory() + entry.Size(), base + headers->OptionalHeader.SizeOfImage);
}

TEST(ResourceStream, MissingEntryOrTypeRaises) {
  struct Case {
    const char* Name;
    const char* Type;
    DWORD Code;
  } cases[] = {
      {"NoSuchEntry", "exefile", ERROR_RESOURCE_NAME_NOT_FOUND},
      {"sample", "NOSUCHTYPE", ERROR_RESOURCE_TYPE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      appkit::ResourceStream entry(GetModuleHandleA(nullptr), c.Name, c.Type);
      ADD_FAILURE() << "found";
    } catch (const appkit::SystemError& error) {
      EXPECT_EQ(error.Code(), c.Code);
      EXPECT_NE(std::string(error.what()).find(c.Name), std::string::npos) << error.what();
    }
  }
}

}  // namespace

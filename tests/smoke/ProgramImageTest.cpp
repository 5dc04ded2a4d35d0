// The built program's image as it ships: a 32-bit GUI program with ASLR (relocations kept) and DEP,
// no link time stamp in its header or resources, no symbols or debug data, only the sections the
// linker makes (no exe packer's), and the project's version in its version resource.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <set>
#include <string>
#include "TestSupport.h"

namespace {

std::string ProgramPath() { return testsupport::BuildDir() + "\\NimbaraSetup.exe"; }

class ProgramImage : public ::testing::Test {
 protected:
  void SetUp() override {
    bool ok = false;
    bytes_ = testsupport::ReadFileBytes(ProgramPath(), &ok);
    ASSERT_TRUE(ok) << ProgramPath();
    ASSERT_GE(bytes_.size(), sizeof(IMAGE_DOS_HEADER));
    const auto* dos = At<IMAGE_DOS_HEADER>(0);
    ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
    ASSERT_LE(static_cast<size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS32), bytes_.size());
    nt_ = At<IMAGE_NT_HEADERS32>(static_cast<size_t>(dos->e_lfanew));
    ASSERT_EQ(nt_->Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
    ASSERT_EQ(nt_->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
  }

  template <typename T>
  const T* At(size_t offset) const { return reinterpret_cast<const T*>(bytes_.data() + offset); }

  const IMAGE_SECTION_HEADER* Sections() const { return IMAGE_FIRST_SECTION(nt_); }
  WORD SectionCount() const { return nt_->FileHeader.NumberOfSections; }
  const IMAGE_DATA_DIRECTORY& Directory(int index) const { return nt_->OptionalHeader.DataDirectory[index]; }

  // The file offset of an address inside the image, or 0 when no section holds it.
  size_t FileOffset(DWORD rva) const {
    for (WORD i = 0; i < SectionCount(); ++i) {
      const IMAGE_SECTION_HEADER& s = Sections()[i];
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData) return rva - s.VirtualAddress + s.PointerToRawData;
    }
    return 0;
  }

  std::string bytes_;
  const IMAGE_NT_HEADERS32* nt_ = nullptr;
};

TEST_F(ProgramImage, ThirtyTwoBitGuiProgramWithAslrAndDep) {
  EXPECT_EQ(nt_->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
  EXPECT_EQ(nt_->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
  const WORD flags = nt_->OptionalHeader.DllCharacteristics;
  EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE);
  EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_NX_COMPAT);
  // Without its relocations the loader could not move the image, whatever the flag says.
  EXPECT_FALSE(nt_->FileHeader.Characteristics & IMAGE_FILE_RELOCS_STRIPPED);
  EXPECT_GT(Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC).Size, 0u);
}

TEST_F(ProgramImage, NoTimeStampsSymbolsOrDebugData) {
  EXPECT_EQ(nt_->FileHeader.TimeDateStamp, 0u);
  const IMAGE_DATA_DIRECTORY& resources = Directory(IMAGE_DIRECTORY_ENTRY_RESOURCE);
  ASSERT_GT(resources.Size, 0u);
  const size_t root = FileOffset(resources.VirtualAddress);
  ASSERT_NE(root, 0u);
  EXPECT_EQ(At<IMAGE_RESOURCE_DIRECTORY>(root)->TimeDateStamp, 0u);

  EXPECT_EQ(nt_->FileHeader.PointerToSymbolTable, 0u);
  EXPECT_EQ(nt_->FileHeader.NumberOfSymbols, 0u);
  EXPECT_EQ(Directory(IMAGE_DIRECTORY_ENTRY_DEBUG).Size, 0u);
  // Debug sections have long names ("/4" and the like, kept in the symbol table's strings); without
  // that table a long name is cut to its first eight characters (.eh_fram).
  const std::set<std::string> linkerSections = {".text", ".data", ".rdata", ".eh_fram", ".bss",
                                                ".idata", ".CRT",  ".tls",   ".rsrc",     ".reloc"};
  for (WORD i = 0; i < SectionCount(); ++i) {
    const std::string name(reinterpret_cast<const char*>(Sections()[i].Name),
                           strnlen(reinterpret_cast<const char*>(Sections()[i].Name), IMAGE_SIZEOF_SHORT_NAME));
    EXPECT_TRUE(linkerSections.count(name)) << "section " << name;
  }
}

TEST(ProgramVersion, FileAndProductVersionAreTheProjectVersion) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(ProgramPath().c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::string info(size, '\0');
  ASSERT_TRUE(GetFileVersionInfoA(ProgramPath().c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  auto text = [](DWORD high, DWORD low) {
    return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." + std::to_string(HIWORD(low)) +
           "." + std::to_string(LOWORD(low));
  };
  EXPECT_EQ(text(fixed->dwFileVersionMS, fixed->dwFileVersionLS), NIMBARA_VERSION);
  EXPECT_EQ(text(fixed->dwProductVersionMS, fixed->dwProductVersionLS), NIMBARA_VERSION);
  for (const char* name : {"FileVersion", "ProductVersion"}) {
    char* value = nullptr;
    ASSERT_TRUE(VerQueryValueA(info.data(), (std::string("\\StringFileInfo\\080404B0\\") + name).c_str(),
                               reinterpret_cast<void**>(&value), &length)) << name;
    EXPECT_STREQ(value, NIMBARA_VERSION) << name;
  }
}

}  // namespace

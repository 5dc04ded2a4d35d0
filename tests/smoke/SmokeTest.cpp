// The test bed itself: the prefix answers in code page 936 and the build folder is reachable.
#include <gtest/gtest.h>
#include "TestSupport.h"

TEST(TestBed, AnsiCodePageIsGbk) { EXPECT_EQ(GetACP(), 936u); }

TEST(TestBed, BuildFolderIsVisible) { EXPECT_TRUE(testsupport::IsFolder(testsupport::BuildDir())); }

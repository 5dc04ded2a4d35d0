#pragma once
// Scanning ANSI text by characters, so that the second byte of a double-byte character (which in
// code page 936 may be 0x5C, the byte of "\") is never taken for a separator.
#include <string>
#include <string_view>

// Position of the last single-byte character of Text that is one of Delimiters, or npos.
std::string::size_type LastDelimiter(std::string_view Delimiters, const std::string& Text);

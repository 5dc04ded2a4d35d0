#pragma once
// The program's ANSI (system code page) text: conversions to and from UTF-16, scanning by characters,
// ASCII letter case, and the system's text for an error code. In code page 936 the second byte of a
// double-byte character may equal "\" or an ASCII letter; it belongs to its character and is never
// taken for a separator or a letter of its own.
#include <windows.h>
#include <string>
#include <string_view>

namespace appkit {

std::wstring AnsiToWide(const std::string& text);
std::string WideToAnsi(const std::wstring& text);

// Position of the last single-byte character of Text that is one of Delimiters, or npos.
std::string::size_type LastDelimiter(std::string_view Delimiters, const std::string& Text);

// Text with its single-byte ASCII letters in upper case; double-byte characters stay as they are.
std::string AsciiUpper(std::string Text);

// Whether two UTF-16 texts are equal when ASCII letters are compared without case.
bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b);

// The system's own text for an error code (ANSI, in the user's language) without the trailing line
// break; empty when the system has none.
std::string SystemMessageText(DWORD code);
// SystemMessageText, or "error N" when the system has no text for the code.
std::string SysErrorMessage(DWORD code);

}  // namespace appkit

/*
 * Converts between the ANSI code page and UTF-16, scans ANSI text while stepping over each
 * double-byte character's trail byte, and turns system error codes into text; SysErrorMessage
 * builds on SystemMessageText.
 */
#include "Ansi.h"

namespace appkit {

std::wstring AnsiToWide(const std::string& text) {
  if (text.empty()) return {};
  // The first call, with no buffer, only measures the UTF-16 length that sizes out; a zero input
  // length would make it fail, hence the early return for empty text.
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string WideToAnsi(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::string::size_type LastDelimiter(std::string_view Delimiters, const std::string& Text) {
  std::string::size_type found = std::string::npos;
  for (std::string::size_type i = 0; i < Text.size(); ++i) {
    // A lead byte with a byte after it is skipped together with that byte. Example: "C:\dir\" with
    // delimiter "\" gives 6.
    if (IsDBCSLeadByte(static_cast<BYTE>(Text[i])) && i + 1 < Text.size())
      ++i;
    else if (Delimiters.find(Text[i]) != std::string_view::npos)
      found = i;
  }
  return found;
}

std::string AsciiUpper(std::string Text) {
  for (std::string::size_type i = 0; i < Text.size(); ++i) {
    if (IsDBCSLeadByte(static_cast<BYTE>(Text[i])) && i + 1 < Text.size())
      ++i;
    else if (Text[i] >= 'a' && Text[i] <= 'z')
      Text[i] = static_cast<char>(Text[i] - 'a' + 'A');
  }
  return Text;
}

bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
  // Only A to Z are folded, so every other character must match exactly.
  auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::wstring_view::size_type i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::string SystemMessageText(DWORD code) {
  char text[1024];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                sizeof text, nullptr);
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ')) --length;
  return std::string(text, length);
}

std::string SysErrorMessage(DWORD code) {
  std::string text = SystemMessageText(code);
  return text.empty() ? "error " + std::to_string(code) : text;
}

}  // namespace appkit

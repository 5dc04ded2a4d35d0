/*
 * Scans ANSI text by characters, so the trail byte of a double-byte character is never matched as
 * a delimiter.
 */
#include "AnsiText.h"

#include <windows.h>

std::string::size_type LastDelimiter(std::string_view Delimiters, const std::string& Text) {
  std::string::size_type found = std::string::npos;
  for (std::string::size_type i = 0; i < Text.size(); ++i) {
    // A lead byte in the last position has no trail byte, so it is tested like a single byte.
    if (IsDBCSLeadByte(static_cast<BYTE>(Text[i])) && i + 1 < Text.size()) {
      ++i;
    } else if (Delimiters.find(Text[i]) != std::string_view::npos) {
      found = i;
    }
  }
  return found;
}

/*
 * Writes and deletes single text values under a registry key, opening the key only for that one
 * call.
 */
#include "Registry.h"

#include "Owned.h"

bool WriteRegValue(HKEY Root, std::string SubKey, std::string ValueName, std::string ValueText) {
  appkit::RegKey key;
  if (RegCreateKeyA(Root, SubKey.c_str(), key.put()) != ERROR_SUCCESS) return false;
  // The size counts ValueText's bytes alone, so "abc" is stored as 3 bytes.
  return RegSetValueExA(key.get(), ValueName.c_str(), 0, REG_EXPAND_SZ,
                        reinterpret_cast<const BYTE*>(ValueText.data()),
                        static_cast<DWORD>(ValueText.size())) == ERROR_SUCCESS;
}

void DeleteRegValue(HKEY Root, std::string SubKey, std::string ValueName) {
  appkit::RegKey key;
  // A key that cannot be opened returns quietly, and the delete's own result is ignored, so
  // callers must check afterwards whether the value is gone.
  if (RegOpenKeyExA(Root, SubKey.c_str(), 0, KEY_ALL_ACCESS, key.put()) != ERROR_SUCCESS) return;
  RegDeleteValueA(key.get(), ValueName.c_str());
}

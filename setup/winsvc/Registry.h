#pragma once
// Text values in the registry.
#include <windows.h>
#include <string>

// Sets ValueName under Root\SubKey (creating the key and every missing key above it) to ValueText as
// REG_EXPAND_SZ, the ANSI bytes without a terminating zero. Any existing value of that name is
// replaced, whatever its type. True exactly when the value was set.
bool WriteRegValue(HKEY Root, std::string SubKey, std::string ValueName, std::string ValueText);

// Deletes ValueName under Root\SubKey; the key itself stays, even when left empty. A missing key or
// value, or refused access, leaves everything as it was.
void DeleteRegValue(HKEY Root, std::string SubKey, std::string ValueName);

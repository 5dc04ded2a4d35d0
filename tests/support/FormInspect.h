#pragma once
// What the running wizard shows, read through its inspection reply (setup/Inspection.h), and clicks on
// its objects by name at the place where they are drawn.
#include <windows.h>
#include <map>
#include <string>
#include <vector>
#include "SetupDriver.h"

namespace testsupport {

using Fields = std::map<std::string, std::string>;

struct FormSnapshot {
  Fields Form;                                  // the setup state: InstallDir, BaseDir, ...
  std::map<std::string, Fields> Objects;        // each scene object's fields by name
  std::vector<std::string> Order;               // the objects' names in drawing order
  // An object's fields, or none when the object is missing.
  const Fields& operator[](const std::string& object) const;
  // An object's field, or "" when the object or the field is missing.
  std::string Field(const std::string& object, const std::string& field) const;
  // The pixels of the window's client area an object covers at the program's DPI (empty when the
  // object is missing).
  RECT ClientRect(const std::string& object) const;
};

FormSnapshot InspectForm(HWND form);

// Sent messages (the inspection among them) overtake input in the program's queue, so what a click or
// a key press changes shows only once the program has handled it. Asks until the object's field reads
// value (object "form" for the setup state), for at most timeoutMs; returns the last snapshot.
FormSnapshot WaitForField(HWND form, const std::string& object, const std::string& field, const std::string& value,
                          DWORD timeoutMs = 60000);

// Clicks the middle of an object as the user would, with real mouse input, once it is shown (within
// 60 seconds: the program runs emulated and may share the machine).
void ClickObject(SetupProcess& setup, const std::string& object);

}  // namespace testsupport

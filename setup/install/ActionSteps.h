#pragma once
// The steps of an action that goes on whatever one of them gives (the finishing of an install, an
// uninstall): what a step could not do is collected as lines for the closing message.
#include <exception>
#include <string>
#include <vector>

// A layout name ("\Nimbara.lnk") as a step's item until the step has found the folder it lies in:
// without its leading backslash, so it never reads as a path at the root of a drive.
inline std::string UnplacedName(const char* LayoutName) { return LayoutName + 1; }

// Runs Step(Item). Item names what the step writes or removes: a layout name until the step has found
// the folder it lies in and completed it. When the step gives false, "Kind Item" joins Lines; when it
// raises, the error's text follows in brackets. Either way the caller goes on with its next step.
template <typename Step>
void RunStep(std::vector<std::string>& Lines, const char* Kind, std::string Item, const Step& step) {
  try {
    if (step(Item)) return;
    Lines.push_back(std::string(Kind) + " " + Item);
  } catch (const std::exception& error) {
    Lines.push_back(std::string(Kind) + " " + Item + " (" + error.what() + ")");
  }
}

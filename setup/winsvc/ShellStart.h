#pragma once
// Starting a program or opening a document or web address with the rights of the user at the desktop,
// not with this program's elevated ones.
#include <string>

// Hands Verb, File and Params (empty: none) to the desktop shell's own ShellExecute
// (IShellDispatch2, reached through IShellWindows of the desktop window), so the shell's process
// starts it. Only where no desktop shell answers is it started directly with ShellExecuteA, and then
// with this program's rights. True when the desktop shell took the request or ShellExecuteA started it.
bool ShellExecuteAsUser(std::string Verb, std::string File, std::string Params);

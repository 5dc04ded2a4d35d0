#pragma once
// The read-only inspection of the running wizard: a window sends the main form WM_COPYDATA with
// dwData kInspectQuery and its own handle in wParam; the form answers with WM_COPYDATA, dwData
// kInspectReply, holding one line "form=FormMain<TAB>InstallDir=...<TAB>..." with the setup state and
// then one line per scene object (scene::DescribeScene). Tests use it to see what the program shows.
#include <windows.h>

constexpr ULONG_PTR kInspectQuery = 0x4E515259;  // 'NQRY'
constexpr ULONG_PTR kInspectReply = 0x4E414E53;  // 'NANS'

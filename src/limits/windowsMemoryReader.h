#pragma once

#include "limits/windowsMemory.h"

// Included by Windows files alone: its one function is defined in
// windowsMemory_windows.cpp, which only a Windows build compiles.

// The figures of this process now. All zero and no job limit where a call
// fails. Cost: three system calls.
windowsMemoryFigures readWindowsMemoryFigures();

#pragma once

#include <cstdint>

// The plain build's two loops (bench/baseline/plainLoops.h), compiled as that
// build compiles them (-O2, no options of the program's) into functions the
// harness calls through a pointer, so that they keep the code the plain
// build has and move with the shift as the program's passes do.
void plainBackwardScan(const std::int32_t* arr, std::int32_t n, std::int32_t* result);
void plainStackPass(const std::int32_t* arr, std::int32_t n, std::int32_t* result);

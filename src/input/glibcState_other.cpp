#include "input/glibc.h"

namespace spans {

// No setstate in this C library: glibc's state cannot be reached this way,
// so the fill's check refuses the glibc model here, and looks for another
// (the Microsoft runtime's, on Windows).

char* swapGlibcState(char*) { return nullptr; }

bool borrowGlibcState(glibcLoan&, generatorState&) { return false; }

// Not reached: no loan is ever made here.
void returnGlibcState(const glibcLoan&, const generatorState&, std::int64_t) {}

}  // namespace spans

#include "input/glibc.h"

// No setstate in this C library: glibc's state cannot be reached, so the
// glibc model is refused here, and another looked for (the Microsoft
// runtime's, on Windows). No loan is ever made, so none is returned.
namespace spans {
char* swapGlibcState(char*) { return nullptr; }
bool borrowGlibcState(glibcLoan&, generatorState&) { return false; }
void returnGlibcState(const glibcLoan&, const generatorState&, std::int64_t) {}
}  // namespace spans

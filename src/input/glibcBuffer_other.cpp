#include "input/glibc.h"

// No setstate in this C library: glibc's buffer cannot be reached, so the
// glibc model is refused here, and another looked for (the Microsoft
// runtime's, on Windows). No loan is ever made, so none is returned.
namespace spans {
char* swapGlibcBuffer(char*) { return nullptr; }
bool borrowGlibcBuffer(glibcLoan&, generatorState&) { return false; }
void returnGlibcBuffer(const glibcLoan&, const generatorState&, std::int64_t) {}
}  // namespace spans

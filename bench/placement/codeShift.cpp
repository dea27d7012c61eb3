// Moves the code linked after this object SPANS_CODE_SHIFT bytes past a
// 64-byte boundary: the plain copies and the unaligned passes next, then
// the program's libraries.
// Each function still lands where its own alignment lets the linker put it,
// as in any build of the program, so the shift shows whether the place the
// linker picks changes a loop's speed.

#ifndef SPANS_CODE_SHIFT
#error "SPANS_CODE_SHIFT: the bytes to move the following code by"
#endif

#define SPANS_TEXT(x) #x
#define SPANS_NUMBER(x) SPANS_TEXT(x)

// Nothing else is in this file, so the plain .text directive (not
// .pushsection, which the PE assembler lacks) leaves no section behind.
#if SPANS_CODE_SHIFT > 0
asm(".text\n"
    ".balign 64\n"
    ".skip " SPANS_NUMBER(SPANS_CODE_SHIFT) ", 0xcc\n");
#else
asm(".text\n"
    ".balign 64\n");
#endif

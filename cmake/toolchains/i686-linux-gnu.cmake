# Linux on 32-bit x86 from Linux x86-64: the build machine's g++ with -m32
# (Debian's g++-12-multilib), whose programs run natively. The host's
# packages are 64-bit and their version files refuse a 32-bit build, so
# GoogleTest is built from source as for the other cross targets, and there
# is no Google Benchmark.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

# C for GoogleTest's own project, which enables it.
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)

# The kernel's asm/ headers are bi-arch, but only the 64-bit multiarch
# directory holds them: gcc-multilib links them into /usr/include, and it
# conflicts with the cross compilers, so g++-12-multilib comes without. Searched
# after every system directory, that directory gives -m32 those headers
# alone, never the 64-bit C library's.
set(CMAKE_C_FLAGS_INIT "-m32 -idirafter /usr/include/x86_64-linux-gnu")
set(CMAKE_CXX_FLAGS_INIT "-m32 -idirafter /usr/include/x86_64-linux-gnu")

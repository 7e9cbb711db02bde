# Cross build for 32-bit sparc Linux (Debian's sparc; v8plus: the 32-bit ABI
# on a V9 CPU) with Debian's g++-sparc64-linux-gnu under -m32 (Debian has no
# sparc compiler any more); the tests run the program under qemu-sparc32plus,
# which is qemu's sparc64 target with 8 KiB pages: its private mappings of
# /dev/zero are mended as sparc64's (EMULATOR_NEEDS_DEVZERO_SIZE). The unit
# tests link Debian's 32-bit C and C++ libraries beside that g++ (below). As
# on sparc64, -mno-app-regs (clang: the LLVM option, given to the link-time
# code generation of Release too) keeps the compiler from g2 and g3.
set(CMAKE_SYSTEM_PROCESSOR sparc)
set(CROSS_TRIPLE sparc-linux-gnu)
set(CROSS_TOOLS_TRIPLE sparc64-linux-gnu)
set(CROSS_ABI_FLAGS -m32)
set(CROSS_SYSROOT /usr/sparc64-linux-gnu)
# clang's sparc-linux-gnu is V8 by default: v9 is what g++ -m32 makes here.
# clang finds no GCC installation of sparc to take binutils from: it is
# given sparc64's (its assembler and linker make 32-bit objects too).
set(CROSS_CLANG_FLAGS "-mcpu=v9 -B/usr/sparc64-linux-gnu/bin")
set(DEB_ARCH sparc)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-sparc32plus)
# e2e.trace asks sparc64's loader under qemu-sparc64, the same target of
# qemu's, for the page.
set(CROSS_PAGE_EMULATOR qemu-sparc64)
# Debian's 32-bit C and C++ libraries for that g++ (its multilib's, without
# g++-multilib) build the unit tests.
set(CROSS_LIBRARY_PACKAGES libc6-dev-sparc-sparc64-cross lib32stdc++-12-dev-sparc64-cross)
set(PROG_COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-mno-app-regs>
    "$<$<CXX_COMPILER_ID:Clang>:SHELL:-mllvm -sparc-reserve-app-registers>")
set(_lto $<AND:$<CXX_COMPILER_ID:Clang>,$<CONFIG:Release>>)
# 8 KiB pages under qemu and on sparc64's kernel: the linker's own alignment
# of segments would pad the RELRO segment's file offset.
set(PROG_LINK_OPTIONS -Wl,-z,max-page-size=0x2000
    $<${_lto}:-Wl,-plugin-opt=-sparc-reserve-app-registers>)
set(EMULATOR_NEEDS_DEVZERO_SIZE ON)
# The code leaves R_*_RELATIVE entries: the relocator applies them and
# seals PT_GNU_RELRO.
set(PROG_LINK_RELRO ON)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

# Cross build for sparc64 Linux with Debian's g++-sparc64-linux-gnu; the
# tests run the program under qemu-user, with 8 KiB pages, at which it fails
# private mappings of /dev/zero unless mended (EMULATOR_NEEDS_DEVZERO_SIZE,
# CMakeLists.txt). -mno-app-regs keeps g++ from g2 and g3, which it would
# otherwise declare as the program's registers (symbols that nm shows
# undefined); clang has the same by an LLVM option, given to the link-time
# code generation of Release too (the linker's plugin, to which the driver
# does not hand it on).
set(CMAKE_SYSTEM_PROCESSOR sparc64)
set(DEB_ARCH sparc64)
set(CROSS_TRIPLE sparc64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-sparc64)
set(PROG_COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-mno-app-regs>
    "$<$<CXX_COMPILER_ID:Clang>:SHELL:-mllvm -sparc-reserve-app-registers>")
set(_lto $<AND:$<CXX_COMPILER_ID:Clang>,$<CONFIG:Release>>)
# Its pages are 8 KiB: the linker's own alignment of segments, 1 MiB, would
# pad the RELRO segment's file offset to a megabyte of zeros.
set(PROG_LINK_OPTIONS -Wl,-z,max-page-size=0x2000
    $<${_lto}:-Wl,-plugin-opt=-sparc-reserve-app-registers>)
set(EMULATOR_NEEDS_DEVZERO_SIZE ON)
# The code leaves R_*_RELATIVE entries: the relocator applies them and
# seals PT_GNU_RELRO.
set(PROG_LINK_RELRO ON)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

# Cross build for 32-bit big-endian PowerPC Linux with Debian's
# g++-powerpc-linux-gnu; the tests run the program under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR powerpc)
set(CROSS_TRIPLE powerpc-linux-gnu)
set(DEB_ARCH powerpc)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-ppc)
# Even plain code leaves R_PPC_RELATIVE in the GOT: the relocator applies
# them and seals PT_GNU_RELRO.
set(PROG_LINK_RELRO ON)
# g++'s default, which clang's is not: without it the GOT holds code (the
# old PLT), and the program a writable and executable segment.
set(CROSS_CLANG_FLAGS "-msecure-plt")
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

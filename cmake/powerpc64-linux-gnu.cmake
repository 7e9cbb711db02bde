# Cross build for 64-bit big-endian PowerPC Linux (ELFv1) with Debian's
# g++-powerpc64-linux-gnu; the tests run the program under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR ppc64)
set(CROSS_TRIPLE powerpc64-linux-gnu)
set(DEB_ARCH ppc64)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-ppc64)
# The TOC and the entry's function descriptor hold link-time addresses
# (R_PPC64_RELATIVE): the relocator applies them and seals PT_GNU_RELRO.
set(PROG_LINK_RELRO ON)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

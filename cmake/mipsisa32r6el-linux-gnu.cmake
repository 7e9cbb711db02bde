# Cross build for little-endian 32-bit MIPS Linux, release 6 (o32 ABI), with
# Debian's g++-mipsisa32r6el-linux-gnu; the tests run the program under
# qemu-user, which picks a release 6 CPU from the program's ELF flags.
set(CMAKE_SYSTEM_PROCESSOR mipsisa32r6el)
set(DEB_ARCH mipsr6el)
set(CROSS_TRIPLE mipsisa32r6el-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mipsel)
# The GOT holds link-time addresses: the relocator applies the bias and
# seals PT_GNU_RELRO.
set(PROG_LINK_RELRO ON)
# clang would take the GCC installation of the release 2 machine.
set(CROSS_CLANG_OWN_GCC ON)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

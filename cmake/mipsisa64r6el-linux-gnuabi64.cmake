# Cross build for little-endian 64-bit MIPS Linux, release 6 (n64 ABI), with
# Debian's g++-mipsisa64r6el-linux-gnuabi64; the tests run the program under
# qemu-user, which picks a release 6 CPU from the program's ELF flags.
set(CMAKE_SYSTEM_PROCESSOR mipsisa64r6el)
set(DEB_ARCH mips64r6el)
set(CROSS_TRIPLE mipsisa64r6el-linux-gnuabi64)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mips64el)
# The GOT holds link-time addresses: the relocator applies the bias and
# seals PT_GNU_RELRO.
set(PROG_LINK_RELRO ON)
# clang would take the GCC installation of the release 2 machine.
set(CROSS_CLANG_OWN_GCC ON)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

# Cross build for big-endian 32-bit MIPS Linux (o32 ABI) with Debian's
# g++-mips-linux-gnu; the tests run the program under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR mips)
set(DEB_ARCH mips)
set(CROSS_TRIPLE mips-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mips)
# The GOT holds link-time addresses: the relocator applies the bias and
# seals PT_GNU_RELRO.
set(PROG_LINK_RELRO ON)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

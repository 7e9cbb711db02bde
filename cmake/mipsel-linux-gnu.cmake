# Cross build for little-endian 32-bit MIPS Linux (o32 ABI) with Debian's
# g++-mipsel-linux-gnu; the tests run the program under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(DEB_ARCH mipsel)
set(CROSS_TRIPLE mipsel-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mipsel)
# The GOT holds link-time addresses: the relocator applies the bias and
# seals PT_GNU_RELRO.
set(PROG_LINK_RELRO ON)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

# Cross build for little-endian 64-bit MIPS Linux (n64 ABI) with Debian's
# g++-mips64el-linux-gnuabi64; the tests run the program under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR mips64el)
set(DEB_ARCH mips64el)
set(CROSS_TRIPLE mips64el-linux-gnuabi64)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mips64el)
# The GOT holds link-time addresses: the relocator applies the bias and
# seals PT_GNU_RELRO.
set(PROG_LINK_RELRO ON)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

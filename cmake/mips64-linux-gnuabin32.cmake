# Cross build for big-endian 64-bit MIPS Linux, n32 ABI (32-bit pointers and
# `long` in 64-bit registers), with Debian's g++-mips64-linux-gnuabi64 and
# -mabi=n32: Debian names no compiler of its own for it. The tests run the
# program under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(DEB_ARCH mipsn32)
set(CROSS_TRIPLE mips64-linux-gnuabin32)
set(CROSS_TOOLS_TRIPLE mips64-linux-gnuabi64)
set(CROSS_ABI_FLAGS -mabi=n32)
# clang (--target=CROSS_TRIPLE) finds that g++'s installation but links
# with the host's ld, which knows no MIPS: the prefix names the triple's.
set(CROSS_CLANG_FLAGS -B/usr/bin/${CROSS_TOOLS_TRIPLE}-)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mipsn32)
# e2e.trace asks mips64's loader under qemu-mips64, whose page is qemu's n32
# target's, for the page.
set(CROSS_SYSROOT /usr/mips64-linux-gnuabi64)
set(CROSS_PAGE_EMULATOR qemu-mips64)
# The GOT holds link-time addresses: the relocator applies the bias and
# seals PT_GNU_RELRO.
set(PROG_LINK_RELRO ON)
# Debian's n32 C and C++ libraries for that g++ (its multilib's, without
# g++-multilib) build the unit tests and the cases' runner.
set(CROSS_LIBRARY_PACKAGES libc6-dev-mipsn32-mips64-cross libn32stdc++-12-dev-mips64-cross)
# clang 14 links n32 with n64's libraries (the big-endian g++'s), or its
# programs crash at start (the little-endian's): its builds have no hosted
# program, their call numbers checked against the kernel's headers.
set(CROSS_CLANG_NO_C_LIBRARY "not built with clang: clang 14 cannot link n32 with its C library here")
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

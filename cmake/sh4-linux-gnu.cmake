# Cross build for SuperH SH-4 Linux (32-bit, little-endian) with Debian's
# g++-sh4-linux-gnu; the tests run the program under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR sh4)
set(CROSS_TRIPLE sh4-linux-gnu)
set(DEB_ARCH sh4)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-sh4)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
# g++ 12 for sh4 miscompiles at -O1 and above: its sh_treg_combine passes
# delete the test before a branch on a value just loaded from memory, so
# that even `if (n) write(1, buf, n);` goes wrong (at -O2 without the
# plugin every run that reads a record crashes). No option turns them off;
# this plugin does, and with it the optimised builds pass as -O0 does.
set(GCC_PLUGIN_SOURCE ${CMAKE_CURRENT_LIST_DIR}/sh4-no-treg-combine.cc)
# The same compiler built Debian's C library for sh4, whose start-up code
# already loops (__libc_start_main, a dropped test before `bf.s`), so no
# hosted program runs, the unit tests among them.
set(UNIT_TESTS_NOT_RUN "not run: Debian's sh4 C library is miscompiled (its start-up code loops under qemu-sh4)")

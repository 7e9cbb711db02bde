# Cross build for Alpha Linux (64-bit, little-endian) with Debian's
# g++-alpha-linux-gnu; the tests run the program under qemu-user, with 8 KiB
# pages, at which it fails private mappings of /dev/zero unless mended
# (EMULATOR_NEEDS_DEVZERO_SIZE, CMakeLists.txt).
set(CMAKE_SYSTEM_PROCESSOR alpha)
set(CROSS_TRIPLE alpha-linux-gnu)
set(DEB_ARCH alpha)
# A static program of the C library dies under qemu-alpha before main (its
# thread pointer reads back unset): the unit tests link shared, and the
# emulator finds the cross C library in its root (the program itself is
# static and needs none).
set(UNIT_TESTS_SHARED ON)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-alpha -L /usr/${CROSS_TRIPLE})
set(EMULATOR_NEEDS_DEVZERO_SIZE ON)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

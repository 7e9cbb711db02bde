# Cross build for Alpha Linux (64-bit, little-endian) with Debian's
# g++-alpha-linux-gnu; the tests run the program under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR alpha)
set(CROSS_TRIPLE alpha-linux-gnu)
set(DEB_ARCH alpha)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-alpha)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

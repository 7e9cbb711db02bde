# Cross build for 32-bit ARM Linux, soft-float (armel: ARMv5TE, ARM code)
# with Debian's g++-arm-linux-gnueabi; the tests run the program under
# qemu-user.
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(CROSS_TRIPLE arm-linux-gnueabi)
set(DEB_ARCH armel)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
# g++'s defaults, which clang's for the triple (ARMv4T) are not.
set(CROSS_CLANG_FLAGS "-march=armv5te")
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

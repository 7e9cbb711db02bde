# Cross build for 32-bit ARM Linux, hard-float (armhf: ARMv7, Thumb-2 by
# default) with Debian's g++-arm-linux-gnueabihf; the tests run the program
# under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CROSS_TRIPLE arm-linux-gnueabihf)
set(DEB_ARCH armhf)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
# g++'s defaults, which clang's for the triple (ARM code) are not.
set(CROSS_CLANG_FLAGS "-mthumb")
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

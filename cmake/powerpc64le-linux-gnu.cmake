# Cross build for little-endian 64-bit POWER Linux (ELFv2) with Debian's g++-powerpc64le-linux-gnu; the tests run the program under
# qemu-user.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(CROSS_TRIPLE powerpc64le-linux-gnu)
set(DEB_ARCH ppc64el)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

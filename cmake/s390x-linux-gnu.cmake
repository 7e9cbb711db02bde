# Cross build for IBM Z Linux (s390x, big-endian) with Debian's g++-s390x-linux-gnu; the tests run the program under
# qemu-user.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CROSS_TRIPLE s390x-linux-gnu)
set(DEB_ARCH s390x)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

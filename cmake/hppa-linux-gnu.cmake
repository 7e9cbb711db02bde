# Cross build for PA-RISC Linux (hppa: 32-bit, big-endian) with Debian's
# g++-hppa-linux-gnu; the tests run the program under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR hppa)
set(CROSS_TRIPLE hppa-linux-gnu)
set(DEB_ARCH hppa)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-hppa)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

# Cross build for PA-RISC Linux (hppa: 32-bit, big-endian) with Debian's
# g++-hppa-linux-gnu; the tests run the program under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR hppa)
set(CROSS_TRIPLE hppa-linux-gnu)
set(DEB_ARCH hppa)
# The unit tests, linked static, jump into data under qemu-hppa at their
# first registration (an indirect call through a function pointer): they
# link shared, and the emulator finds the cross C library in its root (the
# program itself is static and needs none).
set(UNIT_TESTS_SHARED ON)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-hppa -L /usr/${CROSS_TRIPLE})
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

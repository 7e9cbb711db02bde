# Cross build for 31-bit s390 Linux (big-endian) with Debian's
# g++-s390x-linux-gnu and -m31: Debian has no compiler of its own for it.
# Its C and C++ libraries beside that g++ (the multilib's, without
# g++-multilib) build the unit tests and the cases' runner static.
set(CMAKE_SYSTEM_PROCESSOR s390)
set(CROSS_TRIPLE s390-linux-gnu)
set(CROSS_TOOLS_TRIPLE s390x-linux-gnu)
set(CROSS_ABI_FLAGS -m31)
set(DEB_ARCH s390)
set(CROSS_LIBRARY_PACKAGES libc6-dev-s390-s390x-cross lib32stdc++-12-dev-s390x-cross)
# No emulator: qemu-user has no 31-bit s390 target; s390x's kernel runs
# its programs through its compat layer (the kernel tests).
set(PROGRAMS_NOT_RUN_HERE "not run here: no qemu-user runs 31-bit s390 programs; s390x's kernel runs them through its compat layer (-DKERNEL_TESTS=ON, ctest -L kernel)")
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

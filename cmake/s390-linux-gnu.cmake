# Cross build for 31-bit s390 Linux (big-endian) with Debian's
# g++-s390x-linux-gnu and -m31: Debian has no compiler of its own for it,
# nor a C library, so nothing hosted is built (no unit tests, no cases'
# runner).
set(CMAKE_SYSTEM_PROCESSOR s390)
set(CROSS_TRIPLE s390-linux-gnu)
set(CROSS_TOOLS_TRIPLE s390x-linux-gnu)
set(CROSS_ABI_FLAGS -m31)
set(DEB_ARCH s390)
# CMake's check of the compiler links no C library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(HOSTED_NOT_BUILT "not built: there is no C library for 31-bit s390 here")
# No emulator: qemu-user has no 31-bit s390 target; s390x's kernel runs
# its programs through its compat layer (the kernel tests).
set(PROGRAMS_NOT_RUN_HERE "not run here: no qemu-user runs 31-bit s390 programs; s390x's kernel runs them through its compat layer (-DKERNEL_TESTS=ON, ctest -L kernel)")
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

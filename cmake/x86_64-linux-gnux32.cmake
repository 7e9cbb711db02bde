# Cross build for x32 Linux (x86_64 with 32-bit longs and pointers) with
# Debian's g++-x86-64-linux-gnux32 and its C library (libc6-dev-x32-cross),
# with which the unit tests and the cases' runner are built static.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CROSS_TRIPLE x86_64-linux-gnux32)
set(DEB_ARCH x32)
# No emulator: qemu-user has no x32 target, and this machine's kernel
# refuses x32 programs (Debian's amd64 kernel runs them only when booted
# with syscall.x32=y).
set(PROGRAMS_NOT_RUN_HERE "not run here: no qemu-user runs x32 programs and this machine's kernel refuses them; amd64's kernel booted with syscall.x32=y runs them (-DKERNEL_TESTS=ON, ctest -L kernel)")
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
# libc6-dev-x32-cross's libm.a is a script that names its archives where
# the x32 C library's own package puts them (/usr/lib/x86_64-linux-gnux32),
# not where the cross package does: a static link (the unit tests', the
# runner's) takes this one, which names the cross package's, from ahead of
# the compiler's own search path.
file(GLOB _x32_libm ${CROSS_SYSROOT}/lib/libm-*.a)
if(_x32_libm)
  file(WRITE ${CMAKE_BINARY_DIR}/x32-libm/libm.a
       "GROUP ( ${_x32_libm} ${CROSS_SYSROOT}/lib/libmvec.a )\n")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-L${CMAKE_BINARY_DIR}/x32-libm")
endif()

# Cross build for SuperH SH-4 Linux (32-bit, little-endian) with Debian's
# g++-sh4-linux-gnu; the tests run the program under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR sh4)
set(CROSS_TRIPLE sh4-linux-gnu)
set(DEB_ARCH sh4)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-sh4)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
# -O0 in every configuration: g++ 12 for sh4 miscompiles at -O1 and above.
# Its sh_treg_combine pass takes a load for a store of the T bit and deletes
# the test before a branch on the loaded value, so that even
# `if (n) write(1, buf, n);` goes wrong; the pass runs at every level above
# -O0, and no option turns it off (-fdisable- does not know its name). Set
# in the cache, so that CMake's own -O2 and -O3 don't follow it;
# -DCMAKE_CXX_FLAGS_RELEASE=... still may.
foreach(config DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
  set(ndebug " -DNDEBUG")
  if(config STREQUAL DEBUG)
    set(ndebug " -g")
  endif()
  set(CMAKE_CXX_FLAGS_${config} "-O0${ndebug}" CACHE STRING
    "sh4: -O0, as g++ 12 miscompiles above it")
endforeach()
# The relocator too, which is built at -O2 elsewhere.
set(RELOC_OPT -O0)
# The same compiler built Debian's C library for sh4: its start-up code
# already loops (__libc_start_main, a dropped test before `bf.s`), so no
# hosted program runs, the unit tests among them.
set(UNIT_TESTS_NOT_RUN "not run: Debian's sh4 C library is miscompiled (its start-up code loops under qemu-sh4)")

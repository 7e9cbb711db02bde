# What every cross build shares: Debian's cross toolchain for CROSS_TRIPLE,
# its libraries and headers only from its own root, the host's programs.
#
# The compiler is g++-CROSS_TRIPLE unless the one named (CXX, or
# -DCMAKE_CXX_COMPILER) is a clang: then that clang, with --target, which
# finds g++-CROSS_TRIPLE's installation on its own and links with its
# binutils, start files and libraries. A toolchain file may set
# CROSS_CLANG_FLAGS to what its g++ does by default and clang does not.
# The choice is kept in the cache, so that a rerun of CMake without CXX set
# keeps it, and handed on to CMake's own test projects.
set(CMAKE_SYSTEM_NAME Linux)
# Where a toolchain file names no other (CROSS_TOOLS: a folder of the
# triple's programs; CROSS_SYSROOT: its libraries and headers), both are
# the system's.
if(NOT DEFINED CROSS_TOOLS)
  set(CROSS_TOOLS /usr/bin)
endif()
if(NOT DEFINED CROSS_SYSROOT)
  set(CROSS_SYSROOT /usr/${CROSS_TRIPLE})
endif()
# An ABI that Debian names no compiler for is built by its family's
# (CROSS_TOOLS_TRIPLE: n32 by mips64el-linux-gnuabi64's g++) with the flags
# that choose it (CROSS_ABI_FLAGS: -mabi=n32), for every compile and link.
if(NOT DEFINED CROSS_TOOLS_TRIPLE)
  set(CROSS_TOOLS_TRIPLE ${CROSS_TRIPLE})
endif()
if(NOT DEFINED CACHE{CROSS_CXX})
  if(CMAKE_CXX_COMPILER)
    set(_cross_cxx ${CMAKE_CXX_COMPILER})
  elseif(DEFINED ENV{CXX} AND NOT "$ENV{CXX}" STREQUAL "")
    set(_cross_cxx $ENV{CXX})
  else()
    set(_cross_cxx ${CROSS_TOOLS}/${CROSS_TOOLS_TRIPLE}-g++)
  endif()
  set(CROSS_CXX ${_cross_cxx} CACHE STRING "C++ compiler of the cross build")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSS_CXX)
get_filename_component(_cross_cxx_name ${CROSS_CXX} NAME)
# Where clang cannot link with the ABI's C library that g++ links with
# (n32: clang 14 takes n64's libraries), a toolchain file says why in
# CROSS_CLANG_NO_C_LIBRARY: the clang build then has none.
if(_cross_cxx_name MATCHES "^clang" AND DEFINED CROSS_CLANG_NO_C_LIBRARY)
  set(CROSS_NO_C_LIBRARY ON)
  set(UNIT_TESTS_NOT_RUN "${CROSS_CLANG_NO_C_LIBRARY}")
endif()
# Without a C library (CROSS_NO_C_LIBRARY) CMake's checks of the compiler
# link no program.
if(CROSS_NO_C_LIBRARY)
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
endif()
if(_cross_cxx_name MATCHES "^clang")
  # clang++, clang++-14: the C compiler is the clang of the same name.
  string(REPLACE "clang++" "clang" _cross_cc ${CROSS_CXX})
  set(CMAKE_C_COMPILER ${_cross_cc})
  set(CMAKE_CXX_COMPILER ${CROSS_CXX})
  set(CMAKE_C_COMPILER_TARGET ${CROSS_TRIPLE})
  set(CMAKE_CXX_COMPILER_TARGET ${CROSS_TRIPLE})
  set(_cross_clang_flags ${CROSS_CLANG_FLAGS})
  # clang 14 takes the first GCC installation of the triple's family that
  # fits (for MIPS release 6, mipsel's or mips64el's): where a toolchain
  # file says so, it looks in a prefix that holds the triple's alone.
  if(CROSS_CLANG_OWN_GCC)
    if(NOT DEFINED CACHE{CROSS_GCC_PREFIX})
      set(CROSS_GCC_PREFIX ${CMAKE_BINARY_DIR}/gcc-prefix CACHE INTERNAL "")
    endif()
    file(MAKE_DIRECTORY ${CROSS_GCC_PREFIX}/lib/gcc-cross)
    file(CREATE_LINK /usr/lib/gcc-cross/${CROSS_TRIPLE}
         ${CROSS_GCC_PREFIX}/lib/gcc-cross/${CROSS_TRIPLE} SYMBOLIC)
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSS_GCC_PREFIX)
    string(APPEND _cross_clang_flags " --gcc-toolchain=${CROSS_GCC_PREFIX}")
  endif()
  set(CMAKE_C_FLAGS_INIT "${_cross_clang_flags} ${CROSS_ABI_FLAGS}")
  set(CMAKE_CXX_FLAGS_INIT "${_cross_clang_flags} ${CROSS_ABI_FLAGS}")
  # Where the machine has no atomic instructions (ARMv5TE), clang calls
  # libatomic's routines in hosted code where g++ calls libgcc's.
  set(CROSS_HOSTED_LIBRARIES atomic)
else()
  set(CMAKE_C_COMPILER ${CROSS_TOOLS}/${CROSS_TOOLS_TRIPLE}-gcc)
  set(CMAKE_CXX_COMPILER ${CROSS_TOOLS}/${CROSS_TOOLS_TRIPLE}-g++)
  set(CMAKE_C_FLAGS_INIT "${CROSS_ABI_FLAGS}")
  set(CMAKE_CXX_FLAGS_INIT "${CROSS_ABI_FLAGS}")
endif()
# The triple's binutils, whichever compiler: the checks read its objects.
foreach(_tool nm readelf objdump ar ranlib)
  string(TOUPPER ${_tool} _var)
  set(CMAKE_${_var} ${CROSS_TOOLS}/${CROSS_TOOLS_TRIPLE}-${_tool} CACHE FILEPATH "")
endforeach()
set(CMAKE_FIND_ROOT_PATH ${CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

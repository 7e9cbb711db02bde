# cmake --build build --target deb: the Debian package of the program for
# the architecture built, as Debian would ship it (cmake/deb.cmake puts it
# together with dpkg-deb).

# The architecture: DEB_ARCH from the toolchain file of a cross build;
# natively, x86_64 is amd64, and elsewhere dpkg says. "-" for an ABI that
# Debian has no architecture for (riscv32): no package.
if(DEB_ARCH STREQUAL "-")
  message(STATUS "${CMAKE_TOOLCHAIN_FILE}: Debian has no such architecture: no package")
  return()
elseif(NOT DEFINED DEB_ARCH)
  if(CMAKE_CROSSCOMPILING)
    message(WARNING "${CMAKE_TOOLCHAIN_FILE} sets no DEB_ARCH: no package")
    return()
  elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    set(DEB_ARCH amd64)
  else()
    execute_process(COMMAND dpkg --print-architecture
      OUTPUT_VARIABLE DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
endif()

# The changelog's newest entry is the version packaged.
set(changelog ${PROJECT_SOURCE_DIR}/doc/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^main \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR
    "doc/changelog: the newest entry is not ${PROJECT_VERSION}: ${changelog_top}")
endif()

set(DEB_MAINTAINER "the authors of main <main@example.invalid>" CACHE STRING
  "The package's Maintainer field: a name and <mail address>")

# Every field but Installed-Size, which counts what is staged. The
# extended description is the README's.
set(DEB_CONTROL [=[
Package: main
Version: @PROJECT_VERSION@
Architecture: @DEB_ARCH@
Maintainer: @DEB_MAINTAINER@
Section: utils
Priority: optional
Description: @PROJECT_DESCRIPTION@
 main reads a file of fixed-length records, each holding two unsigned decimal
 numbers, splits them into a left and a right column, and lists the left
 column on standard output, one line per record: 0x and 16 upper-case
 hexadecimal digits.
 .
 It is freestanding: no C library, its own _start, its own system calls, its
 own allocator of pages mapped from /dev/zero.
]=])
string(CONFIGURE "${DEB_CONTROL}" DEB_CONTROL @ONLY)
file(WRITE ${CMAKE_BINARY_DIR}/deb/control.in "${DEB_CONTROL}")

add_custom_target(deb
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR}
          -DSOURCE=${CMAKE_SOURCE_DIR}
          -DDEB=${CMAKE_BINARY_DIR}/main_${PROJECT_VERSION}_${DEB_ARCH}.deb
          -P ${CMAKE_SOURCE_DIR}/cmake/deb.cmake
  DEPENDS main VERBATIM)

# The package's install keeps the manifest of a prefix install.
add_test(NAME deb.keeps_install_manifest
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/keeps_manifest.sh ${CMAKE_COMMAND}
          ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
set_tests_properties(deb.keeps_install_manifest PROPERTIES SKIP_RETURN_CODE 77)

# Cross build for 64-bit LoongArch Linux (little-endian) with trixie's
# g++-loongarch64-linux-gnu (g++ 14; bookworm has none), run from a trixie
# root that cmake/trixie_root.sh makes once per machine; the tests run the
# program under that root's qemu-loongarch64 (qemu 10: bookworm's 7.2 has
# none of the vector instructions that trixie's C library starts with).
set(CMAKE_SYSTEM_PROCESSOR loongarch64)
set(CROSS_TRIPLE loongarch64-linux-gnu)
set(DEB_ARCH loong64)
execute_process(
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/trixie_root.sh make
  OUTPUT_VARIABLE CROSS_TOOLS OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE _root_failed)
if(_root_failed)
  message(FATAL_ERROR "no trixie root for ${CROSS_TRIPLE}'s compiler: "
    "cmake/trixie_root.sh make (as root) makes it")
endif()
get_filename_component(CROSS_SYSROOT ${CROSS_TOOLS}/../root/usr/${CROSS_TRIPLE}
  ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_TOOLS}/qemu-loongarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

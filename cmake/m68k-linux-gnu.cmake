# Cross build for m68k Linux with Debian's g++-m68k-linux-gnu; the tests run
# the program under qemu-user. (Its driver takes -static-pie alone for a
# link at a fixed address: the program's link adds -pie, CMakeLists.txt.)
set(CMAKE_SYSTEM_PROCESSOR m68k)
set(DEB_ARCH m68k)
set(CROSS_TRIPLE m68k-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-m68k)
# The code leaves R_*_RELATIVE entries: the relocator applies them and
# seals PT_GNU_RELRO.
set(PROG_LINK_RELRO ON)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

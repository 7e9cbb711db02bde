# Cross build for 32-bit x86 Linux (i386) with Debian's g++-i686-linux-gnu.
# A 64-bit x86 kernel runs it natively: no emulator, so the tests run it as
# they run the x86_64 build.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CROSS_TRIPLE i686-linux-gnu)
set(DEB_ARCH i386)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

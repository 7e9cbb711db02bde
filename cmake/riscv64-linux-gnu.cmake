# Cross build for 64-bit RISC-V Linux with Debian's g++-riscv64-linux-gnu; the tests run the program under
# qemu-user.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(CROSS_TRIPLE riscv64-linux-gnu)
set(DEB_ARCH riscv64)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

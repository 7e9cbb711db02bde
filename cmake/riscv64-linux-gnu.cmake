# Cross build for 64-bit RISC-V Linux with Debian's g++-riscv64-linux-gnu; the tests run the program under
# qemu-user.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(CROSS_TRIPLE riscv64-linux-gnu)
set(DEB_ARCH riscv64)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-riscv64)
# clang's link-time code generation takes the float ABI from no object, and
# would make soft-float code beside the relocator's hard-float object. (It
# warns that its own default machine has no D extension; the functions'
# own attributes have it, and the program comes out double-float.)
set(PROG_CLANG_LTO_LINK_OPTIONS "-Wl,-plugin-opt=-target-abi=lp64d")
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

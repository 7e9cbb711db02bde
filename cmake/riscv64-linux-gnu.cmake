# Cross build for 64-bit RISC-V Linux with Debian's g++-riscv64-linux-gnu; the tests run the program under
# qemu-user.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(CROSS_TRIPLE riscv64-linux-gnu)
set(DEB_ARCH riscv64)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-riscv64)
# clang 14's link-time code generation (Release: the linker's plugin) takes
# neither the objects' float ABI (lp64d) nor their extensions: it would make
# soft-float code, which the linker refuses to join with the relocator's
# object (built without it).
set(_lto $<AND:$<CXX_COMPILER_ID:Clang>,$<CONFIG:Release>>)
set(PROG_LINK_OPTIONS $<${_lto}:-Wl,-plugin-opt=-target-abi=lp64d>
    "$<${_lto}:SHELL:-Xlinker -plugin-opt=-mattr=+m,+a,+f,+d,+c>")
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

# Cross build for 32-bit RISC-V Linux (ilp32) with Debian's
# g++-riscv64-linux-gnu, which builds it under -march and -mabi (Debian has
# no riscv32 port: no compiler, C library or package of its own); the tests
# run the program under qemu-user. With no C library of this ABI, the unit
# tests can't be built: the end-to-end table covers what they would.
set(CMAKE_SYSTEM_PROCESSOR riscv32)
set(CROSS_TRIPLE riscv32-linux-gnu)
set(CROSS_TOOLS_TRIPLE riscv64-linux-gnu)
set(CROSS_ABI_FLAGS "-march=rv32imac -mabi=ilp32")
set(CROSS_SYSROOT /usr/riscv64-linux-gnu)
set(DEB_ARCH -)  # no Debian architecture: no package
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-riscv32)
# e2e.trace asks riscv64's loader under qemu-riscv64 for the page: qemu's
# two RISC-V targets have the same, 4 KiB.
set(CROSS_PAGE_EMULATOR qemu-riscv64)
set(CROSS_NO_C_LIBRARY ON)
set(UNIT_TESTS_NOT_RUN "not built: no C library for riscv32 (ilp32) here, nor in Debian")
# clang 14's link-time code generation (Release: the linker's plugin) takes
# not the objects' extensions: it would make code without compressed
# instructions, which the linker refuses to join with the relocator's object
# (built without link-time optimisation). ilp32 is its default float ABI.
# clang finds no GCC installation of riscv32 to take a linker from: it is
# given riscv64's, which links ilp32 too.
set(_lto $<AND:$<CXX_COMPILER_ID:Clang>,$<CONFIG:Release>>)
set(PROG_LINK_OPTIONS
    $<$<CXX_COMPILER_ID:Clang>:--ld-path=/usr/bin/riscv64-linux-gnu-ld>
    "$<${_lto}:SHELL:-Xlinker -plugin-opt=-mattr=+m,+a,+c>")
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
